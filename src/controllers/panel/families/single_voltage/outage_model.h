#pragma once

#include "controllers/panel/template/device_setting_model.h"

#include <QString>

// The power-outage reporting tool of a single-voltage collector: the outage
// event switch and the outage voltage (1-5 V, typed as one character).
// Opening asks the device for its values (0x1203); every "outageParams"
// answer, also one the panel asked for, sets the switch (on only for 1)
// and, unless missing or 255, the voltage clamped to 1-5, with the toast
// "device_param_received". Confirm refuses a text that is not one of 1-5
// ("outage_voltage_1_5_range", nothing sent), else sends 0x1201
// [FF, FF, switch, volts] and waits 5 s for "setParamResult":
// "settings_saved", or "operation_timeout"; an acknowledgement after the
// time-out is ignored.
class OutageModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kQuery = 0x1203;
    static constexpr int kWrite = 0x1201;

    explicit OutageModel(QString deviceId, QObject* parent = nullptr);

    bool switchOn() const { return m_on; }
    int voltage() const { return m_voltage; }
    // The voltage field's text: what was typed, or the device's value.
    const QString& voltageText() const { return m_text; }
    void setSwitchOn(bool on);
    // A typed text; one that reads as 1-5 becomes the voltage.
    void setVoltageText(const QString& text);

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    bool m_on = false;
    int m_voltage = 1;
    QString m_text = QStringLiteral("1");
};
