// The three-phase history families (A8, A9): the column kinds and their
// scales, the row rule, the pooled and per-phase statistics, the energy
// statistics and the eight-counter energy answer, the CSV; then queries,
// exports and a deletion against the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_query_model.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "support/history_env.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace three_phase_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& a8()
{
    return threePhaseHistoryFamily(false);
}
const HistoryFamily& a9()
{
    return threePhaseHistoryFamily(true);
}

// Value positions (HistoryRow::values): the plotted series, then the rest,
// which start at 9 on the A8 and at 13 on the A9.
enum { VA, VB, VC, IA, IB, IC, PA, PB, PC, IN, TA, TB, TC };
enum { PTOT, QA, QB, QC, QTOT, FREQ, PFA, PFB, PFC, EA, EB, EC, ETOT, RA, RB, RC, RTOT };
int further(bool isA9, int f)
{
    return (isA9 ? 13 : 9) + f;
}

// The A8's 28 columns in an order of their own, as the service may send them.
const std::vector<std::string> kA8Columns { "acac", "time", "acav", "acbv", "accv", "acbc", "accc", "acayggl",
    "acbyggl", "accyggl", "aczyggl", "acawggl", "acbwggl", "accwggl", "aczwggl", "acpl", "acaygdl", "acbygdl",
    "accygdl", "acygzdl", "acawgdl", "acbwgdl", "accwgdl", "acae", "acbe", "acce", "acwgzdl", "sign" };

Json columnsOf(const std::vector<std::string>& names, const std::vector<std::string>& dropped = {})
{
    Json out = Json::array();
    for (const std::string& n : names)
        if (std::find(dropped.begin(), dropped.end(), n) == dropped.end())
            out.push_back(n);
    return out;
}

std::vector<std::string> a9Columns()
{
    std::vector<std::string> c = kA8Columns;
    c.insert(c.end() - 1, { "acnc", "acwda", "acwdb", "acwdc" });
    return c;
}

// A row for these columns: raw cells by name (others 0), the time and sign.
Json rowOf(
    const Json& columns, const char* time, const std::map<std::string, Json>& cells, Json sign = nullptr)
{
    Json row = Json::array();
    for (const Json& c : columns) {
        const std::string name = c.get<std::string>();
        if (name == "time")
            row.push_back(time ? Json(time) : Json(nullptr));
        else if (name == "sign")
            row.push_back(sign);
        else if (const auto it = cells.find(name); it != cells.end())
            row.push_back(it->second);
        else
            row.push_back(0);
    }
    return row;
}

size_t positionOf(const Json& columns, const char* name)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name)
            return i;
    return columns.size();
}

QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

}

// Cells are scaled by multiplication, as the service's units say; 10075 mA
// is 10.08 A (division would give 10.07), 253 tenths are 25.3 ℃.
TEST(ThreePhaseHistoryParse, ScalesByMultiplication)
{
    const Json columns = columnsOf(a9Columns());
    const Json row = rowOf(columns, "2026-03-01 10:00:00",
        { { "acav", 2305 }, { "acac", 10075 }, { "acayggl", 12345 }, { "acpl", 5000 }, { "acae", 987 },
            { "acygzdl", 12345 }, { "acnc", 1500 }, { "acwda", 253 }, { "acwgzdl", 4321 } },
        "");
    const auto p = parseHistoryPeriod(a9(), periodBody(columns, Json::array({ row })));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    ASSERT_EQ(p.rows.size(), 1u);
    const HistoryRow& r = p.rows[0];
    EXPECT_DOUBLE_EQ(r.values[VA], 230.5);
    EXPECT_EQ(formatDecimalRule(r.values[IA]), "10.08");
    EXPECT_EQ(formatDecimalRule(10075 / 1000.0), "10.07");
    EXPECT_DOUBLE_EQ(r.values[PA], 1234.5);
    EXPECT_DOUBLE_EQ(r.values[further(true, FREQ)], 50);
    EXPECT_DOUBLE_EQ(r.values[further(true, PFA)], 0.987);
    EXPECT_DOUBLE_EQ(r.values[further(true, ETOT)], 123.45);
    EXPECT_DOUBLE_EQ(r.values[further(true, RTOT)], 43.21);
    EXPECT_DOUBLE_EQ(r.values[IN], 1.5);
    EXPECT_DOUBLE_EQ(r.values[TA], 25.3);
    EXPECT_TRUE(r.isMarked);
}

// What a missing column does, by its kind: a required one finds nothing, an
// expected one fails the query, an optional one reads 0 (a temperature none).
TEST(ThreePhaseHistoryParse, MissingColumnsByKind)
{
    struct Case {
        bool isA9;
        const char* dropped;
        Kind kind;
        int index; // a value read as `value` in the row (-1: none)
        double value;
    };
    const Case cases[] = {
        { false, "acbc", Kind::NoData, -1, 0 },
        { false, "time", Kind::NoData, -1, 0 },
        { false, "sign", Kind::NoData, -1, 0 },
        { false, "acpl", Kind::Failed, -1, 0 },
        { false, "acwgzdl", Kind::Failed, -1, 0 },
        { false, "aczyggl", Kind::Failed, -1, 0 },
        { false, "acawggl", Kind::Rows, further(false, QA), 0 },
        { false, "acce", Kind::Rows, further(false, PFC), 0 },
        { true, "acnc", Kind::Rows, IN, 0 },
        { true, "acwdb", Kind::Rows, TB, std::nan("") },
        { true, "acav", Kind::NoData, -1, 0 },
        { true, "acbygdl", Kind::Failed, -1, 0 },
    };
    for (const Case& c : cases) {
        const Json columns = columnsOf(c.isA9 ? a9Columns() : kA8Columns, { c.dropped });
        const Json row = rowOf(columns, "2026-03-01 10:00:00",
            { { "acawggl", 7 }, { "acce", 7 }, { "acnc", 7 }, { "acwdb", 7 }, { "acwda", 300 } });
        const auto p = parseHistoryPeriod(c.isA9 ? a9() : a8(), periodBody(columns, Json::array({ row })));
        EXPECT_EQ(p.kind, c.kind) << c.dropped;
        if (c.kind == Kind::Failed) {
            EXPECT_TRUE(p.error.contains(QString::fromLatin1(c.dropped))) << p.error.toStdString();
        }
        if (c.index < 0 || p.rows.size() != 1)
            continue;
        const double v = p.rows[0].values[c.index];
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(v)) << c.dropped;
        } else {
            EXPECT_DOUBLE_EQ(v, c.value) << c.dropped;
        }
        if (c.isA9) {
            EXPECT_DOUBLE_EQ(p.rows[0].values[TA], 30) << c.dropped;
        }
    }
}

// The row rule: only a row that ends before the sign is skipped; a null cell
// is 0 (a temperature no value); a required or expected cell past the row's
// end, or a cell of the wrong kind, fails the query, even in a row whose
// time is null; a null or unreadable time leaves the row out.
TEST(ThreePhaseHistoryParse, RowsByTheirCells)
{
    // The sign in the middle, so that rows can end after it.
    std::vector<std::string> names = a9Columns();
    names.erase(std::find(names.begin(), names.end(), "sign"));
    names.insert(names.begin() + 8, "sign");
    const Json columns = columnsOf(names);
    const size_t sign = positionOf(columns, "sign");
    const auto ok = [&](const char* time) { return rowOf(columns, time, { { "acav", 2300 } }); };
    const auto shortRow = [&](size_t size) {
        Json r = ok("2026-03-01 09:00:00");
        r.erase(r.begin() + long(size), r.end());
        return r;
    };

    {
        Json nulls = ok("2026-03-01 10:00:00");
        nulls[positionOf(columns, "acbv")] = nullptr;
        nulls[positionOf(columns, "acwdc")] = nullptr;
        const Json rows = Json::array({ shortRow(sign), nulls, ok(nullptr), ok("2026-03-01 25:00:00"),
            ok("2026-03-01 08:00:00"), Json("not a row") });
        const auto p = parseHistoryPeriod(a9(), periodBody(columns, rows));
        ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
        ASSERT_EQ(p.rows.size(), 2u);
        EXPECT_EQ(p.rows[0].values[VB], 0);
        EXPECT_TRUE(std::isnan(p.rows[0].values[TC]));
        EXPECT_EQ(p.rows[0].values[TA], 0);
        EXPECT_EQ(p.rows[1].time, parseHistoryTime(QStringLiteral("2026-03-01 08:00:00")));
    }

    struct Failing {
        const char* what;
        Json row;
    };
    Json text = ok(nullptr);
    text[positionOf(columns, "acac")] = "1500";
    Json flag = ok("2026-03-01 10:00:00");
    flag[positionOf(columns, "acwda")] = true;
    Json numberSign = ok("2026-03-01 10:00:00");
    numberSign[sign] = 1;
    Json numberTime = ok("2026-03-01 10:00:00");
    numberTime[positionOf(columns, "time")] = 20260301;
    const Failing failing[] = {
        { "number as text", text },
        { "a flag", flag },
        { "sign of a number", numberSign },
        { "time of a number", numberTime },
        { "past a required cell", shortRow(positionOf(columns, "accyggl")) },
        { "past an expected cell", shortRow(positionOf(columns, "acwgzdl")) },
    };
    ASSERT_GT(positionOf(columns, "accyggl"), sign);
    for (const Failing& f : failing) {
        const auto p = parseHistoryPeriod(a9(), periodBody(columns, Json::array({ ok(nullptr), f.row })));
        EXPECT_EQ(p.kind, Kind::Failed) << f.what;
        EXPECT_TRUE(p.rows.empty()) << f.what;
    }
    // An optional cell past the end is its stand-in: 0, or no temperature.
    const auto p
        = parseHistoryPeriod(a9(), periodBody(columns, Json::array({ shortRow(columns.size() - 1) })));
    ASSERT_EQ(p.rows.size(), 1u) << p.error.toStdString();
    EXPECT_TRUE(std::isnan(p.rows[0].values[TC]));
}

// The pooled figures of a tab take its phases together, its count the
// records; each phase has its own; the kilo steps follow the channel.
TEST(ThreePhaseHistoryParse, PooledAndPerPhaseStatistics)
{
    const Json columns = columnsOf(a9Columns());
    const Json rows = Json::array({
        rowOf(columns, "2026-03-01 10:00:01",
            { { "acayggl", 1000 }, { "acbyggl", 2000 }, { "accyggl", 3000 }, { "acac", 1234600 },
                { "acwda", 300 }, { "acwdc", 410 }, { "acnc", 500 } }),
        rowOf(columns, "2026-03-01 10:00:00",
            { { "acayggl", 1100 }, { "acbyggl", 2100 }, { "accyggl", 3100 }, { "acac", 12346000 },
                { "acwda", 410 }, { "acwdb", nullptr }, { "acwdc", 250 }, { "acnc", 700 } }),
    });
    Json noB = rows;
    for (Json& r : noB)
        r[positionOf(columns, "acwdb")] = nullptr;
    const auto p = parseHistoryPeriod(a9(), periodBody(columns, noB));
    ASSERT_EQ(p.rows.size(), 2u);
    const std::vector<HistoryStats> s = historyStatisticsOf(a9(), p.rows);
    ASSERT_EQ(s.size(), size_t(13 + 6));
    const HistoryStats& power = s[13 + 2];
    EXPECT_EQ(power.average, "205.0 W");
    EXPECT_EQ(power.min, "100.0 W");
    EXPECT_EQ(power.max, "310.0 W");
    EXPECT_EQ(power.count, "2");
    EXPECT_EQ(s[PC].min, "300.0 W");
    EXPECT_EQ(s[IA].min, "1.235 kA");
    EXPECT_EQ(s[IA].max, "12.35 kA");
    // Temperatures without phase B: A and C pooled; of two equal extremes
    // phase A's wins over phase C's newer one.
    const HistoryStats& temperature = s[13 + 5];
    EXPECT_EQ(temperature.max, "41.0 ℃");
    EXPECT_EQ(temperature.maxTime, "2026-03-01 10:00:00");
    EXPECT_EQ(temperature.min, "25.0 ℃");
    EXPECT_EQ(s[TB], HistoryStats {});
    EXPECT_EQ(s[IN].average, "0.600 A");
    // The current tab pools the phases only, not the neutral.
    EXPECT_EQ(s[13 + 1].min, s[IB].min);
    // The energy tabs pool nothing.
    EXPECT_EQ(s[13 + 3], HistoryStats {});

    EXPECT_EQ(a9().tabCount(), 6);
    EXPECT_EQ(a9().energyTabIndex(), 3);
    EXPECT_TRUE(a9().energyTabAt(4));
    EXPECT_FALSE(a9().energyTabAt(5));
    EXPECT_EQ(a8().tabCount(), 5);
    EXPECT_EQ(a9().tabSeries(1), QList<int>({ IA, IB, IC, IN }));
    EXPECT_EQ(a8().tabSeries(1), QList<int>({ IA, IB, IC }));
    EXPECT_EQ(a9().energyCounters().size(), 8);
    EXPECT_EQ(a9().energyCounterOffset(4), 4);
}

// Eight energies per entry in hundredths, daily or hourly (also with a
// "T"); a text is 0; another type or none gives no entry; the chart's
// labels are whole numbers.
TEST(ThreePhaseEnergyParse, EightEnergiesByDayOrHour)
{
    const HistoryEnergyQuery& q = *a9().energyQuery;
    EXPECT_EQ(q.path, "/v2/accj-3ph-a9/energy-by-time-range");
    EXPECT_EQ(a8().energyQuery->path, "/v2/accj-3ph/energy-by-time-range");
    const auto daily = parseEnergyByTimeRange(q,
        Json { { "time_type", "daily" },
            { "data",
                Json::array({ { { "date", "2026-03-07" }, { "acaygdl_daily_energy", 1234 },
                                  { "acwgzdl_daily_energy", 50 }, { "acbygdl_daily_energy", "12" } },
                    { { "date", "2026-03-06" }, { "acygzdl_daily_energy", 1 } } }) } });
    ASSERT_TRUE(daily);
    ASSERT_EQ(daily->items.size(), 2u);
    const EnergyByTimeRangeItem& e = daily->items[1];
    EXPECT_EQ(e.time, QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(e.value(0), 12.34);
    EXPECT_DOUBLE_EQ(e.value(1), 0);
    EXPECT_DOUBLE_EQ(e.value(7), 0.5);
    EXPECT_EQ(q.columnLabel(e.value(0)), "12");
    EXPECT_EQ(q.columnLabel(0), "");
    EXPECT_EQ(energyColumnCategory(e, true), QString::fromUtf8("3月7日"));

    const auto hourly = parseEnergyByTimeRange(q,
        Json { { "time_type", "hourly" },
            { "data",
                Json::array({ { { "hour_end_time", "2026-03-07T13:00:00" }, { "acbwgdl_consumption", 250 } },
                    { { "hour_end_time", "late" }, { "acbwgdl_consumption", 1 } },
                    { { "hour_end_time", "2026-03-07 12:00:00" }, { "acaygdl_consumption", 7 } } }) } });
    ASSERT_TRUE(hourly);
    ASSERT_EQ(hourly->items.size(), 2u);
    EXPECT_DOUBLE_EQ(hourly->items[1].value(5), 2.5);
    EXPECT_EQ(energyColumnCategory(hourly->items[1], false), "13:00");

    for (const Json& type : { Json("weekly"), Json(nullptr) }) {
        const auto other = parseEnergyByTimeRange(q,
            Json { { "time_type", type },
                { "data", Json::array({ { { "date", "2026-03-07" }, { "acaygdl_daily_energy", 1 } } }) } });
        ASSERT_TRUE(other) << type.dump();
        EXPECT_TRUE(other->items.empty()) << type.dump();
    }
}

// A daily entry's date is read from the front of its text; whatever follows
// is ignored, a text that does not start with a date costs only its entry.
TEST(ThreePhaseEnergyParse, DailyDatesReadFromTheirLeadingDate)
{
    const HistoryEnergyQuery& q = *a8().energyQuery;
    const struct {
        const char* date;
        std::optional<QDate> read;
    } cases[] = {
        { "2024-05-01", QDate(2024, 5, 1) },
        { "2024-05-01 00:00:00", QDate(2024, 5, 1) },
        { "2024-05-01T08:30:00", QDate(2024, 5, 1) },
        { "2024-05-01Z", QDate(2024, 5, 1) },
        { "05/01/2024", std::nullopt },
        { "2024-13-01 00:00:00", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& k : cases) {
        const auto parsed = parseEnergyByTimeRange(q,
            Json { { "time_type", "daily" },
                { "data", Json::array({ { { "date", k.date }, { "acaygdl_daily_energy", 500 } } }) } });
        ASSERT_TRUE(parsed) << k.date;
        if (!k.read) {
            EXPECT_TRUE(parsed->items.empty()) << k.date;
            continue;
        }
        ASSERT_EQ(parsed->items.size(), 1u) << k.date;
        EXPECT_EQ(parsed->items[0].time, QDateTime(*k.read, QTime(0, 0))) << k.date;
        EXPECT_DOUBLE_EQ(parsed->items[0].value(0), 5) << k.date;
    }
}

// The table's cells: numbers alone by their rules (decimals chosen from the
// unrounded value, the sign kept, never kilo), "--" for no temperature.
TEST(ThreePhaseHistoryTable, CellsByTheirRules)
{
    const Json columns = columnsOf(a9Columns());
    const auto p = parseHistoryPeriod(a9(),
        periodBody(columns,
            Json::array({ rowOf(columns, "2026-03-01 10:00:00",
                { { "acav", 99.996 }, { "acbv", 999.96 }, { "acawggl", -123.456 }, { "acac", 1500000 },
                    { "acwdb", nullptr }, { "acwda", 253 }, { "acpl", 5001 }, { "acae", 987 } }) })));
    ASSERT_EQ(p.rows.size(), 1u);
    const DeviceModel device(QStringLiteral("A9A1000001"), QStringLiteral("Bench"), QStringLiteral("A9"));
    const QList<HistoryTableColumn>& t = a9().tableColumns;
    ASSERT_EQ(t.size(), 34);
    const auto cell = [&](const char* key) {
        for (const HistoryTableColumn& c : t)
            if (c.key == QLatin1String(key))
                return c.cell(p.rows[0], device);
        return QStringLiteral("no column");
    };
    EXPECT_EQ(cell("col_va_v"), "10.000");
    EXPECT_EQ(cell("col_vb_v"), "100.00");
    EXPECT_EQ(cell("col_qa_var"), "-12.35");
    EXPECT_EQ(cell("col_ia_a"), "1500.0");
    EXPECT_EQ(cell("col_ta_c"), "25.3");
    EXPECT_EQ(cell("col_tb_c"), "--");
    EXPECT_EQ(cell("col_freq_hz"), "50.01");
    EXPECT_EQ(cell("col_pfa"), "0.987");
    EXPECT_EQ(cell("col_etotal_kwh"), "0.000");
    EXPECT_EQ(cell("device_id"), "A9A1000001");
    EXPECT_EQ(a9().tableMinimumWidth, 3560);
    EXPECT_EQ(a8().tableMinimumWidth, 3200);
}

// Both models' files: the 31 and 35 columns in their order, numbers by
// their rules, "--" for an absent temperature; user texts quoted.
TEST(ThreePhaseHistoryCsv, GoldenFilesOfBothModelsInTwoLanguages)
{
    for (const bool isA9 : { false, true }) {
        const Json columns = columnsOf(isA9 ? a9Columns() : kA8Columns);
        const Json values = Json::array({
            rowOf(columns, "2026-03-01 10:00:02",
                { { "acav", 2300 }, { "acbv", 50 }, { "accv", 99.996 }, { "acac", 10075 },
                    { "acbc", 1500000 }, { "acayggl", 21850 }, { "acawggl", -123.456 }, { "acpl", 5001 },
                    { "acae", 987 }, { "acygzdl", 123456 }, { "acnc", 0 }, { "acwda", 253 },
                    { "acwdc", -15 } },
                "a,b"),
            rowOf(columns, "2026-03-01 10:00:01", { { "acav", 2299 }, { "acwdb", 301 } }, ""),
            rowOf(columns, "2026-03-01 10:00:00",
                { { "acav", 2301 }, { "acwda", nullptr }, { "acwdb", nullptr }, { "acwdc", nullptr } }),
        });
        const auto parsed = parseHistoryPeriod(isA9 ? a9() : a8(), periodBody(columns, values));
        ASSERT_EQ(parsed.rows.size(), 3u) << parsed.error.toStdString();
        for (const char* locale : { "en_US", "zh_CN" }) {
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            const DeviceModel device(isA9 ? QStringLiteral("A9B1000001") : QStringLiteral("A8B1000001"),
                QStringLiteral("Board, \"3\""), isA9 ? QStringLiteral("A9") : QStringLiteral("A8"));
            const QByteArray text = buildHistoryCsv(isA9 ? a9() : a8(), parsed.rows, device);
            const QString golden = QStringLiteral("three_phase_%1_%2.csv")
                                       .arg(isA9 ? "a9" : "a8", QString::fromLatin1(locale));
            EXPECT_EQ(text.toStdString(), goldenFile(golden).toStdString()) << golden.toStdString();
            const QByteArray header = text.mid(3, text.indexOf('\n') - 3);
            EXPECT_EQ(header.count(',') + 1, isA9 ? 35 : 31) << locale;
            // The whole-line writer and the columns' writers write the same.
            HistoryFamily byColumns = isA9 ? a9() : a8();
            byColumns.csvLine = {};
            EXPECT_EQ(buildHistoryCsv(byColumns, parsed.rows, device).toStdString(), text.toStdString());
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

namespace
{

template <class Controller>
class ThreePhaseQuery : public family_history_query_fixture::FamilyHistoryQueryTest<Controller>
{
};

class A8Query : public ThreePhaseQuery<ThreePhaseACCollectCloudDataController>
{
protected:
    const QString kId = QStringLiteral("A8A1000001");
    const std::string kPath = "/v2/accj-3ph/energy-by-time-range";
};

class A9Query : public ThreePhaseQuery<ThreePhaseACA9CloudDataController>
{
protected:
    const QString kId = QStringLiteral("A9A1000001");
    const std::string kPath = "/v2/accj-3ph-a9/energy-by-time-range";
};

}

// Ticking the energy box shows the active-energy tab; a query then keeps the
// tab the user is on, also one picked after the box was ticked, and a failed
// energy request keeps the columns already there.
namespace
{
void expectTheBoxNotTheQueryPicksTheTab(
    CloudHistoryController& c, testsupport::HistoryEnv& env, const std::string& path)
{
    HistoryQueryModel model(c);
    model.setEnergyByTime(true);
    EXPECT_EQ(c.selectedChannel(), 3);
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 3);
    ASSERT_FALSE(c.energyResult().items.empty());

    c.switchChannel(0);
    env.fake.service().clearRequests();
    runTask(c.getCloudData());
    EXPECT_EQ(env.fake.requestsTo(path).size(), 1u);
    EXPECT_EQ(c.selectedChannel(), 0);
    c.switchChannel(4);
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 4);

    const HistoryEnergyResult before = c.energyResult();
    c.switchChannel(1);
    env.fake.service().addFault({ .path = path, .code = 5000, .times = 1 });
    env.toasts.toasts.clear();
    runTask(c.getCloudData());
    EXPECT_EQ(c.selectedChannel(), 1);
    EXPECT_EQ(c.energyResult(), before);
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Success);

    // Ticked anew: the energy tab again.
    model.setEnergyByTime(false);
    EXPECT_EQ(c.selectedChannel(), 1);
    model.setEnergyByTime(true);
    EXPECT_EQ(c.selectedChannel(), 3);
}
}

TEST_F(A8Query, TheBoxNotTheQueryPicksTheTab)
{
    expectTheBoxNotTheQueryPicksTheTab(*controllerOf(kId), env, kPath);
}

TEST_F(A9Query, TheBoxNotTheQueryPicksTheTab)
{
    expectTheBoxNotTheQueryPicksTheTab(*controllerOf(kId), env, kPath);
}

// The stand-in's readings in their units and the energies from its counters;
// on the energy tab the count follows each query; a refused energy query
// keeps the earlier columns, the query still a success.
TEST_F(A8Query, ReadingsEnergyAndTheCountOnTheEnergyTab)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 180u) << env.toasts.texts().join(" | ").toStdString();
    const HistoryRow& newest = c->dataList().front();
    const HistoryRow& oldest = c->dataList().back();
    EXPECT_NEAR(newest.values[VA], 230, 8);
    EXPECT_GT(newest.values[IB], 4);
    EXPECT_LT(newest.values[IB], 16);
    EXPECT_NEAR(newest.values[further(false, FREQ)], 50, 0.1);
    EXPECT_GE(newest.values[further(false, PFA)], 0.88);
    EXPECT_GT(newest.values[further(false, ETOT)], oldest.values[further(false, ETOT)]);
    EXPECT_EQ(c->statCount(), "180");
    EXPECT_EQ(c->tabStatistics(0).count, "180");

    c->setEnergyByTime(true);
    c->switchChannel(3);
    c->setStartTime(kEnd.addSecs(-3600));
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 61u);
    EXPECT_EQ(c->statCount(), "61");
    const auto sent = env.fake.lastRequest(kPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("EndTime"), "2026-03-02 12:00:00");
    const HistoryEnergyResult& energy = c->energyResult();
    EXPECT_EQ(energy.timeType, "hourly");
    ASSERT_FALSE(energy.items.empty());
    ASSERT_EQ(energy.items[0].further.size(), 7u);
    EXPECT_GT(energy.items[0].value(3), energy.items[0].value(0)); // the total over phase A
    const QList<CloudHistoryController::EnergyStats> e = c->energyStatistics();
    ASSERT_EQ(e.size(), 8);
    const double first = c->dataList().back().values[further(false, ETOT)];
    const double last = c->dataList().front().values[further(false, ETOT)];
    EXPECT_EQ(e[3].start, formatFixed(first, 1));
    EXPECT_EQ(e[3].accumulated, formatFixed(last - first, 1));

    const HistoryEnergyResult before = c->energyResult();
    env.fake.service().addFault({ .path = kPath, .code = 1, .times = 1 });
    env.toasts.toasts.clear();
    runTask(c->getCloudData());
    EXPECT_EQ(c->energyResult(), before);
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "61" } })));
}

// A counter that went back gives a negative accumulation; a lone record the
// same start and end.
TEST_F(A8Query, EnergyStatisticsOfTheOldestAndNewestRecord)
{
    auto c = controllerOf(kId);
    const Json columns = columnsOf(kA8Columns);
    env.replyOnce("/v2/history/period",
        periodBody(columns,
            Json::array({ rowOf(columns, "2026-03-02 11:00:00", { { "acygzdl", 10000 }, { "acwgzdl", 5 } }),
                rowOf(columns, "2026-03-02 10:00:00", { { "acygzdl", 11250 }, { "acwgzdl", 5 } }) })));
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 2u);
    QList<CloudHistoryController::EnergyStats> e = c->energyStatistics();
    EXPECT_EQ(e[3].start, "112.5");
    EXPECT_EQ(e[3].end, "100.0");
    EXPECT_EQ(e[3].accumulated, "-12.5");
    EXPECT_EQ(e[7].accumulated, "0.0");

    env.replyOnce("/v2/history/period",
        periodBody(columns, Json::array({ rowOf(columns, "2026-03-02 11:00:00", { { "acaygdl", 4321 } }) })));
    runTask(c->getCloudData());
    e = c->energyStatistics();
    EXPECT_EQ(e[0].start, "43.2");
    EXPECT_EQ(e[0].end, "43.2");
    EXPECT_EQ(e[0].accumulated, "0.0");
}

// The A9's temperatures of the stand-in; a meter without phase B's sends no
// column for it, its pooled figures come from A and C.
TEST_F(A9Query, TemperaturesAndAMeterWithoutPhaseB)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 180u);
    const HistoryRow& newest = c->dataList().front();
    for (const int t : { TA, TB, TC }) {
        EXPECT_GE(newest.values[t], 20) << t;
        EXPECT_LE(newest.values[t], 50) << t;
    }
    EXPECT_LT(newest.values[IN], 3);

    // An older meter of the same account: its id's fourth character "0".
    const QString olderId = QStringLiteral("A9A0000001");
    env.fake.service().withState([&](fake::FakeState& s) {
        nlohmann::ordered_json d = *s.ownDevice("13800000001", kId.toStdString());
        d["device_id"] = olderId.toStdString();
        s.accounts["13800000001"].devices.push_back(d);
        return true;
    });
    auto older = controllerOf(olderId);
    runTask(older->getCloudData());
    ASSERT_EQ(older->dataList().size(), 180u);
    EXPECT_TRUE(older->points(TB).isEmpty());
    EXPECT_EQ(older->points(TA).size(), 180);
    older->switchChannel(5);
    EXPECT_EQ(older->statistics(TB), HistoryStats {});
    EXPECT_EQ(older->tabStatistics(5).count, "180");
    EXPECT_NE(older->tabStatistics(5).max, "0");
    EXPECT_EQ(older->statCount(), "180");
}

// Save, e-mail and deletion clear the toasts before their result; the
// deletion empties the rows, the statistics and the energy columns.
TEST_F(A9Query, ExportsAndDeletionClearTheToastsFirst)
{
    auto c = controllerOf(kId);
    c->setEnergyByTime(true);
    runTask(c->getCloudData());
    ASSERT_FALSE(c->energyResult().items.empty());

    const auto resultClearedFirst = [this](const char* what) {
        ASSERT_FALSE(env.toasts.cancelledAt.isEmpty()) << what;
        EXPECT_EQ(env.toasts.cancelledAt.last(), env.toasts.toasts.size() - 1) << what;
    };
    env.toasts.toasts.clear();
    const auto file = runTask(c->saveToFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(env.toasts.toasts.first().second, tr_("saving"));
    EXPECT_EQ(env.toasts.cancelledAt.last(), 1);
    QFile saved(file->absoluteFilePath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count('\n'), 181);

    env.toasts.toasts.clear();
    runTask(c->sendToMail(QStringLiteral("ops@example.com")));
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(ToastUtil::Kind::Success, tr_("sent_to_email_check")));
    resultClearedFirst("mail");
    env.toasts.toasts.clear();
    runTask(c->sendToMail(QStringLiteral("no address")));
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
    resultClearedFirst("mail refused");

    env.toasts.toasts.clear();
    int updates = 0;
    QObject::connect(c.get(), &CloudHistoryController::updated, [&updates] { ++updates; });
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(ToastUtil::Kind::Success, tr_("delete_success")));
    resultClearedFirst("delete");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_TRUE(c->energyResult().items.empty());
    EXPECT_EQ(c->energyStatistics().value(0).end, "0");
    EXPECT_EQ(c->tabStatistics(0), HistoryStats {});
    EXPECT_EQ(c->totalRecords(), "0");
}

}
