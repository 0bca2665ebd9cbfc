#pragma once

#include "widgets/panel/device_setting_page.h"

class QCheckBox;
class QLineEdit;

// The power-outage reporting page of a single-voltage collector, opened from
// the panel's other settings: the outage event switch and the outage voltage
// (one character, 1-5 V). Opening asks the device for its values (0x1203);
// every "outageParams" answer, also one the panel asked for, sets the switch
// (on only for 1) and, unless missing or 255, the voltage clamped to 1-5,
// with the toast "device_param_received". Confirm sends 0x1201
// [FF, FF, switch, volts] and waits 5 s for "setParamResult": "settings_saved"
// and the page closes, or "operation_timeout" and it stays.
class SingleVoltageOutageSettingsPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    explicit SingleVoltageOutageSettingsPage(QString deviceId, QWidget* parent, PageServices services);

    bool switchOn() const { return m_on; }
    int voltage() const { return m_voltage; }
    QCheckBox* switchBox() const { return m_switch; }
    QLineEdit* voltageField() const { return m_field; }
    void onQuery() override;
    void onConfirm() override;

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    bool m_on = false;
    int m_voltage = 1;
    QCheckBox* m_switch;
    QLineEdit* m_field;
};
