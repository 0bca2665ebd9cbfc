/*
 * Keeps the frequency and duty cycles from the device's last reply, limited to their ranges, and
 * builds the payload of a set command. It sends nothing itself.
 */
#include "controllers/panel/pwm_controller.h"

#include <algorithm>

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
    // A device that is not shared is not read-only, whatever allowControl holds; nor is a page
    // without a device.
    return m_device && m_device->isShared && !m_device->allowControl;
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
    QList<int> bytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    if (frequency) {
        // 1000 Hz is 0x03E8 and becomes 03 E8. After the limit the high byte is at most 0x23, so
        // it never looks like the FF of an absent part.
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
