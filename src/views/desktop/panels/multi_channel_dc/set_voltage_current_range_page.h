#pragma once

#include "controllers/panel/families/multi_channel_dc/voltage_current_range_model.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The voltage-range and shunt page of the two-channel DC collector, a view
// of VoltageCurrentRangeModel: per channel a range and a shunt selector (a
// range code of neither entry selects none).
class SetVoltageCurrentRangePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    using Channel = VoltageCurrentRangeModel::Channel;

    explicit SetVoltageCurrentRangePage(QString deviceId, QWidget* parent, PageServices services);

    static QList<int> payload(const Channel& ch1, const Channel& ch2)
    {
        return VoltageCurrentRangeModel::payload(ch1, ch2);
    }

    VoltageCurrentRangeModel* ranges() const { return m_ranges; }
    const Channel& channel(int index) const { return m_ranges->channel(index); }
    void selectRange(int channel, int code) { m_ranges->selectRange(channel, code); }
    void selectShunt(int channel, int amperes) { m_ranges->selectShunt(channel, amperes); }

    QComboBox* rangeBox(int channel) const { return m_range[channel]; }
    QComboBox* shuntBox(int channel) const { return m_shunt[channel]; }

private:
    void updateControls(bool saving) override;

    VoltageCurrentRangeModel* m_ranges;
    QComboBox* m_range[2] = {};
    QComboBox* m_shunt[2] = {};
};
