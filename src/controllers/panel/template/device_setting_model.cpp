/*
 * Carries a set command from send() to its outcome while a separate subscription feeds parameter
 * messages to the derived tool. m_saving admits one awaited command at a time and is cleared by
 * the verdict or by cancel(). The toast keys of the current command are kept in members, because
 * its outcome arrives after send() has returned.
 */
#include "controllers/panel/template/device_setting_model.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QPointer>

DeviceSettingModel::DeviceSettingModel(QString deviceId, DeviceSettingReplies replies, QObject* parent)
    : QObject(parent)
    , m_deviceId(std::move(deviceId))
    , m_replies(std::move(replies))
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) {
            if (verdict == DeviceCommandRequest::Verdict::Success) {
                succeed();
                return;
            }
            // Cleared before failed() is emitted, so a slot may send again straight away.
            setSaving(false);
            showCommandFailure(verdict, tr_(m_timeoutToastKey));
            emit failed(verdict);
        });
    // The time-out has already cleared the saving flag, so a late success shows its toast and
    // emits succeeded() without another savingChanged().
    connect(m_request, &DeviceCommandRequest::lateSuccess, this, [this](const QVariantMap&) { succeed(); });
}

DeviceSettingModel::~DeviceSettingModel()
{
    // Both sources of callbacks are stopped before the members they use go away.
    m_messages.cancel();
    m_request->cancel();
}

void DeviceSettingModel::listen(MqttMessageService* mqtt)
{
    // Messages arrive in a later turn of the event loop.
    QPointer<DeviceSettingModel> self(this);
    m_messages = PanelCommands::listenParameters(mqtt, m_deviceId, [self](const QVariantMap& m) {
        if (!self)
            return;
        self->onMessage(m);
        // Tested again because onMessage() may emit signals whose slots delete the model.
        if (self)
            emit self->messageReceived(m);
    });
}

bool DeviceSettingModel::send(int command, const QList<int>& payload)
{
    return send(command, payload, m_replies);
}

bool DeviceSettingModel::send(int command, const QList<int>& payload, const DeviceSettingReplies& replies)
{
    if (m_saving)
        return false;
    // Copied from this call's replies, which may differ from m_replies; a late success still finds
    // them, since the next send() drops the old listener before its own outcome.
    m_successToastKey = replies.successToastKey;
    m_timeoutToastKey = replies.timeoutToastKey;
    setSaving(true);
    // A new command drops the late listener of the previous one.
    m_request->cancel();
    m_request->send(command, payload, replies.replyTypes,
        { .timeoutMs = m_timeoutMs,
            .lateReply = replies.lateReply,
            .refusal = DeviceCommandRequest::Refusal::KeepsWaiting,
            // The tool's controls wait out the time-out even when the broker
            // is down and nothing left: the user sees one outcome, the
            // time-out, whatever stopped the device from answering.
            .unsent = DeviceCommandRequest::Unsent::TimesOut });
    return true;
}

void DeviceSettingModel::cancel()
{
    m_request->cancel();
    setSaving(false);
}

bool DeviceSettingModel::sendBuilt(int command, const Result<QList<int>>& payload)
{
    // Checked before the payload, so a bad value raises no toast while a command is awaited.
    if (m_saving)
        return false;
    if (!payload.ok()) {
        ToastUtil::showError(tr_("out_of_range_value") + QStringLiteral(": ") + payload.error());
        return false;
    }
    return send(command, payload.value());
}

bool DeviceSettingModel::sendQuery(int command, const QList<int>& payload) const
{
    return PanelCommands::send(m_deviceId, command, payload);
}

void DeviceSettingModel::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

void DeviceSettingModel::succeed()
{
    // Saving ends before succeeded(), so slots that read isSaving() see the finished state.
    setSaving(false);
    ToastUtil::showSuccess(tr_(m_successToastKey));
    emit succeeded();
}
