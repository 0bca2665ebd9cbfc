#pragma once

#include "models/device_settings.h"
#include "platform/result.h"
#include "widgets/panel/device_setting_page.h"

#include <QList>

class QLineEdit;

// The DC collector's measurement-offset page: asks the device for its three
// offsets on opening (0x0A11), fills the fields from the answer and sends all
// three in one command (0x0A0F) with a 5 s wait for the acknowledgement.
//
// Magnitudes that are not finite or do not fit the 32-bit field are refused
// with an error toast before anything is sent.
class DCCollectMeasureOffsetPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    struct Channel {
        bool shown = true;
        bool negative = false;
        QString text; // magnitude as typed, in the display unit
    };
    // The 19-byte payload of 0x0A0F for voltage, mA and A; an error names the
    // channel whose magnitude cannot be sent.
    static Result<QList<int>> buildOffsetData(const QList<Channel>& channels);
    // Decimal text of a value with at most `decimals` digits, trailing zeros dropped.
    static QString formatValue(int decimals, double value);

    DCCollectMeasureOffsetPage(
        QString deviceId, DeviceSettings settings, QWidget* parent, PageServices services);

    void onQuery() override;
    void onConfirm() override;
    QList<Channel> channels() const;
    void setChannel(int index, bool negative, const QString& text);

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    DeviceSettings m_settings;
    bool m_negative[3] = { false, false, false };
    QLineEdit* m_fields[3] = {};
    QPushButton* m_signs[3] = {};
    QWidget* m_blocks[3] = {};
};
