#pragma once

#include "controllers/panel/families/transmitter/d9_offset_model.h"
#include "widgets/panel/device_setting_page.h"

class QLineEdit;

// The D9 transmitter's measurement-offset page, a view of D9OffsetModel: a
// row per input with its label, sign box, field and unit.
class D9TransmitterMeasureOffsetPage : public DeviceSettingPage
{
    Q_OBJECT
public:
    using Row = D9OffsetModel::Row;
    static constexpr Row Voltage = D9OffsetModel::Voltage;
    static constexpr Row Current = D9OffsetModel::Current;

    explicit D9TransmitterMeasureOffsetPage(QString deviceId, QWidget* parent, PageServices services);

    D9OffsetModel* offsets() const { return m_offsets; }
    bool isNegative(Row row) const { return m_offsets->isNegative(row); }
    QString text(Row row) const;
    void setRow(Row row, bool negative, const QString& text) { m_offsets->setRow(row, negative, text); }
    // A tap on the row's sign box (ignored while saving).
    void toggleSign(Row row) { m_offsets->toggleSign(row); }

private:
    void updateControls(bool saving) override;

    D9OffsetModel* m_offsets;
    QLineEdit* m_fields[2] = {};
    QPushButton* m_signs[2] = {};
};
