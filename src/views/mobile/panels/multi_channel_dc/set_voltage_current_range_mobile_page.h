#pragma once

#include "controllers/panel/families/multi_channel_dc/voltage_current_range_model.h"
#include "widgets/panel/device_setting_page.h"

class QComboBox;

// The phone's voltage-range and shunt page of the two-channel DC collector, a
// view of VoltageCurrentRangeModel: the two notes, then for each channel its
// range and its shunt, each label above its list.
class SetVoltageCurrentRangeMobilePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    SetVoltageCurrentRangeMobilePage(QString deviceId, QWidget* parent, PageServices services);

    VoltageCurrentRangeModel* ranges() const { return m_ranges; }

private:
    void updateControls(bool saving) override;

    VoltageCurrentRangeModel* m_ranges;
    QComboBox* m_range[2];
    QComboBox* m_shunt[2];
};
