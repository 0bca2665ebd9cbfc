#pragma once

#include "models/device_model.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

// The two PWM outputs of the colour-screen multimeter, which share one
// frequency: the values shown and sent, and the commands that set, store and
// query them. The values live with the page only (0 when it opens) and change
// through a "pwmParams" reply or the user's actions.
//
// Commands (none waits for a reply; the device acknowledges a set with
// "setPwmResult"):
//   0x0E05  set, 5 bytes: frequency hi, lo (0..9000 Hz, big-endian), duty 1,
//           duty 2 (0..100 %), 01 to store in the device; every part the
//           action did not change is FF
//   0x0E07  query, no payload; the device answers with "pwmParams"
//
// Everything runs on the GUI event loop.
class PwmController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxFrequency = 9000;
    static constexpr int kMaxDuty = 100;
    static constexpr int kCmdSet = 0x0E05;
    static constexpr int kCmdQuery = 0x0E07;

    explicit PwmController(std::optional<DeviceModel> device, QObject* parent = nullptr);

    const std::optional<DeviceModel>& device() const { return m_device; }
    void setDevice(DeviceModel device);

    int frequency() const { return m_frequency; }
    // Channel 1 or 2.
    int duty(int channel) const { return channel == 1 ? m_duty1 : m_duty2; }

    // Shared to this account without the control right.
    bool isReadOnly() const;

    // "pwmParams": "frequency" limited to 0..9000, "pwm1" and "pwm2" to
    // 0..100, each 0 when absent.
    void applyParams(const QVariantMap& message);

    // The payload of 0x0E05: absent parts FF, the given ones limited to their
    // ranges; `save` puts 01 in the last byte.
    static QList<int> setPayload(
        std::optional<int> frequency, std::optional<int> pwm1, std::optional<int> pwm2, bool save);

signals:
    void changed();

private:
    std::optional<DeviceModel> m_device;
    int m_frequency = 0;
    int m_duty1 = 0;
    int m_duty2 = 0;
};
