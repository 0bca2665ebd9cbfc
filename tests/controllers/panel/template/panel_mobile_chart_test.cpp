// The phone's live charts and list rules without widgets: the value window
// of one chart, which quantities chart for each family (the D7 grid, the
// D9's converted chart), the newest 2000 entries unthinned, and the fixed
// column widths of the phone's list.
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_list_rows.h"
#include "models/dc_measurements.h"
#include "models/device_settings.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

namespace panel_mobile_chart_test
{

namespace
{

const QDateTime kT0(QDate(2026, 5, 1), QTime(8, 0));

MarkedMeasurement dcEntry(int i, qint64 microvolts, bool marked = false)
{
    return { std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"), kT0.addSecs(i),
                 DCVoltageCurrentFields { microvolts, 2'000'000, 3'000'000'000 }),
        marked, std::nullopt };
}

std::vector<MarkedMeasurement> dcBuffer(int n)
{
    std::vector<MarkedMeasurement> out;
    for (int i = 0; i < n; ++i)
        out.push_back(dcEntry(i, 1'000'000LL * i, i % 100 == 0));
    return out;
}

MarkedMeasurement d9Entry(int i, qint64 channel)
{
    TransmitterFields f;
    f.channel = channel;
    f.measuredValue = 5'000'000;
    f.convertedRawValue = 1234;
    f.decimals = 2;
    f.unit = QStringLiteral("kPa");
    return { std::make_shared<TransmitterMeasurement>(QStringLiteral("D9A0000001"), kT0.addSecs(i), f), false,
        std::nullopt };
}

class PanelMobileChart : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

}

// One chart's value axis: a span below max(0.5, 2 % of |mid|) is widened to
// it around the mid; a wider one gets 10 % beyond each end.
TEST_F(PanelMobileChart, ValueWindowTable)
{
    struct Row {
        double lo, hi, min, max;
    } rows[] = {
        { 5, 5, 4.75, 5.25 }, // one value, the floor of 0.5
        { 100, 100, 99, 101 }, // 2 % of 100 is more than 0.5
        { -200, -200, -202, -198 }, // |mid| for a negative value
        { 1, 1.2, 0.85, 1.35 }, // a span under the floor, centred
        { 0, 10, -1, 11 }, // wide enough: 10 % padding
        { 0, 0.5, -0.05, 0.55 }, // exactly the floor counts as wide enough
    };
    for (const Row& r : rows) {
        const auto [min, max] = PanelChartModel::valueWindow(r.lo, r.hi);
        EXPECT_NEAR(min, r.min, 1e-9) << r.lo << ".." << r.hi;
        EXPECT_NEAR(max, r.max, 1e-9) << r.lo << ".." << r.hi;
    }
    // No value at all.
    const auto none = PanelChartModel::valueWindow(qInf(), -qInf());
    EXPECT_EQ(none.first, 0);
    EXPECT_EQ(none.second, 1);
}

// The DC phone: one chart per shown quantity, in its colour and unit, each
// with the window of its own points; a hidden quantity has no chart.
TEST_F(PanelMobileChart, DcChartsFollowTheShowFlags)
{
    const PanelCoreFamily& f = DCCollect::coreFamily();
    const std::vector<MarkedMeasurement> one { dcEntry(0, 12'000'000, true) };
    const PanelChartModel::MobileFrame frame = PanelChartModel::mobileFrame(f, one, DeviceSettings {});
    ASSERT_TRUE(frame.hasReadings);
    ASSERT_EQ(frame.charts.size(), 3);
    const char* units[] = { "V", "mA", "A" };
    const double values[] = { 12, 2, 3 };
    const quint32 colours[] = { 0xFF2196F3, 0xFFF44336, 0xFF4CAF50 };
    for (int q = 0; q < 3; ++q) {
        const PanelChartModel::MobileChart& c = frame.charts[q];
        EXPECT_EQ(c.quantity, q);
        ASSERT_EQ(c.series.size(), 1);
        EXPECT_EQ(c.series[0].argb, colours[q]);
        EXPECT_EQ(c.values.unit, QString::fromLatin1(units[q]));
        ASSERT_EQ(c.series[0].points.size(), 1);
        EXPECT_TRUE(c.series[0].points[0].isMarked);
        ASSERT_TRUE(c.valueRange);
        EXPECT_NEAR(c.valueRange->first, values[q] - 0.25, 1e-9);
        EXPECT_NEAR(c.valueRange->second, values[q] + 0.25, 1e-9);
    }
    EXPECT_EQ(frame.start, frame.end);

    DeviceSettings noVoltage;
    noVoltage.showVoltage = false;
    const PanelChartModel::MobileFrame two = PanelChartModel::mobileFrame(f, one, noVoltage);
    ASSERT_EQ(two.charts.size(), 2);
    EXPECT_EQ(two.charts[0].quantity, 1);
    EXPECT_EQ(two.charts[1].quantity, 2);

    const PanelChartModel::MobileFrame empty = PanelChartModel::mobileFrame(f, {}, DeviceSettings {});
    EXPECT_FALSE(empty.hasReadings);
    EXPECT_TRUE(empty.charts.isEmpty());
}

// Equal values: the window is centred on them, max(0.5, 2 % of |value|) high.
TEST_F(PanelMobileChart, EqualValuesCentreTheWindow)
{
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 5; ++i)
        buffer.push_back(dcEntry(i, 230'000'000));
    const auto frame = PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, DeviceSettings {});
    ASSERT_FALSE(frame.charts.isEmpty());
    ASSERT_TRUE(frame.charts[0].valueRange);
    EXPECT_NEAR(frame.charts[0].valueRange->first, 227.7, 1e-9);
    EXPECT_NEAR(frame.charts[0].valueRange->second, 232.3, 1e-9);
}

// More than 2000 entries: the newest 2000, every one of them (no thinning).
TEST_F(PanelMobileChart, TheNewest2000EntriesUnthinned)
{
    const std::vector<MarkedMeasurement> buffer = dcBuffer(2001);
    const auto frame = PanelChartModel::mobileFrame(DCCollect::coreFamily(), buffer, DeviceSettings {});
    ASSERT_EQ(frame.charts.size(), 3);
    for (const auto& chart : frame.charts) {
        const QList<ChartDataPoint>& points = chart.series[0].points;
        ASSERT_EQ(points.size(), 2000);
        EXPECT_EQ(points.first().time, kT0.addSecs(1)); // the oldest entry is left out
        EXPECT_EQ(points.last().time, kT0.addSecs(2000));
        for (int i = 1; i < points.size(); ++i)
            ASSERT_EQ(points[i - 1].time.secsTo(points[i].time), 1) << i;
    }
    EXPECT_EQ(frame.start, kT0.addSecs(1));
    EXPECT_EQ(frame.end, kT0.addSecs(2000));
    // The marks at 100, 200, ... stay on their points.
    EXPECT_TRUE(frame.charts[0].series[0].points[99].isMarked);
    EXPECT_FALSE(frame.charts[0].series[0].points[100].isMarked);
    EXPECT_NEAR(frame.charts[0].series[0].points.last().value, 2000, 1e-9);
}

// The D7 grid: three charts (voltage, current, power) of both channels,
// whatever the show flags say, on the chart's automatic range.
TEST_F(PanelMobileChart, D7DrawsThreeChartsOfTwoChannels)
{
    std::vector<MarkedMeasurement> buffer;
    for (int i = 0; i < 3; ++i)
        buffer.push_back(
            { std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"), kT0.addSecs(i),
                  MultiChannelDCFields { .dcv1Value = 12000,
                      .dci1Value = 1500,
                      .dcp1Value = 1800,
                      .dcv2Value = 5000,
                      .dci2Value = 250000,
                      .dcp2Value = 1200000 }),
                false, std::nullopt });
    DeviceSettings hidden;
    hidden.showVoltage = false;
    const auto frame = PanelChartModel::mobileFrame(MultiChannelDCCollect::coreFamily(), buffer, hidden);
    ASSERT_EQ(frame.charts.size(), 3);
    const char* names[3][2] = { { "Channel 1 Voltage", "Channel 2 Voltage" },
        { "Channel 1 Current", "Channel 2 Current" }, { "Channel 1 Power", "Channel 2 Power" } };
    const quint32 colours[3][2]
        = { { 0xFF2196F3, 0xFFFF9800 }, { 0xFFE68021, 0xFFE91E63 }, { 0xFF4D96B3, 0xFF34E961 } };
    for (int q = 0; q < 3; ++q) {
        const auto& chart = frame.charts[q];
        EXPECT_FALSE(chart.valueRange) << q;
        ASSERT_EQ(chart.series.size(), 2);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(chart.series[ch].points.size(), 3);
            EXPECT_EQ(chart.series[ch].argb, colours[q][ch]);
            EXPECT_EQ(chart.series[ch].name,
                tr_(QStringLiteral("channel%1_%2_label")
                        .arg(ch + 1)
                        .arg(QStringList { "voltage", "current", "power" }[q])))
                << names[q][ch];
        }
        ASSERT_TRUE(chart.values.text);
    }
    // The trackball in kA and kW from 1000 A and W.
    EXPECT_EQ(frame.charts[1].values.text(250), QStringLiteral("250.0 A"));
    EXPECT_EQ(frame.charts[1].values.text(2500), QStringLiteral("2.500 kA"));
    EXPECT_EQ(frame.charts[2].values.text(12000), QStringLiteral("12.00 kW"));
}

// The D9: a converted chart only while the newest reading's mode has a
// converted value, in its unit with its decimals; the measured one in the
// newest reading's unit.
TEST_F(PanelMobileChart, D9ConvertedChartFollowsTheNewestMode)
{
    const PanelCoreFamily& f = D9Transmitter::coreFamily();
    const auto two = PanelChartModel::mobileFrame(f, { d9Entry(0, 2), d9Entry(1, 0) }, DeviceSettings {});
    ASSERT_EQ(two.charts.size(), 2);
    EXPECT_EQ(two.charts[0].values.unit, QStringLiteral("V"));
    EXPECT_EQ(two.charts[1].values.unit, QStringLiteral("kPa"));
    EXPECT_EQ(two.charts[1].values.decimals, 2);
    ASSERT_TRUE(two.charts[1].valueRange);
    EXPECT_NEAR(two.charts[1].valueRange->first, 12.34 - 0.25, 1e-9);

    const auto one = PanelChartModel::mobileFrame(f, { d9Entry(0, 0), d9Entry(1, 3) }, DeviceSettings {});
    ASSERT_EQ(one.charts.size(), 1);
    EXPECT_EQ(one.charts[0].values.unit, QStringLiteral("mA"));
    EXPECT_NEAR(one.charts[0].series[0].points[0].value, 5000, 1e-9); // 5,000,000 µA in mA
}

// The phone's list: a fixed column keeps its width, the others share what
// is left of at least the platform's least width.
TEST_F(PanelMobileChart, FixedListWidths)
{
    const PanelCoreFamily& dc = DCCollect::coreFamily();
    const QList<PanelListColumn> columns = dc.listColumns(DeviceSettings {}, {}, nullptr);
    const QList<int> widths = PanelListRows::columnWidths(columns, dc.rules(PanelPlatform::Mobile), 343);
    ASSERT_EQ(widths.size(), 9);
    EXPECT_EQ(widths.mid(0, 7), (QList<int> { 60, 70, 70, 70, 120, 110, 85 }));
    // 750 − 585 = 165 shared 1 : 1.2 by the device's name and the note.
    EXPECT_EQ(widths[7], 75);
    EXPECT_EQ(widths[8], 90);
    // No fixed widths on the desktop.
    EXPECT_TRUE(PanelListRows::columnWidths(columns, dc.rules(PanelPlatform::Desktop), 343).isEmpty());

    const PanelCoreFamily& d7 = MultiChannelDCCollect::coreFamily();
    const QList<int> d7Widths = PanelListRows::columnWidths(
        d7.listColumns(DeviceSettings {}, {}, nullptr), d7.rules(PanelPlatform::Mobile), 343);
    // Every column fixed (1000 in all): the note takes what the least width of 1200 leaves.
    EXPECT_EQ(d7Widths, (QList<int> { 65, 80, 80, 90, 80, 80, 90, 95, 140, 400 }));
}

}
