#pragma once

#include "controllers/panel/families/single_voltage/outage_model.h"
#include "widgets/panel/device_setting_page.h"

class QLineEdit;
class ToggleSwitch;

// The phone's power-outage reporting page of a single-voltage collector, a
// view of OutageModel: the three descriptions, the event switch and the
// outage voltage (one digit of 1-5, in V).
class SingleVoltageOutageSettingsMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    SingleVoltageOutageSettingsMobilePage(QString deviceId, QWidget* parent, PageServices services);

    OutageModel* outage() const { return m_outage; }

private:
    void updateControls(bool saving) override;
    // A tap beside the voltage field takes the keyboard focus from it.
    void mousePressEvent(QMouseEvent* e) override;

    QLineEdit* m_field = nullptr;
    ToggleSwitch* m_switch = nullptr;
    OutageModel* m_outage;
};
