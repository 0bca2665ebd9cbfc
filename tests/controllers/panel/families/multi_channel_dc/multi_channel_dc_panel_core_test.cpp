// The two-channel DC collector's logic on the measuring-panel template,
// without widgets or peers: chart thinning, daily energy, list and clipboard
// texts, the sign body and its refusal toast, the CSV text and the limits its
// cards show.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_daily_energy.h"
#include "controllers/panel/template/panel_limits.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace multi_channel_dc_panel_core_test
{

using namespace paneltest;

namespace
{

MeasurementPtr d7Reading(MultiChannelDCFields f, QDateTime at = QDateTime::currentDateTime(),
    const QString& id = QStringLiteral("D7A0000001"))
{
    return std::make_shared<MultiChannelDCMeasurement>(id, at, f);
}

std::vector<MarkedMeasurement> buffer(int n)
{
    std::vector<MarkedMeasurement> out;
    const QDateTime t0(QDate(2026, 5, 1), QTime(8, 0));
    for (int i = 0; i < n; ++i)
        out.push_back(
            { d7Reading({ .dcv1Value = i, .dcv2Value = 2 * i }, t0.addSecs(i)), i % 7 == 0, std::nullopt });
    return out;
}

const PanelCoreFamily& family()
{
    return MultiChannelDCCollect::coreFamily();
}

class MultiChannelPanelCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }
    testsupport::TempStorage storage;
};

}

TEST_F(MultiChannelPanelCore, ChartThinsWithoutPaddingAndEverySeriesSharesThePositions)
{
    struct Case {
        int n, points, step;
    };
    for (const Case c : { Case { 500, 500, 1 }, Case { 501, 251, 2 }, Case { 1500, 500, 3 } }) {
        const auto entries = buffer(c.n);
        PanelSeriesCache cache;
        cache.rebuild(family(), entries);
        ASSERT_EQ(cache.series.size(), 6) << c.n;
        for (const auto& list : cache.series)
            ASSERT_EQ(list.size(), c.points) << c.n;
        const QList<QList<ChartDataPoint>> voltages = cache.group(0); // a copy: kept for the loop below
        const QList<ChartDataPoint>& v1 = voltages[0];
        const QList<ChartDataPoint>& v2 = voltages[1];
        for (int i = 0; i < c.points; ++i) {
            ASSERT_DOUBLE_EQ(v1[i].value, i * c.step / 1000.0) << c.n;
            ASSERT_DOUBLE_EQ(v2[i].value, 2 * i * c.step / 1000.0) << c.n;
            ASSERT_EQ(v1[i].isMarked, (i * c.step) % 7 == 0) << c.n;
        }
        if (c.n == 501) {
            EXPECT_EQ(v1.last().time, entries.back().measurement->timestamp); // ends with the newest
        }
        EXPECT_EQ(v1.first().seriesName, "Voltage 1");
        EXPECT_EQ(v2.first().seriesName, "Voltage 2");
    }
    EXPECT_EQ(family().quantities[2].series()[1].key, "channel2_power_label");
}

TEST_F(MultiChannelPanelCore, DailyEnergyMatchesDateTextsWithALaterDayWinning)
{
    const PanelDailyEnergy& rule = family().dailyEnergy;
    EXPECT_TRUE(rule.appliesTo("D7A1000001"));
    EXPECT_FALSE(rule.appliesTo("D7A100000")); // 9 characters
    EXPECT_FALSE(rule.appliesTo("D4A1000001"));

    // The day after a clock change: yesterday is the calendar day before.
    const QDate today(2026, 3, 30);
    EXPECT_EQ(PanelDailyEnergyParse::dateText(QDate(2025, 3, 7)), "2025-03-07");
    const auto body = nlohmann::json::parse(R"({"code":0,"data":{"data":[
        {"date":"2026-03-30","forward1_energy":1500,"reverse1_energy":20,"forward2_energy":800,"reverse2_energy":5},
        {"date":"2026-03-29","forward1_energy":3200,"reverse1_energy":40,"reverse2_energy":12},
        {"date":"2026-03-24","forward1_energy":9900},
        {"forward1_energy":1},
        {"date":"2026-03-30","forward1_energy":1650,"reverse1_energy":25,"forward2_energy":900}]}})");
    DailyEnergyValues v;
    QString error;
    ASSERT_TRUE(PanelDailyEnergyParse::apply(body, today, rule, v, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(v.today, (QList<double> { 1.65, 0.025, 0.9, 0.0 }));
    EXPECT_EQ(v.yesterday, (QList<double> { 3.2, 0.04, 0.0, 0.012 }));

    // A decimal ends the reading; what was set before stays.
    DailyEnergyValues partial;
    const auto decimal = nlohmann::json::parse(R"({"code":0,"data":{"data":[
        {"date":"2026-03-29","forward1_energy":1000},
        {"date":"2026-03-30","forward1_energy":12.0},
        {"date":"2026-03-30","forward1_energy":7}]}})");
    EXPECT_FALSE(PanelDailyEnergyParse::apply(decimal, today, rule, partial, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(partial.yesterday, (QList<double> { 1.0, 0, 0, 0 }));
    EXPECT_FALSE(partial.today.has_value());

    // Another code, or no day list: nothing is read.
    for (const char* other :
        { R"({"code":1,"data":{"data":[]}})", R"({"code":0})", R"({"code":0,"data":{}})" }) {
        DailyEnergyValues none;
        QString noError;
        EXPECT_FALSE(PanelDailyEnergyParse::apply(nlohmann::json::parse(other), today, rule, none, &noError));
        EXPECT_TRUE(noError.isEmpty()) << other;
        EXPECT_FALSE(none.today || none.yesterday) << other;
    }
}

TEST_F(MultiChannelPanelCore, ListCellsAndTheCopiedLineFollowTheChannelFormats)
{
    const DeviceModel device = dcDevice(QStringLiteral("D7A0000001"), QStringLiteral("Bench D7"));
    const QDateTime t(QDate(2026, 5, 1), QTime(9, 26, 53));
    const MarkedMeasurement e {
        d7Reading({ -5000, 1500000, 150000, 45678, 0, 150000, 250, 1200000, 1, 2 }, t), true, std::nullopt
    };
    const std::vector<MarkedMeasurement> rows { e };
    const QList<PanelListColumn> columns = family().listColumns(DeviceSettings(), rows, nullptr);
    QStringList keys, cells;
    for (const PanelListColumn& c : columns) {
        keys << c.key;
        cells << c.cell(e, &device);
    }
    EXPECT_EQ(keys,
        (QStringList { "time", "V1(V)", "I1(A)", "P1(W)", "V2(V)", "I2(A)", "P2(W)", "device_id",
            "device_name", "remarks" }));
    EXPECT_EQ(cells,
        (QStringList { "09:26:53", "-5.000", "1.500 kA", "1.500 kW", "150.0", "0.250 A", "12.00 kW",
            "D7A0000001", "Bench D7", "" }));
    EXPECT_EQ(family().copyText(e, &device, DeviceSettings()),
        "09:26:53,Bench D7[D7A0000001],V1:-5.000V,I1:1.500kA,P1:1.500kW,V2:150.0V,I2:0.250A,P2:12.00kW,"
        "Remarks:");
    EXPECT_EQ(family().copyText({ e.measurement, true, QStringLiteral("n") }, nullptr, DeviceSettings()),
        "09:26:53,[D7A0000001],V1:-5.000V,I1:1.500kA,P1:1.500kW,V2:150.0V,I2:0.250A,P2:12.00kW,Remarks:n");
    EXPECT_EQ(family().markDialogLines(*e.measurement, DeviceSettings()),
        (QStringList { "Voltage 1: -5.000 V", "Current 1: 1.500 kA", "Power 1: 1.500 kW",
            "Voltage 2: 150.0 V", "Current 2: 0.250 A", "Power 2: 12.00 kW" }));
}

TEST_F(MultiChannelPanelCore, SignBodyKeepsTheTwelveKeysInOrderAsRawIntegers)
{
    const auto r = d7Reading({ 12000, 1500, 150000, 45678, 3, 24000, -800, -1920, 800, 10 });
    const nlohmann::ordered_json body = family().signBody("D7A0000001", *r, "a note");
    EXPECT_EQ(body.dump(),
        R"({"device_id":"D7A0000001","dcv1":12000,"dca1":1500,"dcp1":150000,"forward1":45678,"reverse1":3,)"
        R"("dcv2":24000,"dca2":-800,"dcp2":-1920,"forward2":800,"reverse2":10,"sign":"a note"})");
    EXPECT_EQ(family().signEndpoint, "/v2/dccj-multi/sign");
    ASSERT_TRUE(family().signRefusalToast);
    EXPECT_EQ(
        family().signRefusalToast(QStringLiteral("busy")), "Marked, but saving to the cloud failed: busy");
    EXPECT_EQ(family().signRefusalToast(std::nullopt), "Marked, but saving to the cloud failed: ");
}

TEST_F(MultiChannelPanelCore, CsvQuotesEveryTextFieldAndKeepsAmperesAndWatts)
{
    const DeviceModel device = dcDevice(QStringLiteral("D7A0000001"), QStringLiteral("Roof, \"east\""));
    const QDateTime t(QDate(2026, 5, 1), QTime(9, 30));
    const std::vector<MarkedMeasurement> entries {
        { d7Reading({ 12000, -2500, 150000, 45678, 0, 5500, 1500000, 2, 1, 999 }, t), false, std::nullopt },
        { d7Reading({ 12001, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, t.addSecs(1)), true, QStringLiteral("a, b") },
        { d7Reading({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, t.addSecs(2)), true, QStringLiteral("plain") },
    };
    const QString text = PanelCsv::build(family(), entries, device);
    const QString header
        = "Time,Device ID,Device Name,Ch1 Voltage(V),Ch1 Current(A),Ch1 Power(W),"
          "Ch1 Forward Energy(kWh),Ch1 Reverse Energy(kWh),Ch2 Voltage(V),Ch2 Current(A),"
          "Ch2 Power(W),Ch2 Forward Energy(kWh),Ch2 Reverse Energy(kWh),Is marked,Mark Content\n";
    EXPECT_EQ(text,
        QStringLiteral("\uFEFF") + header
            + "2026-05-01 09:30:00,D7A0000001,\"Roof, \"\"east\"\"\",12.00,-2.500,1500.0,45.678,0.000,5.500,"
              "1500.0,0.020,0.001,0.999,No,\n"
              "2026-05-01 09:30:01,D7A0000001,\"Roof, \"\"east\"\"\",12.00,0.001,0.010,0.001,0.001,0.001,"
              "0.001,0.010,0.001,0.001,Yes,\"a, b\"\n"
              "2026-05-01 09:30:02,D7A0000001,\"Roof, \"\"east\"\"\",0.000,0.000,0.000,0.000,0.000,0.000,"
              "0.000,0.000,0.000,0.000,Yes,plain\n");
}

TEST_F(MultiChannelPanelCore, CardLimitsPairByTheDesktopNamesStrictlyWithTheLaterEntryWinning)
{
    const DeviceFamily& cat = MultiChannelDCCollect::catalogueFamily();
    const QStringList keys { "voltage_1", "current_1", "power_1", "voltage_2", "current_2", "power_2" };
    ExceedLimitV2 limits;
    limits.channels = {
        ExceedLimitChannel { "电压1", 1, true, 10000000, false, 0 }, // 10 V, replaced below
        ExceedLimitChannel { "voltage1", 1, true, 12000000, true, 1000000 }, // 12 V / 1 V
        ExceedLimitChannel { "current_1", 5, true, 1, true, 0 }, // the raw alias: not a desktop name
        ExceedLimitChannel { "Power 1", 12, true, 2000000, false, 5 }, // the English text: 2000 W
        ExceedLimitChannel { "电流2", 5, false, 7, true, -2000000000 }, // upper off; lower −2 A
    };
    // Exactly at the upper limit is inside; 0.001 above is out.
    const auto at = d7Reading({ 12000, 1500, 95000, 0, 0, 0, -2001, 0, 0, 0 });
    QList<PanelLimitState> s = PanelLimits::evaluate(cat, keys, limits, at.get(), false);
    EXPECT_EQ(s[0].upper, 12.0);
    EXPECT_EQ(s[0].lower, 1.0);
    EXPECT_FALSE(s[0].exceeded());
    EXPECT_FALSE(s[1].upper.has_value()); // "current_1" paired with nothing
    EXPECT_EQ(s[2].upper, 2000.0);
    EXPECT_FALSE(s[2].lower.has_value());
    EXPECT_FALSE(s[2].exceeded());
    EXPECT_FALSE(s[4].upper.has_value());
    EXPECT_EQ(s[4].lower, -2.0);
    EXPECT_TRUE(s[4].under);
    const auto above = d7Reading({ 12001, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_TRUE(PanelLimits::evaluate(cat, keys, limits, above.get(), false)[0].over);
    // With aliases (the other page set) the raw name pairs.
    EXPECT_EQ(PanelLimits::evaluate(cat, keys, limits, at.get(), true)[1].upper, 1e-9);
}

TEST_F(MultiChannelPanelCore, OpensWithTheRangeQueryThenTheIntervalQueryAndTheFamilyGuard)
{
    ASSERT_EQ(family().openCommands.size(), 2);
    EXPECT_EQ(family().openCommands[0].code, 0x1103);
    EXPECT_EQ(family().openCommands[1].code, 0x0A03);
    EXPECT_TRUE(family().openCommands[0].payload.isEmpty() && family().openCommands[1].payload.isEmpty());
    EXPECT_EQ(family().guardToastKey, "share_permission_not_controllable");
    EXPECT_EQ(family().buffer.max, 2000);
    EXPECT_EQ(family().buffer.keep, 1500);
    EXPECT_FALSE(family().thinning.padded);
}

// Clearing the local data empties the buffer and says so, on both page sets.
TEST_F(MultiChannelPanelCore, ClearingTheLocalDataSaysSo)
{
    testsupport::ToastRecorder toasts;
    MeasuringPanelBase core(family(), dcDevice(QStringLiteral("D7A0000001")));
    core.acceptReading(d7Reading({ .dcv1Value = 1 }));
    core.clearLocalData();
    EXPECT_TRUE(core.measurements().empty());
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts.first().first, ToastUtil::Kind::Success);
    EXPECT_EQ(toasts.toasts.first().second, QStringLiteral("Local data cleared"));
}

} // namespace multi_channel_dc_panel_core_test
