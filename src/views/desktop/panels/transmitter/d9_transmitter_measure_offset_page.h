#pragma once

#include "widgets/panel/device_setting_page.h"

class QLineEdit;

// The D9 transmitter's measurement-offset page: a signed offset for the
// voltage input (V) and one for the current input (mA). It asks the device
// for both on opening (0x130D), fills the rows from the answer and writes
// both in one command (0x130B, 10 bytes) with a 5 s wait for the
// acknowledgement. The sign comes from each row's sign box alone; a
// magnitude that is not finite or does not fit 32 bits is refused with an
// error toast and nothing is sent.
class D9TransmitterMeasureOffsetPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    enum Row { Voltage = 0, Current = 1 };

    explicit D9TransmitterMeasureOffsetPage(QString deviceId, QWidget* parent, PageServices services);

    void onQuery() override;
    void onConfirm() override;
    bool isNegative(Row row) const { return m_negative[row]; }
    QString text(Row row) const;
    void setRow(Row row, bool negative, const QString& text);
    // A tap on the row's sign box (ignored while saving).
    void toggleSign(Row row);

private:
    void onMessage(const QVariantMap& message) override;
    void updateControls(bool saving) override;

    bool m_negative[2] = { false, false };
    QLineEdit* m_fields[2] = {};
    QPushButton* m_signs[2] = {};
};
