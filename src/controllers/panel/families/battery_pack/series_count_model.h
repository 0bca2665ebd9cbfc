#pragma once

#include "controllers/panel/template/device_setting_model.h"

// The series-count tool of a battery pack: how many cells in series the pack
// measures, 1 … 32. Opening asks the device (0x1003, no wait); a
// "seriesCount" report of 1 … 32 becomes the count, any other (0, 40, none)
// is ignored, and until one arrives the count is 4. Confirm refuses a count
// outside 1 … 32 ("series_count_range", nothing sent), else sends 0x1001
// [FF, FF, n] and waits 5 s for "setAcquisitionFrequencyResult": the fixed
// "设置成功" in every language, or "set_timeout"; an acknowledgement after the
// time-out is ignored. The tool stores no count: the panel learns the cells
// from the readings.
class SeriesCountModel : public DeviceSettingModel
{
    Q_OBJECT
public:
    static constexpr int kQuery = 0x1003;
    static constexpr int kWrite = 0x1001;
    static constexpr int kMin = 1;
    static constexpr int kMax = 32;
    static constexpr int kUnreported = 4;

    explicit SeriesCountModel(QString deviceId, QObject* parent = nullptr);

    int count() const { return m_count; }
    // A slider's value: to the nearest whole number, limited to 1 … 32.
    void setSliderValue(double value);
    // A count as it is (confirm refuses one outside 1 … 32).
    void setCount(int count);

    void open() override { query(); }
    void query() override;
    void confirm() override;

private:
    void onMessage(const QVariantMap& message) override;

    int m_count = kUnreported;
};
