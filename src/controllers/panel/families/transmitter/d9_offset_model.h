#pragma once

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/device_setting_model.h"

#include <array>

// The D9 transmitter's measurement-offset tool: a signed offset for the
// voltage input (V) and one for the current input (mA). It asks the device
// for both on opening (0x130D), takes them from the "measureOffset" answer
// (the device's values replace what was typed) and writes both in one
// command (0x130B, 10 bytes) awaiting "setMeasureOffsetResult" for 5 s; an
// acknowledgement after the time-out is ignored. The sign comes from each
// row's sign box alone; a magnitude that is not finite or does not fit 32
// bits is refused with the error toast "out_of_range_value" naming the row,
// and nothing is sent.
class D9OffsetModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    enum Row { Voltage = 0, Current = 1 };
    static constexpr int kQuery = 0x130D;
    static constexpr int kWrite = 0x130B;
    static const char* labelKey(Row row);
    static const char* unit(Row row);

    explicit D9OffsetModel(QString deviceId, QObject* parent = nullptr);

    bool isNegative(Row row) const { return m_rows[size_t(row)].negative; }
    const QString& text(Row row) const { return m_rows[size_t(row)].text; }
    void setRow(Row row, bool negative, const QString& text);
    // The typed magnitude (the view's field).
    void setText(Row row, const QString& text);
    // A tap on the row's sign box (nothing while saving).
    void toggleSign(Row row);

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    std::array<D9Transmitter::OffsetChannel, 2> m_rows {};
};
