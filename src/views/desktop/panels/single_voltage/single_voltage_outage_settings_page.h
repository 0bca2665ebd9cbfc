#pragma once

#include "controllers/panel/families/single_voltage/outage_model.h"
#include "widgets/panel/device_setting_page.h"

class QLineEdit;
class ToggleSwitch;

// The power-outage reporting page of a single-voltage collector, opened from
// the panel's other settings, a view of OutageModel: the outage event switch
// and the outage voltage field (one of the characters 1-5).
class SingleVoltageOutageSettingsPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    explicit SingleVoltageOutageSettingsPage(QString deviceId, QWidget* parent, PageServices services);

    OutageModel* outage() const { return m_outage; }
    bool switchOn() const { return m_outage->switchOn(); }
    int voltage() const { return m_outage->voltage(); }
    ToggleSwitch* switchBox() const { return m_switch; }
    QLineEdit* voltageField() const { return m_field; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void updateControls(bool saving) override;

    OutageModel* m_outage;
    ToggleSwitch* m_switch;
    QLineEdit* m_field;
};
