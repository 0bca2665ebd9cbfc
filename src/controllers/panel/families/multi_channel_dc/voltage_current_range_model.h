#pragma once

#include "controllers/panel/template/device_setting_model.h"

#include <QList>
#include <QString>

// The voltage-range and shunt tool of the two-channel DC collector. On
// opening it asks for the present settings (0x1103) and sends 0x1106; a
// "voltageCurrentRangeParams" answer sets the four values at any time, even
// over choices not yet sent and while a submit waits (a shunt outside the
// 14 ratings reads 20 A; an unknown range code is kept and sent back).
// "Query Params" sends 0x1103 again unless a submit waits. "Complete
// Settings" sends 0x1101 [FF FF r1 s1hi s1lo 00 r2 s2hi s2lo 00] and waits 5 s
// for "setAcquisitionFrequencyResult": "setting_success", or the time-out's
// "setting_timeout_retry"; an acknowledgement after the time-out is ignored.
class VoltageCurrentRangeModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kQuery = 0x1103;
    static constexpr int kOpen = 0x1106;
    static constexpr int kWrite = 0x1101;

    struct Channel {
        int rangeCode = 0; // 0: 1000 V, 1: 100 V
        int shuntAmps = 20;
    };
    struct Range {
        int code;
        const char* text; // shown as it stands
    };
    static const QList<Range>& ranges();
    static QList<int> payload(const Channel& ch1, const Channel& ch2);
    // A channel's name before a quantity's: a space between words ("Ch1
    // Voltage Range"), none between Chinese characters ("通道1电压量程").
    static QString channelLabel(const QString& channel, const QString& quantity);

    explicit VoltageCurrentRangeModel(QString deviceId, QObject* parent = nullptr);

    const Channel& channel(int index) const { return m_channels[index]; }
    void selectRange(int channel, int code);
    void selectShunt(int channel, int amperes);

    void open() override;
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    Channel m_channels[2];
};
