// The single-phase AC history family: its optional columns and their stand-ins,
// a missing required column, the statistics' texts with their units, and the
// CSV with and without the frequency column; then a query of the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "support/history_env.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"
#include "translations/app_translations.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace single_phase_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& ac()
{
    return singlePhaseACHistoryFamily();
}

// Value positions in a row of the family (HistoryRow::values).
enum { V, I, P, S, PF, F, E };

// The optional columns last, so that a short row can stop before them.
Json acColumns()
{
    return Json::array({ "time", "acv_value", "acc_value", "acp_value", "ace_value", "sign", "acs_value",
        "accos_value", "freq_value" });
}

// One row in raw units, cut after `cells` cells when given.
Json acRow(const char* time, double v, double a, double w, double kwh, Json sign, Json va, Json pf, Json hz,
    size_t cells = 9)
{
    Json row = Json::array({ time, v * 1e6, a * 1e9, w * 1e3, kwh * 1e3, sign, va, pf, hz });
    while (row.size() > cells)
        row.erase(row.size() - 1);
    return row;
}

QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

}

// Each row with a frequency writes it raw to the readings' log, also one
// then dropped for a null required cell; a null frequency writes nothing.
TEST(SinglePhaseHistoryParse, EachFrequencyReadIsWrittenRawToTheReadingsLog)
{
    Json values = Json::array({
        acRow("2026-03-01 10:00:03", 230, 1.5, 345, 12.5, nullptr, 0, 0, 5000),
        acRow("2026-03-01 10:00:02", 231, 1.6, 346, 12.6, nullptr, 0, 0, nullptr),
    });
    Json dropped = acRow("2026-03-01 10:00:01", 232, 1.7, 347, 12.7, nullptr, 0, 0, 4990);
    dropped[1] = nullptr;
    values.push_back(dropped);
    const testsupport::ReadingLines readings;
    LogCapture log;
    const auto p = parseHistoryPeriod(ac(), periodBody(acColumns(), values));
    EXPECT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(log.lines().filter(QString::fromUtf8("频率")),
        QStringList({ QString::fromUtf8("解析到频率值: 5000"), QString::fromUtf8("解析到频率值: 4990") }));
}

// A row or an energy entry whose time does not read is skipped with a line
// of its own: in the readings' log, which is off unless asked for (an
// answer of many such rows does not flood the console).
TEST(SinglePhaseHistoryParse, AnUnreadableTimeIsWrittenToTheReadingsLogOnly)
{
    const Json rows = Json::array({ acRow("2026-03-01 10:00:01", 230, 1.5, 345, 12.5, nullptr, 0, 0, nullptr),
        acRow("2026-13-45 10:00:00", 230, 1.5, 345, 12.5, nullptr, 0, 0, nullptr) });
    const Json daily { { "time_type", "daily" },
        { "data", Json::array({ { { "date", "bad" }, { "daily_energy", 1 } } }) } };
    const Json hourly { { "time_type", "hourly" },
        { "data", Json::array({ { { "hour_end_time", "x" }, { "hour_consumption", 1 } } }) } };
    const auto readAll = [&] {
        EXPECT_EQ(parseHistoryPeriod(ac(), periodBody(acColumns(), rows)).rows.size(), 1u);
        EXPECT_TRUE(parseEnergyByTimeRange(*ac().energyQuery, daily)->items.empty());
        EXPECT_TRUE(parseEnergyByTimeRange(*ac().energyQuery, hourly)->items.empty());
    };
    {
        LogCapture log;
        readAll();
        EXPECT_TRUE(log.lines().filter(QString::fromUtf8("解析失败")).isEmpty())
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    const testsupport::ReadingLines readings;
    LogCapture log;
    readAll();
    EXPECT_EQ(log.lines().filter(QString::fromUtf8("解析失败")),
        QStringList({ QString::fromUtf8("时间解析失败: 2026-13-45 10:00:00, not yyyy-MM-dd HH:mm:ss"),
            QString::fromUtf8("日期解析失败: bad, not yyyy-MM-dd"),
            QString::fromUtf8("时间解析失败: x, not yyyy-MM-dd HH:mm:ss") }));
}

// Absent, null or cut off: apparent power and power factor read 0, the
// frequency none; a required cell cut off or null drops the row.
TEST(SinglePhaseHistoryParse, OptionalCellsTakeTheirStandInsAndRequiredOnesDropTheRow)
{
    Json values = Json::array({
        acRow("2026-03-01 10:00:06", 230, 1.5, 345, 12.5, nullptr, 350000, 985, 5002),
        acRow("2026-03-01 10:00:05", 231, 1.6, 346, 12.6, "", nullptr, nullptr, nullptr),
        acRow("2026-03-01 10:00:04", 232, 1.7, 347, 12.7, "note", 351000, 990, nullptr, 8),
        acRow("2026-03-01 10:00:03", 233, 1.8, 348, 12.8, nullptr, 0, 0, 0, 6),
        // Too short for the sign (a required column): skipped.
        acRow("2026-03-01 10:00:02", 234, 1.9, 349, 12.9, nullptr, 0, 0, 0, 5),
    });
    // A null required cell: skipped.
    Json nullEnergy = acRow("2026-03-01 10:00:01", 235, 2.0, 350, 13, nullptr, 0, 0, 0);
    nullEnergy[4] = nullptr;
    values.push_back(nullEnergy);
    const auto p = parseHistoryPeriod(ac(), periodBody(acColumns(), values));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    ASSERT_EQ(p.rows.size(), 4u);
    struct Expect {
        double va, pf;
        std::optional<double> hz;
        bool marked;
        const char* remark;
    };
    const Expect expected[] = {
        { 350, 0.985, 50.02, false, "" },
        { 0, 0, std::nullopt, true, "" },
        { 351, 0.99, std::nullopt, true, "note" },
        { 0, 0, std::nullopt, false, "" },
    };
    for (size_t i = 0; i < 4; ++i) {
        const HistoryRow& r = p.rows[i];
        EXPECT_DOUBLE_EQ(r.values[V], 230 + double(i)) << i;
        EXPECT_DOUBLE_EQ(r.values[E], 12.5 + 0.1 * double(i)) << i;
        EXPECT_DOUBLE_EQ(r.values[S], expected[i].va) << i;
        EXPECT_DOUBLE_EQ(r.values[PF], expected[i].pf) << i;
        if (expected[i].hz)
            EXPECT_DOUBLE_EQ(r.values[F], *expected[i].hz) << i;
        else
            EXPECT_TRUE(std::isnan(r.values[F])) << i;
        EXPECT_EQ(r.isMarked, expected[i].marked) << i;
        EXPECT_EQ(r.remark, expected[i].remark) << i;
    }

    // Without the optional columns at all the rows stay, with the same stand-ins.
    const auto bare = parseHistoryPeriod(ac(),
        periodBody(Json::array({ "time", "acv_value", "acc_value", "acp_value", "ace_value", "sign" }),
            Json::array({ acRow("2026-03-01 10:00:00", 230, 1, 2, 3, nullptr, 0, 0, 0, 6) })));
    ASSERT_EQ(bare.rows.size(), 1u);
    EXPECT_EQ(bare.rows[0].values[S], 0);
    EXPECT_EQ(bare.rows[0].values[PF], 0);
    EXPECT_TRUE(std::isnan(bare.rows[0].values[F]));
}

// A missing required column is "nothing found", never a success with 0 rows.
// A required column missing: every row skipped, a success with none.
TEST(SinglePhaseHistoryParse, AMissingRequiredColumnSkipsEveryRow)
{
    for (const char* dropped : { "time", "acv_value", "acc_value", "acp_value", "ace_value", "sign" }) {
        Json columns = Json::array();
        for (const Json& c : acColumns())
            columns.push_back(c.get<std::string>() == dropped ? Json("other") : c);
        const auto p = parseHistoryPeriod(ac(),
            periodBody(
                columns, Json::array({ acRow("2026-03-01 10:00:00", 230, 1, 2, 3, nullptr, 0, 0, 0) })));
        EXPECT_EQ(p.kind, Kind::Rows) << dropped;
        EXPECT_TRUE(p.rows.empty()) << dropped;
    }
}

// The statistics of each tab in its own unit, the kilo step included; the
// extremes' times are the newest occurrence's.
TEST(SinglePhaseHistoryParse, StatisticsCarryEachTabsUnit)
{
    const Json values = Json::array({
        acRow("2026-03-01 10:00:03", -0.75, 999.9996, 551.7, 1, nullptr, 0, 0, 0),
        acRow("2026-03-01 10:00:02", 5, 0.5, 2500, 1, nullptr, 0, 0, 0),
        acRow("2026-03-01 10:00:01", -0.75, 999.9996, 100, 1, nullptr, 0, 0, 0),
    });
    const auto p = parseHistoryPeriod(ac(), periodBody(acColumns(), values));
    ASSERT_EQ(p.rows.size(), 3u);
    const std::vector<HistoryStats> stats = historyStatisticsOf(ac(), p.rows);
    ASSERT_EQ(stats.size(), 3u); // voltage, current, power; the other columns have no tab
    EXPECT_EQ(stats[V].min, "-0.750 V");
    EXPECT_EQ(stats[V].minTime, "2026-03-01 10:00:03");
    EXPECT_EQ(stats[V].max, "5.000 V");
    EXPECT_EQ(stats[I].max, "1000.0 A");
    EXPECT_EQ(stats[I].maxTime, "2026-03-01 10:00:03");
    EXPECT_EQ(stats[I].min, "0.500 A");
    EXPECT_EQ(stats[P].min, "100.0 W");
    EXPECT_EQ(stats[P].max, "2.500 kW");
    EXPECT_EQ(stats[P].average, "1.051 kW");
    EXPECT_EQ(stats[P].count, "3");
}

// Eleven columns for a meter without frequency (id "A6A1…"), twelve for
// another; values with fixed decimals, an empty cell for a missing
// frequency, user texts quoted where they hold a separator.
TEST(SinglePhaseHistoryCsv, GoldenFilesWithAndWithoutFrequencyInTwoLanguages)
{
    const Json values = Json::array({
        acRow("2026-03-01 10:00:03", 228, 1.1, 250.25, 12.4, nullptr, 260000, 962, 4987),
        acRow("2026-03-01 10:00:02", 229.87654, 1.2346, 283.5, 12.3456, "a,b", 300000, 945, 4998),
        acRow("2026-03-01 10:00:01", 230, 0.5, 115, 12.3, "say \"hi\"", nullptr, nullptr, nullptr),
        acRow("2026-03-01 10:00:00", 231.5, 1000.25, 1500, 12.0, "line1\nline2", 1600000, 1000, 5000),
    });
    const auto parsed = parseHistoryPeriod(ac(), periodBody(acColumns(), values));
    ASSERT_EQ(parsed.rows.size(), 4u);
    struct Case {
        const char* id;
        const char* locale;
        const char* golden;
        int columns;
    };
    for (const Case& c : { Case { "A6A1000001", "en_US", "single_phase_11_en_US.csv", 11 },
             Case { "A6A1000001", "zh_CN", "single_phase_11_zh_CN.csv", 11 },
             Case { "A7B2000001", "en_US", "single_phase_12_en_US.csv", 12 },
             Case { "A7B2000001", "zh_CN", "single_phase_12_zh_CN.csv", 12 },
             Case { "A6", "en_US", "single_phase_short_id_en_US.csv", 12 } }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        const DeviceModel device(
            QString::fromLatin1(c.id), QStringLiteral("Meter, hall"), QString::fromLatin1(c.id).left(2));
        const QByteArray text = buildHistoryCsv(ac(), parsed.rows, device);
        EXPECT_EQ(text.toStdString(), goldenFile(QString::fromLatin1(c.golden)).toStdString()) << c.golden;
        const QByteArray header = text.mid(3, text.indexOf('\n') - 3);
        EXPECT_EQ(header.count(',') + 1, c.columns) << c.golden;
    }
    AppTranslations::setLocale(std::nullopt);
}

// The stand-in's single-phase readings, through the family's controller: the
// seeded meter sends no frequency; its counters rise.
TEST(SinglePhaseHistoryQuery, TheStandInsReadingsReachTheControllerInTheirUnits)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    testsupport::HistoryEnv env;
    const QDateTime end(QDate(2026, 3, 2), QTime(12, 0));
    const QString id = QStringLiteral("A6A1000001");
    env.setRecords(id, 30, 60, end);
    SinglePhaseACCollectCloudDataController c(env.device(id));
    c.setStartTime(end.addSecs(-3600));
    c.setEndTime(end);
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 30u);
    const HistoryRow& newest = c.dataList().front();
    const HistoryRow& oldest = c.dataList().back();
    EXPECT_EQ(newest.time, end);
    EXPECT_NEAR(newest.values[V], 228, 10);
    EXPECT_GT(newest.values[E], oldest.values[E]);
    EXPECT_GT(newest.values[PF], 0.8);
    EXPECT_LE(newest.values[PF], 1.0);
    for (const HistoryRow& r : c.dataList())
        EXPECT_TRUE(std::isnan(r.values[F]));
    EXPECT_EQ(c.points(P).size(), 30);
    EXPECT_EQ(c.points(P).front().seriesLabel, "功率");
    EXPECT_TRUE(c.statistics(V).average.endsWith(" V"));
    EXPECT_TRUE(c.points(E).isEmpty()); // the counter is no series
    AppTranslations::setLocale(std::nullopt);
}

}

namespace single_phase_history_test
{

namespace
{

const HistoryEnergyQuery& acEnergy()
{
    return *ac().energyQuery;
}

QDateTime localAt(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}

// The energy answers as the service may send them; none means unreadable.
TEST(SinglePhaseEnergyParse, OddAnswersAndTheNonNumberRuleOfEachFamily)
{
    HistoryEnergyQuery strict = acEnergy();
    strict.nonNumber = HistoryEnergyQuery::NonNumber::Unreadable;
    struct Case {
        const char* what;
        Json data;
        const HistoryEnergyQuery* query;
        std::optional<HistoryEnergyResult> expected;
    };
    const auto result = [](const char* type, std::vector<EnergyByTimeRangeItem> items) {
        return std::optional<HistoryEnergyResult>(
            HistoryEnergyResult { QString::fromLatin1(type), std::move(items) });
    };
    const std::vector<Case> cases {
        { "no time type", Json { { "data", Json::array({ { { "date", "2026-03-01" } } }) } }, &acEnergy(),
            result("none", {}) },
        { "inner data null", Json { { "time_type", "daily" }, { "data", nullptr } }, &acEnergy(),
            result("daily", {}) },
        { "daily, empty", Json { { "time_type", "daily" }, { "data", Json::array() } }, &acEnergy(),
            result("daily", {}) },
        { "another type",
            Json { { "time_type", "weekly" }, { "data", Json::array({ { { "date", "2026-03-01" } } }) } },
            &acEnergy(), result("weekly", {}) },
        { "data not an object", Json::array(), &acEnergy(), result("none", {}) },
        { "time type not a text", Json { { "time_type", 3 }, { "data", Json::array() } }, &acEnergy(),
            std::nullopt },
        { "list not a list", Json { { "time_type", "daily" }, { "data", "x" } }, &acEnergy(), std::nullopt },
        { "daily, descending, skips",
            Json { { "time_type", "daily" },
                { "data",
                    Json::array({ { { "date", "2026-03-05" }, { "daily_energy", 1234.5 } }, 7,
                        { { "daily_energy", 3 } }, { { "date", "05/03/2026" }, { "daily_energy", 3 } },
                        { { "date", "2026-03-04" }, { "daily_energy", nullptr } } }) } },
            &acEnergy(),
            result("daily",
                { { QDateTime(QDate(2026, 3, 4), QTime(0, 0)), 0 },
                    { QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 1.2345 } }) },
        { "hourly, both patterns, absent value",
            Json { { "time_type", "hourly" },
                { "data",
                    Json::array({ { { "hour_end_time", "2024-05-01T13:00:00" }, { "hour_consumption", 500 } },
                        { { "hour_end_time", "2024-05-01 12:00:00" } } }) } },
            &acEnergy(),
            result("hourly",
                { { localAt("2024-05-01 12:00:00"), 0 }, { localAt("2024-05-01 13:00:00"), 0.5 } }) },
        // A text where a number belongs: 0 for the single-phase family, an
        // unreadable answer under the strict rule (the two-channel DC one).
        { "text value, single-phase",
            Json { { "time_type", "daily" },
                { "data", Json::array({ { { "date", "2026-03-01" }, { "daily_energy", "12" } } }) } },
            &acEnergy(), result("daily", { { QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 0 } }) },
        { "text value, strict",
            Json { { "time_type", "daily" },
                { "data", Json::array({ { { "date", "2026-03-01" }, { "daily_energy", "12" } } }) } },
            &strict, std::nullopt },
        { "null value, strict",
            Json { { "time_type", "daily" },
                { "data", Json::array({ { { "date", "2026-03-01" }, { "daily_energy", nullptr } } }) } },
            &strict, result("daily", { { QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 0 } }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseEnergyByTimeRange(*c.query, c.data), c.expected) << c.what;
}

TEST(SinglePhaseEnergyParse, ColumnLabelsCategoriesAndAxisTop)
{
    const std::pair<double, const char*> labels[] = { { 0.001, "" }, { 0.0015, "0.00" }, { 12.3456, "12.35" },
        { 999.99, "999.99" }, { 2500, "2.50k" }, { 12345.6, "1.2万" }, { -3, "" }, { 0, "" } };
    for (const auto& [v, text] : labels)
        EXPECT_EQ(energyColumnLabel(v), QString::fromUtf8(text)) << v;
    EXPECT_EQ(energyColumnCategory({ QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 1 }, true), "3月5日");
    EXPECT_EQ(energyColumnCategory({ localAt("2024-05-01 13:00:00"), 1 }, false), "13:00");
    const auto top = [](std::vector<double> energies) {
        std::vector<EnergyByTimeRangeItem> items;
        for (double e : energies)
            items.push_back({ QDateTime(QDate(2026, 3, 5), QTime(0, 0)), e });
        return energyAxisTop(items);
    };
    EXPECT_NEAR(top({ 999.99, 3 }), 1299.987, 1e-9);
    EXPECT_DOUBLE_EQ(top({ 1000 }), 1200);
    EXPECT_DOUBLE_EQ(top({ 0, 0 }), 0.013);
    EXPECT_DOUBLE_EQ(top({ -50, 2 }), 2.6);
}

namespace
{

class SinglePhaseEnergyQuery
    : public family_history_query_fixture::FamilyHistoryQueryTest<SinglePhaseACCollectCloudDataController>
{
protected:
    std::unique_ptr<SinglePhaseACCollectCloudDataController> controller() { return controllerOf(kId); }

    const QString kId = QStringLiteral("A6A1000001");
};

}

// With the box: the energy query of the card's range follows the history
// query, tab 3 is selected, and only then the success toast shows.
TEST_F(SinglePhaseEnergyQuery, TheBoxAddsTheEnergyQueryThenSelectsTheEnergyTab)
{
    auto c = controller();
    runTask(c->getCloudData());
    EXPECT_TRUE(env.fake.requestsTo("/v2/accj/energy-by-time-range").empty());
    EXPECT_EQ(c->selectedChannel(), 0);

    c->setEnergyByTime(true);
    env.toasts.toasts.clear();
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest("/v2/accj/energy-by-time-range");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("DeviceId"), "A6A1000001");
    EXPECT_EQ(sent->queryValue("StartTime"), "2026-03-02 09:00:00");
    EXPECT_EQ(sent->queryValue("EndTime"), "2026-03-02 12:00:00");
    EXPECT_EQ(c->selectedChannel(), 3);
    const HistoryEnergyResult& energy = c->energyResult();
    EXPECT_EQ(energy.timeType, "hourly");
    ASSERT_EQ(energy.items.size(), 4u); // 09:00–12:00 end in four hours
    for (size_t i = 1; i < energy.items.size(); ++i)
        EXPECT_LT(energy.items[i - 1].time, energy.items[i].time);
    EXPECT_GT(energy.items[1].energy, 0);
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "180" } })));

    // The energy statistics: oldest and newest counters of the rows.
    ASSERT_EQ(c->energyStatistics().size(), 1);
    const auto e = c->energyStatistics()[0];
    const double oldest = c->dataList().back().values[E];
    const double newest = c->dataList().front().values[E];
    EXPECT_EQ(e.start, QString::number(oldest, 'f', 3));
    EXPECT_EQ(e.end, QString::number(newest, 'f', 3));
    EXPECT_EQ(e.accumulated, QString::number(newest - oldest, 'f', 3));
}

// A refused energy query after a successful one: tab 3, the earlier columns
// kept, the count and no error toast.
TEST_F(SinglePhaseEnergyQuery, AFailedEnergyQueryKeepsTheEarlierColumnsAndStillSelectsTheTab)
{
    auto c = controller();
    c->setEnergyByTime(true);
    runTask(c->getCloudData());
    ASSERT_FALSE(c->energyResult().items.empty());
    const HistoryEnergyResult earlier = c->energyResult();
    const qint64 before = c->energyVersion();

    c->switchChannel(1);
    env.fake.service().addFault({ .path = "/v2/accj/energy-by-time-range", .code = 5000, .times = 1 });
    env.toasts.toasts.clear();
    runTask(c->getCloudData());
    EXPECT_EQ(c->selectedChannel(), 3);
    EXPECT_EQ(c->energyResult(), earlier);
    EXPECT_EQ(c->energyVersion(), before);
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Success);
    for (const auto& t : env.toasts.toasts)
        EXPECT_NE(t.first, ToastUtil::Kind::Error) << t.second.toStdString();

    // Without the box the result stays as it is.
    c->setEnergyByTime(false);
    env.fake.service().clearRequests();
    runTask(c->getCloudData());
    EXPECT_TRUE(env.fake.requestsTo("/v2/accj/energy-by-time-range").empty());
    EXPECT_EQ(c->energyResult(), earlier);
}

// A query overtaken while its energy answer is on the way: that answer is
// dropped with it, and the later query's result stands.
TEST_F(SinglePhaseEnergyQuery, AnOvertakenQueryDropsItsEnergyAnswerToo)
{
    auto c = controller();
    c->setEnergyByTime(true);
    env.fake.service().addFault({ .path = "/v2/accj/energy-by-time-range",
        .delayMs = 1500,
        .replyBody = nlohmann::ordered_json::parse(
            R"({"code":0,"data":{"time_type":"daily","data":[{"date":"2026-01-01","daily_energy":5000}]}})"),
        .times = 1 });
    QSignalSpy energy(c.get(), &CloudHistoryController::energyResultChanged);
    QCoro::Task<void> first = c->getCloudData();
    // The first energy request is under way (the stand-in holds its answer);
    // a second query overtakes it.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return env.fake.service().faultsLeft("/v2/accj/energy-by-time-range") == 0; },
        std::chrono::seconds(10)));
    c->setStartTime(kEnd.addSecs(-3600));
    runTask(c->getCloudData());
    EXPECT_EQ(c->energyResult().timeType, "hourly");
    EXPECT_EQ(energy.count(), 1);
    // The overtaken query ends when its late answer has come: nothing changes.
    runTask(std::move(first));
    EXPECT_EQ(energy.count(), 1);
    EXPECT_EQ(c->energyResult().timeType, "hourly");
}

// An answer without the energy column: the rows all skipped, a success
// with none that keeps its range, asks for the energy and selects its tab.
TEST_F(SinglePhaseEnergyQuery, AnAnswerWithoutARequiredColumnSucceedsWithNoRows)
{
    auto c = controller();
    runTask(c->getCloudData());
    ASSERT_FALSE(c->dataList().empty());
    c->setEnergyByTime(true);
    c->setStartTime(kEnd.addSecs(-600));
    env.replyOnce("/v2/history/period",
        periodBody(Json::array({ "time", "acv_value", "acc_value", "acp_value", "sign" }),
            Json::array({ Json::array({ "2026-03-02 11:59:00", 230e6, 1e9, 230e3, nullptr }) })));
    env.toasts.toasts.clear();
    env.fake.service().clearRequests();
    runTask(c->getCloudData());
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_EQ(c->statistics(V), HistoryStats {});
    EXPECT_EQ(c->selectedChannel(), 3);
    EXPECT_FALSE(env.fake.requestsTo("/v2/accj/energy-by-time-range").empty());
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "0" } })));
    const auto range = c->getLastQueryTimeRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, kEnd.addSecs(-600));
}

}
