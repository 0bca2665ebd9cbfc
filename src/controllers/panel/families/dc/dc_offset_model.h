#pragma once

#include "controllers/panel/template/device_setting_model.h"
#include "models/device_settings.h"
#include "platform/result.h"

#include <QList>

// The DC collector's measurement-offset tool: asks the device for its three
// offsets on opening (0x0A11), takes them from the "measureOffset" answer
// and sends all three in one command (0x0A0F) awaiting
// "setMeasureOffsetResult" for 5 s; an acknowledgement after the time-out
// is ignored.
//
//   channel   label key            unit   scale   decimals   record id
//   0         "voltage_offset"     V      10^6    6          1
//   1         "current_ma_offset"  mA     10^3    3          3
//   2         "current_a_offset"   A      10^6    6          3
//
// A channel the view settings hide is sent as sign 0 and magnitude 0. A
// magnitude that is not finite or does not fit 32 bits is refused with the
// error toast "out_of_range_value" naming the channel, and nothing is sent.
class DcOffsetModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kQuery = 0x0A11;
    static constexpr int kWrite = 0x0A0F;

    struct Channel {
        bool shown = true;
        bool negative = false;
        QString text; // magnitude as typed, in the display unit
    };
    struct ChannelSetup {
        const char* labelKey;
        const char* unit;
        double scale;
        int decimals;
        int recordId;
    };
    static const ChannelSetup& channelSetup(int index);

    // The 19-byte payload of 0x0A0F for voltage, mA and A; an error names the
    // channel (its translated label) whose magnitude cannot be sent.
    static Result<QList<int>> buildOffsetData(const QList<Channel>& channels);

    DcOffsetModel(QString deviceId, const DeviceSettings& settings, QObject* parent = nullptr);

    QList<Channel> channels() const;
    const Channel& channel(int index) const { return m_channels[index]; }
    void setChannel(int index, bool negative, const QString& text);
    // The typed magnitude (the view's field).
    void setText(int index, const QString& text);
    // A tap on the channel's sign box (nothing while saving).
    void toggleSign(int index);

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    Channel m_channels[3];
};
