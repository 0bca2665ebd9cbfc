/*
 * Holds the outage switch and voltage while they are edited, writes them to the device on
 * confirm() and takes them over from an "outageParams" message. The typed text and the last valid
 * voltage are stored separately.
 */
#include "controllers/panel/families/single_voltage/outage_model.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

OutageModel::OutageModel(QString deviceId, QObject* parent)
    : DeviceSettingModel(std::move(deviceId),
        { .replyTypes = { QStringLiteral("setParamResult") },
            .successToastKey = QStringLiteral("settings_saved"),
            .timeoutToastKey = QStringLiteral("operation_timeout") },
        parent)
{
}

void OutageModel::setSwitchOn(bool on)
{
    m_on = on;
}

void OutageModel::setVoltageText(const QString& text)
{
    m_text = text;
    // Unreadable text leaves the previous number in place.
    if (const std::optional<int> v = SingleVoltageCollect::parseOutageVoltage(text))
        m_voltage = *v;
}

void OutageModel::query()
{
    sendQuery(kQuery);
}

void OutageModel::confirm()
{
    if (isSaving())
        return;
    // Parses the text again, because m_voltage may still hold an older valid number that differs
    // from what is typed.
    const std::optional<int> v = SingleVoltageCollect::parseOutageVoltage(m_text);
    if (!v) {
        ToastUtil::showError(tr_("outage_voltage_1_5_range"));
        return;
    }
    m_voltage = *v;
    send(kWrite, SingleVoltageCollect::outagePayload(m_on, m_voltage));
}

void OutageModel::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("outageParams"))
        return;
    // Any value other than 1 counts as off.
    m_on = SingleVoltageCollect::integerMember(message, QStringLiteral("outageSwitch")) == 1;
    // An unusable voltage keeps number and text, while the switch is still taken over.
    if (const std::optional<int> v
        = SingleVoltageCollect::outagePageVoltage(message.value(QStringLiteral("outageVoltage")))) {
        m_voltage = *v;
        m_text = QString::number(*v);
    }
    emit changed();
    ToastUtil::showInfo(tr_("device_param_received"));
}
