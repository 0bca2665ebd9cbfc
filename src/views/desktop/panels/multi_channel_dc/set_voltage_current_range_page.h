#pragma once

#include "widgets/panel/device_setting_page.h"

#include <QList>

class QComboBox;

// The voltage-range and shunt page of the two-channel DC collector. On
// opening it asks for the present settings (0x1103) and sends 0x1106; a
// "voltageCurrentRangeParams" reply sets the four fields at any time, even
// over choices not yet sent and while a submit waits (a shunt outside the
// 14 ratings reads 20 A; an unknown range code is kept and sent back).
// "Complete Settings" sends 0x1101 [FF FF r1 s1hi s1lo 00 r2 s2hi s2lo 00]
// and waits 5 s for "setAcquisitionFrequencyResult".
class SetVoltageCurrentRangePage : public DeviceSettingPage
{
    Q_OBJECT
public:
    struct Channel {
        int rangeCode = 0; // 0: 1000 V, 1: 100 V
        int shuntAmps = 20;
    };

    explicit SetVoltageCurrentRangePage(QString deviceId, QWidget* parent, PageServices services);

    static QList<int> payload(const Channel& ch1, const Channel& ch2);

    const Channel& channel(int index) const { return m_channels[index]; }
    void selectRange(int channel, int code);
    void selectShunt(int channel, int amperes);
    void onQuery() override;
    void onConfirm() override;

    QComboBox* rangeBox(int channel) const { return m_range[channel]; }
    QComboBox* shuntBox(int channel) const { return m_shunt[channel]; }

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    Channel m_channels[2];
    QComboBox* m_range[2] = {};
    QComboBox* m_shunt[2] = {};
};
