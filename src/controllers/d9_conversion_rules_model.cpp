#include "controllers/d9_conversion_rules_model.h"

#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"

#include <QDebug>

using namespace D9ConversionRule;

D9ConversionRulesModel::D9ConversionRulesModel(MqttMessageService* mqtt, QString deviceId, QObject* parent)
    : QObject(parent)
    , m_deviceId(std::move(deviceId))
    , m_query(new DeviceCommandRequest(m_deviceId, this))
    , m_save(new DeviceCommandRequest(m_deviceId, this))
{
    connect(m_query, &DeviceCommandRequest::finished, this, [this](DeviceCommandRequest::Verdict verdict) {
        emit busyChanged();
        if (verdict == DeviceCommandRequest::Verdict::TimedOut)
            ToastUtil::showError(tr_("operation_timeout"));
        else if (verdict == DeviceCommandRequest::Verdict::NotSent)
            ToastUtil::showError(tr_("not_connected"));
    });
    connect(m_save, &DeviceCommandRequest::finished, this, [this](DeviceCommandRequest::Verdict verdict) {
        emit busyChanged();
        if (verdict == DeviceCommandRequest::Verdict::Success) {
            ToastUtil::showSuccess(tr_("settings_saved"));
            emit saved();
        } else if (verdict == DeviceCommandRequest::Verdict::TimedOut) {
            ToastUtil::showError(tr_("set_timeout"));
        } else if (verdict == DeviceCommandRequest::Verdict::NotSent) {
            ToastUtil::showError(tr_("not_connected"));
        }
    });
    if (mqtt) {
        QPointer<D9ConversionRulesModel> self(this);
        m_parameters = mqtt->getParameterStream(m_deviceId)->listen([self](const QVariantMap& m) {
            if (self && m.value(QStringLiteral("type")).toString() == QLatin1String("d9Params"))
                self->onParameters(m);
        });
    }
    // The opening query fills the form when the device answers and stays
    // silent when it does not: nothing awaits it.
    sendDeviceCommand(m_deviceId, kQueryCommand, {});
}

D9ConversionRulesModel::~D9ConversionRulesModel()
{
    m_parameters.cancel();
}

bool D9ConversionRulesModel::isQuerying() const
{
    return m_query->isPending();
}

bool D9ConversionRulesModel::isSaving() const
{
    return m_save->isPending();
}

bool D9ConversionRulesModel::measuredReadOnly() const
{
    return presetRange(m_form.option).has_value();
}

void D9ConversionRulesModel::setCurrentChannel(bool current)
{
    m_form.isCurrent = current;
    emit formChanged();
}

void D9ConversionRulesModel::selectOption(int option)
{
    m_form.option = option;
    if (const auto range = presetRange(option)) {
        m_form.fields.measured1 = formatValue(range->first);
        m_form.fields.measured2 = formatValue(range->second);
    }
    emit formChanged();
}

void D9ConversionRulesModel::setFields(const Fields& fields)
{
    m_form.fields = fields;
}

void D9ConversionRulesModel::query()
{
    if (isQuerying())
        return;
    m_query->send(kQueryCommand, {}, { QStringLiteral("d9Params") });
    emit busyChanged();
}

void D9ConversionRulesModel::confirm()
{
    if (isSaving())
        return;
    const Built payload = buildWritePayload(m_form);
    if (!payload.ok()) {
        ToastUtil::showError(tr_(payload.errorKey));
        return;
    }
    // Every 0x1302 is reported as a success; anything else is left to the
    // time-out rather than taken for an answer.
    DeviceCommandRequest::Options options;
    options.refusal = DeviceCommandRequest::Refusal::KeepsWaiting;
    m_save->send(kWriteCommand, payload.bytes, { QStringLiteral("setConversionRuleResult") }, options);
    emit busyChanged();
}

void D9ConversionRulesModel::onParameters(const QVariantMap& message)
{
    const int frequency = message.value(QStringLiteral("frequency"), 0xFFFF).toInt();
    if (frequency != 0xFFFF)
        qDebug().noquote() << tr_("received_acquisition_frequency") + QStringLiteral(": ")
                + QString::number(frequency / 10.0) + tr_("seconds");
    m_form = formFromReply(message);
    emit formChanged();
    emit busyChanged();
    ToastUtil::showInfo(tr_("query_params_success"));
}
