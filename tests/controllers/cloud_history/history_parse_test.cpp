// Reading period and info answers, statistics and the CSV text of both
// reference families.
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_statistics.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "translations/app_translations.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <functional>

#include <gtest/gtest.h>

namespace history_parse_test
{

using historytest::dcColumns;
using historytest::Json;
using historytest::periodBody;
using historytest::svColumns;
using Kind = HistoryPeriodParse::Kind;

namespace
{

// Returned by reference, because the tables below keep &dc() and &sv() as pointers and the CSV
// test picks its columns by c.family == &dc(). That comparison needs the same object from every
// call.
const HistoryFamily& dc()
{
    return dcCollectHistoryFamily();
}
const HistoryFamily& sv()
{
    return singleVoltageHistoryFamily();
}

// Expected times go through the parser's own reader, which is enough where only scaling, order or
// skipping is tested. The two tests of time reading take their expectations from Qt instead, or
// they would compare the reader with itself.
QDateTime at(const char* text)
{
    return parseHistoryTime(QString::fromLatin1(text));
}

}

// Times are read in the local zone. Across both of a year's shifts (and a
// zone that shifts by half an hour) every minute reads as the local time it
// names would: the same instant, the same text.
TEST(HistoryPeriodParseTest, TimesAroundClockChangesReadAsTheLocalTimeTheyName)
{
    // A null array means TZ was not set at all, which differs from set but empty; the restore at
    // the end tells the two apart.
    const QByteArray before = qgetenv("TZ");
    // Berlin shifts on 29 March and 25 October 2026, Lord Howe on 5 April and 4 October. Both
    // zones run through all four days, so each also reads days without a shift.
    for (const char* zone : { "Europe/Berlin", "Australia/Lord_Howe" }) {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, so a changed TZ needs tzset before local
        // times are computed again.
        tzset();
        for (const QDate day :
            { QDate(2026, 3, 29), QDate(2026, 10, 25), QDate(2026, 4, 5), QDate(2026, 10, 4) }) {
            Json values = Json::array();
            std::vector<QDateTime> expected;
            // Steps of 7 minutes give 206 rows a day, the last at 23:55:13, and put several rows
            // into even a half-hour shift: 02:06, 02:13, 02:20 and 02:27.
            for (int minute = 0; minute < 24 * 60; minute += 7) {
                const QTime time(minute / 60, minute % 60, 13);
                values.push_back(Json::array({ (day.toString(QStringLiteral("yyyy-MM-dd "))
                                                   + time.toString(QStringLiteral("HH:mm:ss")))
                                                   .toStdString(),
                    1e6, 2e6, 3e6, nullptr }));
                // The row is sent in any case but expected only if Qt takes the local time as
                // valid. The parser has to drop exactly the rows Qt refuses; one more or one less
                // fails the size check.
                if (const QDateTime local(day, time); local.isValid())
                    expected.push_back(local);
            }
            // The rows were made oldest first, while the parser lists the newest first.
            std::reverse(expected.begin(), expected.end());
            const auto p = parseHistoryPeriod(dc(), periodBody(dcColumns(), values));
            ASSERT_EQ(p.kind, Kind::Rows) << zone;
            ASSERT_EQ(p.rows.size(), expected.size()) << zone;
            for (size_t i = 0; i < expected.size(); ++i) {
                const QString text = expected[i].toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                // Text alone would not do: in the hour repeated when clocks go back, one text
                // names two instants, and a reading that picked the other would still print the
                // same.
                EXPECT_EQ(p.rows[i].time.toMSecsSinceEpoch(), expected[i].toMSecsSinceEpoch())
                    << zone << " " << text.toStdString();
                EXPECT_EQ(p.rows[i].time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text) << zone;
            }
        }
    }
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

// A time reads as Qt reads the same text, over the calendar's edges (leap
// days of the century rules, the first and the last year, the epoch, days
// that do not exist, each after the day it would fall on), and writes back as
// the same text in the file.
TEST(HistoryPeriodParseTest, TimesReadAndWriteAsQtsOverTheCalendar)
{
    // Which of these are times at all is decided by Qt below and not noted here. A day rolled over
    // instead of refused, such as 2026-04-31 read as 2026-05-01, would add a row and fail the size
    // check.
    const char* const texts[] = { "2000-02-29 12:00:00", "2024-02-29 23:59:59", "1900-02-28 00:00:00",
        "1900-03-01 00:00:00", "1900-02-29 00:00:00", "2100-03-01 08:30:00", "2100-02-29 08:30:00",
        "2100-02-28 08:30:00", "2023-03-01 00:00:00", "2023-02-29 00:00:00", "2026-05-01 00:00:00",
        "2026-04-31 00:00:00", "1970-01-01 00:00:00", "1969-12-31 23:59:59", "1600-02-29 01:02:03",
        "0001-01-01 00:00:00", "9999-12-31 23:59:59", "2026-12-31 23:59:59", "2026-13-01 00:00:00",
        "2026-00-10 00:00:00", "2026-01-00 00:00:00", "0000-01-01 00:00:00", "2026-01-01 24:00:00",
        "2026-01-01 23:60:00", "2026-01-01 23:59:60" };
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QByteArray before = qgetenv("TZ");
    // St. John's has an offset that is not a whole number of hours, so an offset rounded to hours
    // would show there.
    for (const char* zone : { "UTC", "Asia/Shanghai", "America/St_Johns" }) {
        qputenv("TZ", zone);
        tzset();
        Json values = Json::array();
        std::vector<QDateTime> expected;
        for (const char* text : texts) {
            values.push_back(Json::array({ text, 1e6, 2e6, 3e6, nullptr }));
            if (const QDateTime qt = QDateTime::fromString(QString::fromLatin1(text), pattern); qt.isValid())
                expected.push_back(qt);
        }
        // The texts stand in no order of time, so the expectation is sorted newest first like the
        // parser's rows; being stable, the sort would keep equal times in the order sent, as the
        // parser does.
        std::stable_sort(expected.begin(), expected.end(), std::greater<>());
        const auto p = parseHistoryPeriod(dc(), periodBody(dcColumns(), values));
        ASSERT_EQ(p.rows.size(), expected.size()) << zone;
        for (size_t i = 0; i < expected.size(); ++i) {
            const QByteArray text = expected[i].toString(pattern).toLatin1();
            EXPECT_EQ(p.rows[i].time.toMSecsSinceEpoch(), expected[i].toMSecsSinceEpoch())
                << zone << " " << text.constData();
            // Two times can be the same instant and still carry different offsets, and would then
            // print as different local times.
            EXPECT_EQ(p.rows[i].time.offsetFromUtc(), expected[i].offsetFromUtc())
                << zone << " " << text.constData();
            // The writer appends to what it is given, so each row starts from an empty array.
            // Years must keep four digits: year 1 is written as 0001.
            QByteArray written;
            appendHistoryTime(written, p.rows[i].time);
            EXPECT_EQ(written, text) << zone;
        }
    }
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    tzset();
}

TEST(HistoryPeriodParseTest, ScalesFindsColumnsByNameAndListsNewestFirst)
{
    // Columns in another order, rows oldest first.
    const Json columns = Json::array({ "sign", "dca_value", "time", "dcma_value", "dcv_value" });
    // Cells follow the shuffled column names, but the parsed values have the family's fixed order:
    // dcv, dcma, dca. The first two are divided by 1e6 and dca by 1e9, so 3300000.5 reads as
    // 3.3000005, 2e9 as 2.0 and 1.5e6 in the dca column as 0.0015.
    const Json values = Json::array({ Json::array({ nullptr, 1.5e6, "2026-03-01 10:00:00", 1.5e6, 12e6 }),
        Json::array({ "", 2e9, "2026-03-01 10:00:01", 150.5e6, 3300000.5 }) });
    const auto p = parseHistoryPeriod(dc(), periodBody(columns, values));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].time, at("2026-03-01 10:00:01"));
    // An empty text in the sign column still marks the row, just without a note; only null leaves
    // it unmarked. The remark is empty in both cases, so isMarked is what tells them apart.
    EXPECT_TRUE(p.rows[0].isMarked);
    EXPECT_EQ(p.rows[0].remark, QString());
    EXPECT_DOUBLE_EQ(p.rows[0].values[0], 3.3000005);
    EXPECT_DOUBLE_EQ(p.rows[0].values[2], 2.0);
    const HistoryRow& old = p.rows[1];
    EXPECT_FALSE(old.isMarked);
    EXPECT_DOUBLE_EQ(old.values[0], 12.0);
    EXPECT_DOUBLE_EQ(old.values[1], 1.5);
    EXPECT_DOUBLE_EQ(old.values[2], 0.0015);

    const auto s = parseHistoryPeriod(
        sv(), periodBody(svColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", 3300, "n" }) })));
    ASSERT_EQ(s.rows.size(), 1u);
    // Single voltage is divided by 1000, and the number may come as an integer: 3300 reads as 3.3.
    EXPECT_DOUBLE_EQ(s.rows[0].values[0], 3.3);
    EXPECT_EQ(s.rows[0].remark, "n");
}

// Simply reversing an oldest-first answer is not enough: a, b, c, d with b and c at one time must
// list as d, b, c, a, where a reversal gives d, c, b, a. In the mixed case c and e share the
// latest time and c came first, hence c, e, b, a.
TEST(HistoryPeriodParseTest, ListsNewestFirstWithRowsOfOneTimeInTheOrderTheyCame)
{
    // Single-voltage rows: time, value, sign; the remark tells the rows apart.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> rows; // time, remark
        const char* expected; // remarks in the order listed
    } cases[] = {
        { "newest first", { { "10:00:03", "d" }, { "10:00:02", "c" }, { "10:00:01", "b" } }, "dcb" },
        { "oldest first", { { "10:00:01", "a" }, { "10:00:02", "b" }, { "10:00:03", "c" } }, "cba" },
        { "oldest first with a tie",
            { { "10:00:01", "a" }, { "10:00:02", "b" }, { "10:00:02", "c" }, { "10:00:03", "d" } }, "dbca" },
        { "newest first with a tie", { { "10:00:03", "d" }, { "10:00:02", "b" }, { "10:00:02", "c" } },
            "dbc" },
        { "mixed", { { "10:00:02", "b" }, { "10:00:03", "c" }, { "10:00:01", "a" }, { "10:00:03", "e" } },
            "ceba" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Json values = Json::array();
        for (const auto& [time, remark] : k.rows)
            values.push_back(Json::array({ std::string("2026-03-01 ") + time, 3300, remark }));
        const auto p = parseHistoryPeriod(sv(), periodBody(svColumns(), values));
        ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
        QString order;
        for (const HistoryRow& r : p.rows)
            order += r.remark;
        EXPECT_EQ(order, QString::fromLatin1(k.expected));
    }
}

TEST(HistoryPeriodParseTest, SkipsNullCellsShortRowsAndBadTimes)
{
    // Each of these defects costs its own row and nothing else: the answer still counts as read,
    // and the one good row is kept.
    const Json values = Json::array({
        Json::array({ "2026-03-01 10:00:00", 1e6, 1e6, 1e9, nullptr }), // kept
        Json::array({ nullptr, 1e6, 1e6, 1e9, nullptr }), // null time
        Json::array({ "2026-03-01 10:00:02", 1e6, nullptr, 1e9, nullptr }), // null value
        Json::array({ "2026-03-01 10:00:03", 1e6, 1e6, 1e9 }), // too short
        Json::array({ "2026-13-01 10:00:04", 1e6, 1e6, 1e9, nullptr }), // no such month
        Json::array({ "01.03.2026 10:00", 1e6, 1e6, 1e9, nullptr }), // another pattern
        "not a row",
    });
    const auto p = parseHistoryPeriod(dc(), periodBody(dcColumns(), values));
    ASSERT_EQ(p.kind, Kind::Rows);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].time, at("2026-03-01 10:00:00"));

    // Every row skipped: still a successful reading, of no rows.
    const auto none = parseHistoryPeriod(sv(),
        periodBody(svColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", nullptr, nullptr }) })));
    // An answer whose rows are all skipped differs from one with an empty values list, which the
    // next test expects as NoData.
    EXPECT_EQ(none.kind, Kind::Rows);
    EXPECT_TRUE(none.rows.empty());
}

// Three outcomes are kept apart here. Absent or empty tables are NoData. A cell of the wrong type
// fails the whole answer, unlike a null or an impossible date, which skips a row: a time of 17
// fails, "2026-13-01" is skipped. A missing sign column is NoData for single voltage but a failure
// for DC.
TEST(HistoryPeriodParseTest, MissingTablesAndColumnsFollowTheFamilyRule)
{
    struct Case {
        const char* what;
        const HistoryFamily* family;
        Json body;
        Kind kind;
    };
    // Four cells, as many as the DC columns without sign, so that case turns on the missing column
    // and not on a row that is too short.
    const Json row = Json::array({ "2026-03-01 10:00:00", 1, 2, 3 });
    const std::vector<Case> cases {
        { "no data", &dc(), { { "code", 0 } }, Kind::NoData },
        { "empty data", &dc(), { { "code", 0 }, { "data", Json::array() } }, Kind::NoData },
        { "no Series", &sv(), { { "code", 0 }, { "data", Json::array({ Json::object() }) } }, Kind::NoData },
        { "no values", &sv(), periodBody(svColumns(), Json::array()), Kind::NoData },
        { "single voltage without sign", &sv(),
            periodBody(Json::array({ "time", "voltage" }),
                Json::array({ Json::array({ "2026-03-01 10:00:00", 1 }) })),
            Kind::NoData },
        { "DC without sign", &dc(),
            periodBody(Json::array({ "time", "dcv_value", "dcma_value", "dca_value" }), { row }),
            Kind::Failed },
        { "value not a number", &sv(),
            periodBody(svColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", "3300", nullptr }) })),
            Kind::Failed },
        { "sign neither text nor null", &sv(),
            periodBody(svColumns(), Json::array({ Json::array({ "2026-03-01 10:00:00", 3300, 1 }) })),
            Kind::Failed },
        { "time not a text", &sv(),
            periodBody(svColumns(), Json::array({ Json::array({ 17, 3300, nullptr }) })), Kind::Failed },
        { "columns not a list", &sv(), periodBody("time", Json::array({ row })), Kind::Failed },
    };
    for (const Case& c : cases) {
        const auto p = parseHistoryPeriod(*c.family, c.body);
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_TRUE(p.rows.empty()) << c.what;
        // Only a failure has to bring an error text; for NoData the text is left unchecked.
        if (c.kind == Kind::Failed) {
            EXPECT_FALSE(p.error.isEmpty()) << c.what;
        }
    }
}

TEST(HistoryInfoParseTest, TextFormsAndDailyStats)
{
    // The counts show the rules: 12.7 is cut to 12, and the text "12" counts as 0 but keeps its
    // day. Entries with an empty or missing date, a missing or null count, or that are no object
    // are dropped. The days sent out of order come back oldest first.
    const Json data = Json::parse(R"({"term": 6, "total": 6.0, "period": "a ~ b", "daily_stats": [
        {"stat_date": "2026-03-02", "record_count": 12.7},
        {"stat_date": "2026-03-01", "record_count": "12"},
        {"stat_date": "", "record_count": 4},
        {"record_count": 4},
        {"stat_date": "2026-03-03"},
        {"stat_date": "2026-03-04", "record_count": null},
        7,
        {"stat_date": "2026-02-28", "record_count": 999}]})");
    const HistoryInfo info = parseHistoryInfo(data);
    EXPECT_EQ(info.storageTerm, "6");
    // Numbers become text in the form they were sent, so 6.0 keeps its decimal while the integer 6
    // has none.
    EXPECT_EQ(info.totalRecords, "6.0");
    EXPECT_EQ(info.storedPeriod, "a ~ b");
    const std::vector<DailyStat> expected { { "2026-02-28", 999 }, { "2026-03-01", 0 },
        { "2026-03-02", 12 } };
    EXPECT_EQ(info.dailyStats, expected);

    EXPECT_EQ(parseHistoryInfo(Json::object()).storageTerm, "");
    // A missing field is just an empty text, but data that is no object throws, so a caller has to
    // be ready to catch.
    EXPECT_THROW(parseHistoryInfo(Json("x")), std::exception);
}

TEST(HistoryStatisticsTest, FiguresAndTimesOfOneSeries)
{
    // Each row gets a single value, so 0 is the only series index to ask for. The points are taken
    // in the order given and must be listed newest first, as the parser delivers them.
    const auto rowsOf = [](std::initializer_list<std::pair<const char*, double>> points) {
        std::vector<HistoryRow> rows;
        for (const auto& [time, v] : points) {
            HistoryRow r;
            r.time = at(time);
            r.values = { v };
            rows.push_back(r);
        }
        return rows;
    };
    // Newest first: 5, 7, 5 oldest to newest.
    const HistoryStats s = computeHistoryStats(
        rowsOf({ { "2026-03-01 10:00:02", 5 }, { "2026-03-01 10:00:01", 7 }, { "2026-03-01 10:00:00", 5 } }),
        0);
    EXPECT_EQ(s.count, "3");
    // (5 + 7 + 5) / 3 = 5.667.
    EXPECT_EQ(s.average, "5.667");
    EXPECT_EQ(s.min, "5.000");
    // The minimum 5 occurs at :00 and at :02; on a tie the newest time is reported.
    EXPECT_EQ(s.minTime, "2026-03-01 10:00:02");
    EXPECT_EQ(s.max, "7.000");
    EXPECT_EQ(s.maxTime, "2026-03-01 10:00:01");

    const HistoryStats one = computeHistoryStats(rowsOf({ { "2026-03-01 09:00:00", 3.3 } }), 0);
    EXPECT_EQ(
        one, (HistoryStats { "1", "3.300", "3.300", "2026-03-01 09:00:00", "3.300", "2026-03-01 09:00:00" }));
    // Decimals shrink as the size grows, the sign aside: three for 0.0016, giving 0.002, two for
    // -12.5, giving -12.50, and one for 150.26, giving 150.3.
    EXPECT_EQ(computeHistoryStats(rowsOf({ { "2026-03-01 09:00:00", 0.0016 } }), 0).max, "0.002");
    EXPECT_EQ(computeHistoryStats(rowsOf({ { "2026-03-01 09:00:00", 150.26 } }), 0).max, "150.3");
    EXPECT_EQ(computeHistoryStats(rowsOf({ { "2026-03-01 09:00:00", -12.5 } }), 0).min, "-12.50");
    // No rows give the default figures, not an error or a division by zero; the times then show
    // the all-zero text checked below.
    EXPECT_EQ(computeHistoryStats({}, 0), HistoryStats {});
    EXPECT_EQ(HistoryStats {}.maxTime, "0000-00-00 00:00:00");
}

namespace
{

// Rows that exercise every cell rule: numbers at the decimal steps, marks with
// and without notes, notes holding a separator, a quote, a line feed or a lone
// carriage return.
Json csvFixtureValues(bool dcFamily)
{
    // Scales up by the factors the parser divides by, so the figures below are the ones that reach
    // the CSV. Single voltage takes only v and the sign, and ignores ma and a.
    const auto row = [dcFamily](const char* time, double v, double ma, double a, Json sign) {
        return dcFamily ? Json::array({ time, v * 1e6, ma * 1e6, a * 1e9, sign })
                        : Json::array({ time, v * 1000, sign });
    };
    // The rows are deliberately not in order of time, so the file also depends on the parser's
    // sorting. 9.9996 and 99.996 lie just under a power of ten: at three decimals the first rounds
    // up to 10.000.
    return Json::array({
        row("2026-03-01 10:00:02", 9.9996, 99.996, 0.1, "a,b"),
        row("2026-03-01 10:00:01", 12, 2.5, 0.1, "say \"hi\""),
        row("2026-03-01 10:00:00", -3.2, 1234.56, 0, nullptr),
        row("2026-03-01 10:00:03", 100, 10, 1.5, ""),
        row("2026-03-01 10:00:04", 0, 0, 0, "line1\nline2"),
        row("2026-03-01 10:00:05", 1, 1, 1, "cr\ronly"),
    });
}

// The folder comes from an environment variable. If the file cannot be opened, the returned
// message takes the place of its content, so the comparison fails and names the file in its
// output.
QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

}

TEST(HistoryCsvTest, GoldenFilesOfBothFamiliesInTwoLanguages)
{
    // The device name holds a comma, so written without quotes it would split into two cells.
    const DeviceModel device(
        QStringLiteral("D4A1000001"), QStringLiteral("Bench, left"), QStringLiteral("D4"));
    struct Case {
        const HistoryFamily* family;
        const char* locale;
        QString golden;
    };
    const std::vector<Case> cases {
        { &dc(), "en_US", QStringLiteral("dc_en_US.csv") },
        { &dc(), "zh_CN", QStringLiteral("dc_zh_CN.csv") },
        { &sv(), "en_US", QStringLiteral("single_voltage_en_US.csv") },
        { &sv(), "zh_CN", QStringLiteral("single_voltage_zh_CN.csv") },
    };
    for (const Case& c : cases) {
        // The CSV builder is given no locale, so the language has to be set before each build.
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        const Json columns = c.family == &dc() ? dcColumns() : svColumns();
        const auto parsed
            = parseHistoryPeriod(*c.family, periodBody(columns, csvFixtureValues(c.family == &dc())));
        ASSERT_EQ(parsed.rows.size(), 6u);
        const QByteArray text = buildHistoryCsv(*c.family, parsed.rows, device);
        EXPECT_EQ(text.toStdString(), goldenFile(c.golden).toStdString()) << c.golden.toStdString();
        // The UTF-8 byte order mark has to stand at the start and nowhere else; mid(3) steps over
        // its three bytes.
        EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"));
        EXPECT_FALSE(text.mid(3).contains("\xEF\xBB\xBF"));
    }
    AppTranslations::setLocale(std::nullopt);
}

// Cells past those the columns name are dropped unread, in every form of
// row; what is read is the same as without them.
TEST(HistoryPeriodParseTest, CellsPastTheColumnsAreLeftUnread)
{
    // Builds the raw answer text, since the reader under test takes text and not parsed JSON.
    // Surplus cells cycle through a list, an object and a number, so skipping has to cope with
    // nested brackets and commas. The row index is the last digit of the seconds, which allows at
    // most ten rows.
    const auto answer = [](int extra) {
        std::string rows;
        for (int i = 0; i < 3; ++i) {
            std::string tail;
            for (int k = 0; k < extra; ++k)
                tail += k % 3 == 0 ? ",[1,2]" : k % 3 == 1 ? ",{\"a\":1}" : ",7";
            rows += std::string(i ? "," : "") + "[\"2026-03-01 10:00:0" + std::to_string(i)
                + "\",12000000,150000,1500,\"note\"" + tail + "]";
        }
        return R"({"code":0,"data":[{"Series":[{"columns":["time","dcv_value","dcma_value","dca_value","sign"],)"
               R"("values":[)"
            + rows + "]}]}]}";
    };
    HistoryPeriodRead plain, hostile;
    readHistoryPeriodAnswer(dcCollectHistoryFamily(), answer(0), plain);
    readHistoryPeriodAnswer(dcCollectHistoryFamily(), answer(1000), hostile);
    ASSERT_EQ(plain.parse.kind, HistoryPeriodParse::Kind::Rows);
    ASSERT_EQ(hostile.parse.kind, HistoryPeriodParse::Kind::Rows);
    ASSERT_EQ(hostile.parse.rows.size(), 3u);
    // A nested cell counts once whatever it holds: [1,2] is one skipped cell, so three rows of
    // 1000 extras make 3000.
    EXPECT_EQ(hostile.skippedCells, 3 * 1000);
    EXPECT_EQ(plain.skippedCells, 0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hostile.parse.rows[i].time, plain.parse.rows[i].time);
        EXPECT_EQ(hostile.parse.rows[i].values, plain.parse.rows[i].values);
        EXPECT_EQ(hostile.parse.rows[i].remark, "note");
    }
    // The statistics are filled by the same read, so they too must not be touched by the surplus
    // cells.
    EXPECT_EQ(hostile.stats, plain.stats);
}

} // namespace history_parse_test
