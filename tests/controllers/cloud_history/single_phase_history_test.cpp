// The single-phase AC history family: its optional columns and their stand-ins,
// a missing required column, the statistics' texts with their units, and the
// CSV with and without the frequency column; then a query of the stand-in.
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "support/history_env.h"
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
TEST(SinglePhaseHistoryParse, AMissingRequiredColumnFindsNothing)
{
    for (const char* dropped : { "time", "acv_value", "acc_value", "acp_value", "ace_value", "sign" }) {
        Json columns = Json::array();
        for (const Json& c : acColumns())
            columns.push_back(c.get<std::string>() == dropped ? Json("other") : c);
        const auto p = parseHistoryPeriod(ac(),
            periodBody(columns, Json::array({ acRow("2026-03-01 10:00:00", 230, 1, 2, 3, nullptr, 0, 0, 0) })));
        EXPECT_EQ(p.kind, Kind::NoData) << dropped;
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
