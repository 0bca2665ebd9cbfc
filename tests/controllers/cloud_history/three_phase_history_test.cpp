// The three-phase history families (A8, A9): the column kinds and their
// scales, the row rule, the pooled and per-phase statistics, the energy
// statistics and the eight-counter energy answer, the CSV.
#include "three_phase_history_fixture.h"

#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace three_phase_history_test
{

using namespace three_phase_history_fixture;
using historytest::periodBody;
using Kind = HistoryPeriodParse::Kind;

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

} // namespace three_phase_history_test
