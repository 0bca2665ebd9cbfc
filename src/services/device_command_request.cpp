#include "services/device_command_request.h"

#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"

#include <QPointer>
#include <QTimer>

bool sendDeviceCommand(const QString& deviceId, int command, const QList<int>& payload)
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    return mqtt && mqtt->dataCombine(deviceId, command, payload, int(payload.size())).ok();
}

DeviceCommandRequest::DeviceCommandRequest(QString deviceId, QObject* parent)
    : QObject(parent)
    , m_deviceId(std::move(deviceId))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DeviceCommandRequest::onTimeout);
}

DeviceCommandRequest::~DeviceCommandRequest()
{
    m_reply.cancel();
}

bool DeviceCommandRequest::isSuccess(const QVariantMap& message, const QStringList& types)
{
    if (!types.contains(message.value(QStringLiteral("type")).toString()))
        return false;
    const QVariant s = message.value(QStringLiteral("success"));
    return s.typeId() == QMetaType::Bool && s.toBool();
}

bool DeviceCommandRequest::send(
    int command, const QList<int>& payload, const QStringList& replyTypes, Options options)
{
    if (m_pending)
        return false;
    cancel();
    m_replyTypes = replyTypes;
    m_options = options;
    const bool sent = sendDeviceCommand(m_deviceId, command, payload);
    if (!sent && m_options.unsent == Unsent::Reported) {
        finish(Verdict::NotSent, {});
        return false;
    }
    // A reply comes through the stream in a later turn of the event loop, so
    // listening after the send misses nothing.
    if (auto* mqtt = Registry::instance().find<MqttMessageService>()) {
        QPointer<DeviceCommandRequest> self(this);
        m_reply = mqtt->getParameterStream(m_deviceId)->listen([self](const QVariantMap& m) {
            if (self)
                self->onMessage(m);
        });
    }
    m_pending = true;
    m_timer->start(m_options.timeoutMs);
    return sent;
}

void DeviceCommandRequest::cancel()
{
    m_pending = false;
    m_lateOpen = false;
    m_timer->stop();
    m_reply.cancel();
}

void DeviceCommandRequest::onMessage(const QVariantMap& message)
{
    if (!m_replyTypes.contains(message.value(QStringLiteral("type")).toString()))
        return;
    const bool success = isSuccess(message, m_replyTypes);
    if (m_lateOpen) {
        if (!success)
            return;
        m_lateOpen = false;
        m_reply.cancel();
        emit lateSuccess(message);
        return;
    }
    if (!m_pending)
        return;
    if (success)
        finish(Verdict::Success, message);
    else if (m_options.refusal == Refusal::Ends)
        finish(Verdict::Refused, message);
}

void DeviceCommandRequest::onTimeout()
{
    if (!m_pending)
        return;
    finish(Verdict::TimedOut, {});
}

void DeviceCommandRequest::finish(Verdict verdict, const QVariantMap& reply)
{
    m_pending = false;
    m_timer->stop();
    m_lateOpen = verdict == Verdict::TimedOut && m_options.lateReply == LateReply::Accept;
    if (!m_lateOpen)
        m_reply.cancel();
    emit finished(verdict, reply);
}

void showCommandNotSent()
{
    ToastUtil::showError(
        trParams(QStringLiteral("send_failed"), { { QStringLiteral("error"), tr_("not_connected") } }));
}

void showCommandFailure(DeviceCommandRequest::Verdict verdict, const QString& timeoutText)
{
    if (verdict == DeviceCommandRequest::Verdict::NotSent)
        showCommandNotSent();
    else
        ToastUtil::showError(timeoutText);
}
