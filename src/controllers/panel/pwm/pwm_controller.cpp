/*
 * Holds the frequency and two duty cycles of the page and turns the user's actions into set and
 * query commands. An action that changes and sends a value asks the guard first, then stores the
 * value and emits changed, and sends last, so the new value shows even when the link does not take
 * the frame. A drag stops after the store. Replies enter through applyParams, which overwrites the
 * same three values and sends nothing.
 */
#include "controllers/panel/pwm/pwm_controller.h"

#include "controllers/panel/template/control_guard.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "translations/app_translations.h"

#include <algorithm>

namespace
{

// Passes the result through, so a caller can show the failure and return it in one expression.
bool reportIfNotSent(bool sent)
{
    if (!sent)
        showCommandNotSent();
    return sent;
}

}

PwmController::PwmController(std::optional<DeviceModel> device, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
{
}

void PwmController::setDevice(DeviceModel device)
{
    m_device = std::move(device);
    emit changed();
}

bool PwmController::isReadOnly() const
{
    return m_device && ControlGuard::isRestricted(*m_device);
}

int PwmController::value(Output o) const
{
    switch (o) {
    case Output::Frequency:
        return m_frequency;
    case Output::Duty1:
        return m_duty1;
    case Output::Duty2:
        return m_duty2;
    }
    return 0;
}

void PwmController::set(Output o, int value)
{
    // A value out of range is limited rather than refused: 9500 Hz is stored as 9000.
    const int v = std::clamp(value, 0, maxOf(o));
    (o == Output::Frequency ? m_frequency : o == Output::Duty1 ? m_duty1 : m_duty2) = v;
    emit changed();
}

bool PwmController::guardRefuses() const
{
    // Passes the refusal's message key to the guard, unlike isReadOnly, which drag uses to stay
    // silent on every step.
    return m_device && !ControlGuard::check(*m_device, QStringLiteral("device_share_permission_denied"));
}

bool PwmController::drag(Output o, int value)
{
    if (isReadOnly())
        return false;
    set(o, value);
    return true;
}

bool PwmController::release(Output o, int value)
{
    if (guardRefuses())
        return false;
    set(o, value);
    sendValue(o);
    return true;
}

bool PwmController::nudge(Output o, int delta)
{
    const int v = value(o);
    // A step at a bound ends before the guard is asked: +1 at 100 % does nothing, while +1 at 99 %
    // stores and sends 100.
    if (delta == 0 || (delta < 0 ? v <= 0 : v >= maxOf(o)))
        return false;
    if (guardRefuses())
        return false;
    set(o, v + delta);
    sendValue(o);
    return true;
}

void PwmController::setAll(bool max)
{
    if (guardRefuses())
        return;
    m_duty1 = m_duty2 = max ? kMaxDuty : 0;
    emit changed();
    // The frequency stays absent, so the maximum goes out as FF FF 64 64 FF.
    send(std::nullopt, m_duty1, m_duty2, false);
}

void PwmController::saveParams()
{
    if (guardRefuses())
        return;
    // With every value absent the payload is FF FF FF FF 01.
    if (send(std::nullopt, std::nullopt, std::nullopt, true))
        ToastUtil::showSuccess(tr_("params_saved"));
}

bool PwmController::queryParams()
{
    return m_device && reportIfNotSent(sendDeviceCommand(m_device->deviceId, kCmdQuery, {}));
}

bool PwmController::sendValue(Output o)
{
    const int v = value(o);
    switch (o) {
    case Output::Frequency:
        return send(v, std::nullopt, std::nullopt, false);
    case Output::Duty1:
        return send(std::nullopt, v, std::nullopt, false);
    case Output::Duty2:
        return send(std::nullopt, std::nullopt, v, false);
    }
    return false;
}

bool PwmController::send(
    std::optional<int> frequency, std::optional<int> pwm1, std::optional<int> pwm2, bool save)
{
    return m_device
        && reportIfNotSent(
            sendDeviceCommand(m_device->deviceId, kCmdSet, setPayload(frequency, pwm1, pwm2, save)));
}

void PwmController::applyParams(const QVariantMap& message)
{
    const auto read = [&message](const char* key, int max) {
        return std::clamp(message.value(QLatin1String(key)).toInt(), 0, max);
    };
    m_frequency = read("frequency", kMaxFrequency);
    m_duty1 = read("pwm1", kMaxDuty);
    m_duty2 = read("pwm2", kMaxDuty);
    emit changed();
}

QList<int> PwmController::setPayload(
    std::optional<int> frequency, std::optional<int> pwm1, std::optional<int> pwm2, bool save)
{
    // FF cannot collide with a given value: 9000 is 0x2328, so the frequency's high byte ends at
    // 0x23, and a duty cycle ends at 0x64.
    QList<int> bytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    if (frequency) {
        const int f = std::clamp(*frequency, 0, kMaxFrequency);
        bytes[0] = f >> 8;
        bytes[1] = f & 0xFF;
    }
    if (pwm1)
        bytes[2] = std::clamp(*pwm1, 0, kMaxDuty);
    if (pwm2)
        bytes[3] = std::clamp(*pwm2, 0, kMaxDuty);
    if (save)
        bytes[4] = 0x01;
    return bytes;
}

QString PwmController::valueText(Output o) const
{
    if (o == Output::Frequency)
        return trParams(QStringLiteral("frequency_hz_value"),
            { { QStringLiteral("value"), QString::number(m_frequency) } });
    return tr_(o == Output::Duty1 ? "first_channel" : "second_channel") + QStringLiteral(": ")
        + QString::number(value(o)) + QLatin1Char('%');
}
