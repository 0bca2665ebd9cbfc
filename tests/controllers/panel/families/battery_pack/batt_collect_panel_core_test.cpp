// The logic half of the D8 battery-pack panel: the alarm evaluation against
// the registry's record (online state, normalised names, equality, live
// cells), the cards' limit lines by exact names, the cell statistics, the
// voltage texts, the chart points of the thinned buffer, the CSV golden
// file and the sign body as the service stand-in keeps it.
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "support/batt_pack_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

namespace batt_collect_panel_core_test
{

using namespace BattCollect;
using testsupport::limitChannel;

namespace
{

const QString kId = testsupport::kBattPackId;
const QDateTime kAt(QDate(2026, 3, 14), QTime(9, 26, 53));

// A pack reading: total and current in 0.01, temperatures in 0.1 ℃, the
// cells in mV (cell 1 first, the rest 0).
MeasurementPtr pack(qint64 cellCount, qint64 total = 5280, qint64 current = 150, QList<qint64> cells = {},
    qint64 temp1 = 253, qint64 temp2 = BatteryVoltageFields::kNoSensor, QDateTime at = kAt)
{
    return testsupport::battPackReading(cellCount, cells, total, current, temp1, temp2, at);
}

QList<qint64> cells(int n, qint64 mv)
{
    return QList<qint64>(n, mv);
}

const BatteryVoltageMeasurement& b(const MeasurementPtr& m)
{
    return *battery(m.get());
}

DeviceModel device(
    bool online, QList<ExceedLimitChannel> channels, const QString& name = QStringLiteral("Pack A"))
{
    return testsupport::battPackDevice(online, std::move(channels), name);
}

// name, cell and upper/lower of every item, as one text per item.
QStringList describe(const QList<BattExceedItem>& items)
{
    QStringList out;
    for (const BattExceedItem& i : items)
        out << QStringLiteral("%1%2 %3 %4%5 (%6)")
                   .arg(i.name, i.cellIndex ? QString::number(*i.cellIndex) : QString(),
                       i.isUpper ? QStringLiteral("over") : QStringLiteral("under"), QString::number(i.limit),
                       i.unit, QString::number(i.value));
    return out;
}

class BattPanelCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
};

}

TEST_F(BattPanelCore, AlarmsFollowTheOnlineRecordNormalisedNamesAndLiveCells)
{
    // 52 V upper, 3.65 V / 3.0 V per cell, -2 A lower.
    const ExceedLimitChannel total = limitChannel("总电压", true, 52000000, false, 0);
    const ExceedLimitChannel cell = limitChannel("单串电压", true, 3650000, true, 3000000);
    const ExceedLimitChannel current = limitChannel("电流", false, 0, true, -2000000000);
    QList<qint64> sixteen = cells(16, 3300);
    sixteen[2] = 3700; // cell 3 over
    sixteen[9] = 2999; // cell 10 under
    QList<qint64> beyond = cells(32, 3300);
    beyond[20] = 5000; // cell 21, not live with 16 cells
    struct Case {
        const char* name;
        DeviceModel record;
        MeasurementPtr reading;
        QStringList items;
        const char* locale = "en_US";
    } cases[] = {
        { "offline: nothing", device(false, { total }), pack(16, 5300), {} },
        { "no limits: nothing", device(true, {}), pack(16, 5300), {} },
        { "equal to the upper limit: nothing", device(true, { total }), pack(16, 5200), {} },
        { "0.01 V above it", device(true, { total }), pack(16, 5201), { "总电压 over 52V (52.01)" } },
        { "the key names the channel",
            device(true, { limitChannel("total_voltage", true, 52000000, false, 0) }), pack(16, 5201),
            { "总电压 over 52V (52.01)" } },
        { "the current language's text",
            device(true, { limitChannel("Total Voltage", true, 52000000, false, 0) }), pack(16, 5201),
            { "总电压 over 52V (52.01)" } },
        { "the text of another language is no name",
            device(true, { limitChannel("總電壓", true, 52000000, false, 0) }), pack(16, 5201), {} },
        { "traditional Chinese under zh_TW",
            device(true, { limitChannel("總電壓", true, 52000000, false, 0) }), pack(16, 5201),
            { "总电压 over 52V (52.01)" }, "zh_TW" },
        { "an upper limit that is off never alarms",
            device(true, { limitChannel("总电压", false, 1, false, 0) }), pack(16, 99999), {} },
        { "an unknown name is passed over", device(true, { limitChannel("压差", true, 1, true, 0) }),
            pack(16, 5201), {} },
        { "cells over and under", device(true, { cell }), pack(16, 5280, 0, sixteen),
            { "单串电压3 over 3.65V (3.7)", "单串电压10 under 3V (2.999)" } },
        { "no live cells: no cell alarm", device(true, { cell }), pack(0, 5280, 0, sixteen), {} },
        { "cells past the count never alarm", device(true, { cell }), pack(16, 5280, 0, beyond), {} },
        { "current below its lower limit, in amperes", device(true, { current }), pack(16, 5280, -201),
            { "电流 under -2A (-2.01)" } },
        { "current equal to it", device(true, { current }), pack(16, 5280, -200), {} },
        { "every channel in stored order", device(true, { current, total }), pack(16, 5201, -201),
            { "电流 under -2A (-2.01)", "总电压 over 52V (52.01)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(describe(computeBattExceedInfos(c.record, &b(c.reading))), c.items);
    }
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_TRUE(computeBattExceedInfos(device(true, { total }), nullptr).isEmpty()) << "no reading";

    // A cell that two channels both find over: the cards keep the later item.
    const DeviceModel twice = device(true,
        { cell, total, limitChannel("single_cell_voltage", true, 3500000, false, 0),
            limitChannel("current", true, 1, false, 0) });
    const QList<BattExceedItem> items = computeBattExceedInfos(twice, &b(pack(16, 5201, 500, sixteen)));
    const BattAlarmView view = alarmView(items);
    ASSERT_TRUE(view.cells.contains(3));
    EXPECT_DOUBLE_EQ(view.cells[3].limit, 3.5);
    EXPECT_FALSE(view.cells.contains(4));
    EXPECT_TRUE(view.cells.contains(10));
    ASSERT_TRUE(view.totalVoltage && view.current);
    EXPECT_DOUBLE_EQ(view.current->value, 5.0);
}

TEST_F(BattPanelCore, LimitLinesTakeOnlyTheExactNamesAndTheLastMatch)
{
    ExceedLimitV2 limits;
    limits.channels = { limitChannel("总电压", true, 60000000, true, 48000000),
        limitChannel("Total Voltage", true, 1, true, 1), limitChannel("current", true, 12345000000, false, 0),
        limitChannel("电流", false, 0, true, -4000000000) };
    const BattLimitLines v = limitLines(limits, TotalVoltage);
    EXPECT_EQ(v.upper, 60.0) << "the translated name is not a limit line";
    EXPECT_EQ(v.lower, 48.0);
    const BattLimitLines a = limitLines(limits, Current);
    EXPECT_FALSE(a.upper.has_value()) << "the later 电流 replaces current: its upper is off";
    EXPECT_EQ(a.lower, -4.0);
    EXPECT_FALSE(limitLines(limits, Temperatures).upper.has_value());
    EXPECT_FALSE(limitLines(std::nullopt, TotalVoltage).lower.has_value());

    // Without a registry the panel's own record decides; offline the lines
    // still show while nothing alarms.
    const DeviceModel offline = device(false, { limitChannel("total_voltage", true, 55000000, false, 0) });
    const DeviceModel record = limitRecord(offline);
    EXPECT_FALSE(record.deviceOnline);
    EXPECT_EQ(limitLines(record.exceedLimitV2, TotalVoltage).upper, 55.0);
    EXPECT_TRUE(computeBattExceedInfos(record, &b(pack(16, 9000))).isEmpty());
}

TEST_F(BattPanelCore, StatisticsReportTheLowestCellOfATieAndVoltagesSwitchDecimalsAtTen)
{
    const CellStatistics tie = cellStatistics(b(pack(6, 0, 0, { 3300, 3400, 3200, 3400, 3200, 3300 })));
    EXPECT_EQ(tie.count, 6);
    EXPECT_DOUBLE_EQ(tie.max, 3.4);
    EXPECT_EQ(tie.maxCell, 2);
    EXPECT_DOUBLE_EQ(tie.min, 3.2);
    EXPECT_EQ(tie.minCell, 3);
    EXPECT_NEAR(tie.diff, 0.2, 1e-9);
    // Cells past the count do not count, and without cells everything is 0.
    const CellStatistics two = cellStatistics(b(pack(2, 0, 0, { 3300, 3310, 9000 })));
    EXPECT_EQ(two.maxCell, 2);
    const CellStatistics none = cellStatistics(b(pack(0, 0, 0, { 3300, 3310 })));
    EXPECT_EQ(none.max, 0);
    EXPECT_EQ(none.min, 0);
    EXPECT_EQ(none.maxCell, 0);
    EXPECT_EQ(none.minCell, 0);
    EXPECT_EQ(none.diff, 0);

    EXPECT_EQ(formatVoltage(9.995), "9.995");
    EXPECT_EQ(formatVoltage(10.0), "10.00");
    EXPECT_EQ(formatVoltage(-10.0), "-10.00");
    EXPECT_EQ(formatVoltage(3.3), "3.300");
}

TEST_F(BattPanelCore, ThinnedChartLeavesOutDisconnectedTemperatures)
{
    struct Case {
        int entries;
        int distinct; // different buffer entries drawn
        int newestRepeats; // how often the newest entry is drawn
    } cases[]
        = { { 500, 500, 1 }, { 501, 251, 250 }, { 1000, 500, 0 }, { 1001, 335, 166 }, { 2000, 500, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<MarkedMeasurement> buffer;
        for (int i = 0; i < c.entries; ++i)
            // Temperature 1 is never connected; temperature 2 is from the second entry on.
            buffer.push_back({ pack(16, 5000 + i, 0, {}, BatteryVoltageFields::kNoSensor,
                                   i == 0 ? BatteryVoltageFields::kNoSensor : 250, kAt.addMSecs(100 * i)),
                i == 2, std::nullopt });
        PanelSeriesCache cache;
        cache.rebuild(coreFamily(), buffer);
        const auto voltage = cache.group(TotalVoltage).value(0);
        ASSERT_EQ(voltage.size(), std::min(c.entries, 500));
        std::set<qint64> seen;
        int newest = 0;
        for (const ChartDataPoint& p : voltage) {
            seen.insert(qint64(std::lround(p.value * 100)));
            newest += p.time == buffer.back().measurement->timestamp;
        }
        EXPECT_EQ(int(seen.size()), c.distinct);
        EXPECT_EQ(newest, c.newestRepeats);
        const auto temperatures = cache.group(Temperatures);
        ASSERT_EQ(temperatures.size(), 2);
        EXPECT_TRUE(temperatures[0].isEmpty()) << "temperature 1 is never drawn";
        EXPECT_EQ(temperatures[1].size(), voltage.size() - 1) << "entry 0 has no temperature 2";
        EXPECT_EQ(temperatures[1].first().seriesName, "Temp 2");
        EXPECT_DOUBLE_EQ(temperatures[1].first().value, 25.0);
        EXPECT_EQ(cache.group(Current).value(0).size(), voltage.size());
    }
}

TEST_F(BattPanelCore, CsvTextMatchesTheGoldenFile)
{
    const DeviceModel d = device(true, {}, QStringLiteral("Pack, \"east\""));
    QList<qint64> four { 3301, 3302, 3303, 3304, 4000 };
    const std::vector<MarkedMeasurement> entries {
        { pack(4, 5123, -250, four, BatteryVoltageFields::kNoSensor, 5000), false, std::nullopt },
        { pack(16, 5280, 150, cells(16, 3300), 5010, -1010, kAt.addSecs(1)), true, QStringLiteral("a,b") },
        { pack(0, 0, 0, {}, -1000, 250, kAt.addSecs(2)), true, QStringLiteral("say \"hi\"\nnow") },
        { pack(40, 100, 1, cells(32, 3000), 0, 0, kAt.addSecs(3)), false, QStringLiteral("plain") },
    };
    const QString text = PanelCsv::build(coreFamily(), entries, d);
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first().split(QLatin1Char(',')).size(), 41);
    EXPECT_EQ(text.count(QChar(0xFEFF)), 1);
    QFile golden(
        QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tests/controllers/panel/data/batt_collect_export.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.toUtf8(), golden.readAll());
}

TEST_F(BattPanelCore, MarksReachTheStandInWithEveryCellKeyAndAreKept)
{
    testsupport::TempStorage storage;
    testsupport::ToastRecorder toasts;
    testsupport::FakeServiceFixture fake;
    fake.signIn(QStringLiteral("13800000001"));
    MeasuringPanelBase core(coreFamily(), device(true, {}));

    testsupport::runTask(core.writeSignToDatabase(
        pack(4, 5123, -250, { 3301, 3302, 3303, 3304, 3305 }, BatteryVoltageFields::kNoSensor, 251),
        QString()));
    testsupport::runTask(core.writeSignToDatabase(pack(0, 1, 2, { 3300 }, 3, 4), QStringLiteral("pack low")));
    const auto sent = fake.requestsTo("/v2/batt-meas/sign");
    ASSERT_EQ(sent.size(), 2u);
    std::string cellsPart;
    for (int n = 1; n <= 32; ++n)
        cellsPart += "\"djdy" + std::to_string(n) + "\":" + (n <= 4 ? std::to_string(3300 + n) : "0") + ",";
    EXPECT_EQ(sent[0].json.dump(),
        R"({"device_id":"D8B1000001",)" + cellsPart
            + R"("zdy":5123,"dianliu":-250,"wendu1":65535,"wendu2":251,"sign":""})");
    EXPECT_EQ(sent[1].json["djdy1"], 0) << "no live cell: every cell key 0";
    EXPECT_EQ(sent[1].json["sign"], "pack low");
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "code 0 ends silently";
    const auto kept
        = fake.service().withState([](fake::FakeState& s) { return s.accounts.at("13800000001").battSigns; });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].dump(), sent[0].json.dump());

    // A device the account may not see is refused and the refusal toasted.
    const QString foreign = QStringLiteral("D8Z9999999");
    MeasuringPanelBase other(coreFamily(),
        DeviceModel(foreign, QStringLiteral("x"), DeviceModel::_extractDeviceTypeFromId(foreign)));
    BatteryVoltageFields f;
    testsupport::runTask(
        other.writeSignToDatabase(std::make_shared<BatteryVoltageMeasurement>(foreign, kAt, f), QString()));
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts.last().second,
        QStringLiteral("Mark success, but failed to write to database: 设备不存在或无权限"));
}

} // namespace batt_collect_panel_core_test
