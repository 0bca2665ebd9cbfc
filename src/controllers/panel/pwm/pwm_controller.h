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
// The user's actions: a slider being dragged only moves its value; its
// release, a ±1 button (inside the range only), "all_min" / "all_max" and
// "save_params" each send one 0x0E05 with just what they changed. On a device
// shared without the control right every setting refuses with
// "device_share_permission_denied" and changes nothing; the query still goes.
// A frame the live link did not take (broker not connected) shows
// "send_failed" with "not_connected", and "save_params" then no
// "params_saved".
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

    // What a control sets: the shared frequency or a channel's duty cycle.
    enum class Output { Frequency, Duty1, Duty2 };
    static int maxOf(Output o) { return o == Output::Frequency ? kMaxFrequency : kMaxDuty; }

    explicit PwmController(std::optional<DeviceModel> device, QObject* parent = nullptr);

    const std::optional<DeviceModel>& device() const { return m_device; }
    void setDevice(DeviceModel device);

    int frequency() const { return m_frequency; }
    // Channel 1 or 2.
    int duty(int channel) const { return channel == 1 ? m_duty1 : m_duty2; }

    // Shared to this account without the control right.
    bool isReadOnly() const;

    int value(Output o) const;
    // A card's heading: "Frequency: 1000 Hz", "Channel 1: 40%".
    QString valueText(Output o) const;

    // A slider being dragged: the value follows, nothing is sent. False when
    // the guard holds the value (no toast: the release shows it).
    bool drag(Output o, int value);
    // The slider let go: the value, limited to its range, is set and sent.
    bool release(Output o, int value);
    // "+1Hz" / "-1Hz" / "+1%" / "-1%": acts only while the value can move
    // that way inside its range; then moves and sends it. False when it did
    // not act.
    bool nudge(Output o, int delta);
    // "all_min" / "all_max": both duty cycles, sent together.
    void setAll(bool max);
    // "save_params": the store flag alone, then "params_saved".
    void saveParams();
    // "query_params": 0x0E07.
    bool queryParams();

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
    bool guardRefuses() const;
    void set(Output o, int value);
    bool send(std::optional<int> frequency, std::optional<int> pwm1, std::optional<int> pwm2, bool save);
    bool sendValue(Output o);

    std::optional<DeviceModel> m_device;
    int m_frequency = 0;
    int m_duty1 = 0;
    int m_duty2 = 0;
};
