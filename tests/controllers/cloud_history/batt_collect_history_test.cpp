// The battery-pack history family (D8): its column forms and fallbacks, the
// temperatures' none values, the cells as a group with a present mask, the
// statistics and the cell extremes, the CSV; then queries, the visible cells
// kept per device and a deletion against the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/history_cell_group.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "services/storage_service.h"
#include "support/history_env.h"
#include "translations/app_translations.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace batt_collect_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using testsupport::waitUntil;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& d8()
{
    return battCollectHistoryFamily();
}

enum { V, I, T1, T2, CELL1 };
constexpr quint32 kAll = 0xFFFFFFFFu;

// The usual columns: time, zdy, dianliu, wendu1, wendu2, djdy1..32, sign.
Json usualColumns()
{
    Json c = Json::array({ "time", "zdy", "dianliu", "wendu1", "wendu2" });
    for (int i = 1; i <= 32; ++i)
        c.push_back("djdy" + std::to_string(i));
    c.push_back("sign");
    return c;
}

// A row for the usual columns: cells 3300 + i mV unless given.
Json usualRow(Json time, Json v, Json i, Json t1, Json t2, Json sign = nullptr, Json cells = nullptr)
{
    Json row = Json::array({ time, v, i, t1, t2 });
    for (int n = 0; n < 32; ++n)
        row.push_back(cells.is_array() ? cells[size_t(n)] : Json(3300 + n));
    row.push_back(sign);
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

// Pack voltage and current by hundredths, temperatures by tenths, cells by
// thousandths; a temperature is kept outside the sensor's range; null and
// 65535 are no temperature, 0 is 0.0 ℃; an empty mark marks.
TEST(BattHistoryParse, ScalesAndTemperatures)
{
    const Json values = Json::array({
        usualRow("2026-03-01 10:00:03", 5120, -125, 253, 0, ""),
        usualRow("2026-03-01 10:00:02", 5121, 300, 65535, nullptr),
        usualRow("2026-03-01 10:00:01", 5122, 0, 5001, -1500, "a,b"),
    });
    const auto p = parseHistoryPeriod(d8(), periodBody(usualColumns(), values));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    ASSERT_EQ(p.rows.size(), 3u);
    const HistoryRow& r = p.rows[0];
    ASSERT_EQ(r.values.size(), 36);
    EXPECT_DOUBLE_EQ(r.values[V], 51.2);
    EXPECT_DOUBLE_EQ(r.values[I], -1.25);
    EXPECT_DOUBLE_EQ(r.values[T1], 25.3);
    EXPECT_DOUBLE_EQ(r.values[T2], 0.0);
    EXPECT_DOUBLE_EQ(r.values[CELL1], 3.3);
    EXPECT_DOUBLE_EQ(r.values[CELL1 + 31], 3.331);
    EXPECT_EQ(r.presentChannels, kAll);
    EXPECT_TRUE(r.isMarked);
    EXPECT_TRUE(std::isnan(p.rows[1].values[T1]));
    EXPECT_TRUE(std::isnan(p.rows[1].values[T2]));
    EXPECT_FALSE(p.rows[1].isMarked);
    EXPECT_DOUBLE_EQ(p.rows[2].values[T1], 500.1);
    EXPECT_DOUBLE_EQ(p.rows[2].values[T2], -150.0);
    EXPECT_EQ(p.rows[2].remark, "a,b");
}

// The forms the service has used for the columns, and what each gives.
TEST(BattHistoryParse, ColumnForms)
{
    struct Case {
        const char* what;
        Json columns;
        Json row;
        Kind kind;
        double voltage; // of the one row, when read
        double cell1;
        double cell32;
        quint32 present;
    };
    const auto cellsList = [](int n) {
        Json l = Json::array();
        for (int i = 0; i < n; ++i)
            l.push_back(3200 + i);
        return l;
    };
    Json split = Json::array({ "time", "zdy", "dianliu" });
    for (int i = 1; i <= 16; ++i)
        split.push_back("djdy" + std::to_string(i));
    for (int i = 17; i <= 32; ++i)
        split.push_back("djdy_" + std::to_string(i));
    Json splitRow = Json::array({ "2026-03-01 10:00:00", 5000, 100 });
    for (int i = 0; i < 32; ++i)
        splitRow.push_back(3100 + i);
    Json half = Json::array({ "time", "zdy", "dianliu" });
    Json halfRow = Json::array({ "2026-03-01 10:00:00", 5000, 100 });
    for (int i = 1; i <= 16; ++i) {
        half.push_back("djdy" + std::to_string(i));
        halfRow.push_back(3300);
    }
    Json absentCells = splitRow;
    absentCells[3] = nullptr;
    const char* t = "2026-03-01 10:00:00";
    const std::vector<Case> cases {
        { "total_voltage without zdy", Json::array({ "time", "total_voltage", "current", "sign" }),
            Json::array({ t, 4990, 10, nullptr }), Kind::Rows, 49.9, 0, 0, 0 },
        { "zdy over total_voltage", Json::array({ "time", "total_voltage", "zdy", "dianliu" }),
            Json::array({ t, 4990, 5010, 10 }), Kind::Rows, 50.1, 0, 0, 0 },
        { "no current", Json::array({ "time", "zdy", "wendu1", "sign" }),
            Json::array({ t, 4990, 10, nullptr }), Kind::NoData, 0, 0, 0, 0 },
        { "djdy1-16 and djdy_17-32", split, splitRow, Kind::Rows, 50, 3.1, 3.131, kAll },
        { "an absent cell", split, absentCells, Kind::Rows, 50, 0, 3.131, kAll & ~1u },
        { "djdy1-16 alone", half, halfRow, Kind::Rows, 50, 0, 0, 0 },
        { "a list of 32", Json::array({ "time", "zdy", "dianliu", "djdy" }),
            Json::array({ t, 5000, 10, cellsList(32) }), Kind::Rows, 50, 3.2, 3.231, kAll },
        { "a list of 31", Json::array({ "time", "zdy", "dianliu", "djdy" }),
            Json::array({ t, 5000, 10, cellsList(31) }), Kind::Rows, 50, 0, 0, 0 },
        { "a list of 40", Json::array({ "time", "zdy", "dianliu", "djdy" }),
            Json::array({ t, 5000, 10, cellsList(40) }), Kind::Rows, 50, 3.2, 3.231, kAll },
        { "a temperature past the row's end", Json::array({ "time", "zdy", "dianliu", "wendu1" }),
            Json::array({ t, 5000, 10 }), Kind::Failed, 0, 0, 0, 0 },
        { "the cell list past the row's end", Json::array({ "time", "zdy", "dianliu", "djdy" }),
            Json::array({ t, 5000, 10 }), Kind::Failed, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const auto p = parseHistoryPeriod(d8(), periodBody(c.columns, Json::array({ c.row })));
        EXPECT_EQ(p.kind, c.kind) << c.what << ": " << p.error.toStdString();
        if (c.kind != Kind::Rows || p.kind != Kind::Rows)
            continue;
        ASSERT_EQ(p.rows.size(), 1u) << c.what;
        const HistoryRow& r = p.rows[0];
        EXPECT_DOUBLE_EQ(r.values[V], c.voltage) << c.what;
        EXPECT_DOUBLE_EQ(r.values[CELL1], c.cell1) << c.what;
        EXPECT_DOUBLE_EQ(r.values[CELL1 + 31], c.cell32) << c.what;
        EXPECT_EQ(r.presentChannels, c.present) << c.what;
        EXPECT_FALSE(r.isMarked) << c.what;
        EXPECT_TRUE(std::isnan(r.values[T1])) << c.what;
    }
}

// Rows without a time, a voltage or a current are left out; a row need not
// reach the temperatures' or cells' columns to be counted as too short.
TEST(BattHistoryParse, RowsLeftOut)
{
    const Json values = Json::array({
        usualRow("2026-03-01 10:00:03", nullptr, 1, 1, 1),
        usualRow("2026-03-01 10:00:02", 5000, nullptr, 1, 1),
        usualRow(nullptr, 5000, 1, 1, 1),
        usualRow("2026-03-01 10:00", 5000, 1, 1, 1),
        usualRow("2026-03-01 10:00:00", 5000, 1, 1, 1),
        Json::array({ "2026-03-01 10:00:00", 5000 }),
    });
    const auto p = parseHistoryPeriod(d8(), periodBody(usualColumns(), values));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    EXPECT_EQ(p.rows.size(), 1u);
}

// Voltage and current with 3 decimals, temperatures with 1; the newest of
// equal extremes; a temperature never read keeps the empty texts.
TEST(BattHistoryStatistics, FiguresByQuantity)
{
    const Json values = Json::array({
        usualRow("2026-03-01 10:00:02", 5000, -125, 253, nullptr),
        usualRow("2026-03-01 10:00:01", 5000, 300, 251, 65535),
        usualRow("2026-03-01 10:00:00", 5101, 0, 248, nullptr),
    });
    const auto p = parseHistoryPeriod(d8(), periodBody(usualColumns(), values));
    ASSERT_EQ(p.rows.size(), 3u) << p.error.toStdString();
    const auto stats = historyStatisticsOf(d8(), p.rows);
    ASSERT_EQ(stats.size(), 4u);
    EXPECT_EQ(stats[V].min, "50.000");
    EXPECT_EQ(stats[V].minTime, "2026-03-01 10:00:02");
    EXPECT_EQ(stats[V].max, "51.010");
    EXPECT_EQ(stats[V].average, "50.337");
    EXPECT_EQ(stats[I].min, "-1.250");
    EXPECT_EQ(stats[I].max, "3.000");
    EXPECT_EQ(stats[T1].average, "25.1");
    EXPECT_EQ(stats[T1].min, "24.8");
    EXPECT_EQ(stats[T2], HistoryStats {});
}

// The lowest and highest visible cell: newest row first, then the lowest
// cell; absent cells take no part; nothing visible gives the empty texts.
TEST(BattHistoryStatistics, CellExtremes)
{
    Json allEqual = Json::array();
    Json cell5 = Json::array();
    for (int i = 0; i < 32; ++i) {
        allEqual.push_back(3300);
        cell5.push_back(i == 4 ? Json(3301) : Json(3100));
    }
    Json older = cell5;
    older[4] = 3299;
    Json withAbsent = allEqual;
    withAbsent[0] = nullptr;
    withAbsent[1] = 3400;
    const auto rowsOf = [](const Json& values) {
        return parseHistoryPeriod(battCollectHistoryFamily(), periodBody(usualColumns(), values)).rows;
    };
    struct Case {
        const char* what;
        Json values;
        quint32 visible;
        HistoryChannelExtremes expected;
    };
    const char* t2 = "2026-03-01 10:00:02";
    const char* t1 = "2026-03-01 10:00:01";
    const std::vector<Case> cases {
        { "cell 5 only",
            Json::array(
                { usualRow(t2, 1, 1, 1, 1, nullptr, cell5), usualRow(t1, 1, 1, 1, 1, nullptr, older) }),
            1u << 4, { "3.299", t1, "05", "3.301", t2, "05" } },
        { "ties: newest row, lowest cell",
            Json::array(
                { usualRow(t2, 1, 1, 1, 1, nullptr, allEqual), usualRow(t1, 1, 1, 1, 1, nullptr, allEqual) }),
            kAll, { "3.300", t2, "01", "3.300", t2, "01" } },
        { "an absent cell is skipped, not 0.000",
            Json::array({ usualRow(t2, 1, 1, 1, 1, nullptr, withAbsent) }), kAll,
            { "3.300", t2, "03", "3.400", t2, "02" } },
        { "every cell hidden", Json::array({ usualRow(t2, 1, 1, 1, 1, nullptr, allEqual) }), 0, {} },
        { "no rows", Json::array(), kAll, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeHistoryChannelExtremes(rowsOf(c.values), 4, 32, c.visible, 3), c.expected) << c.what;
}

// The file of 41 columns in two languages: oldest first, 3 decimals,
// "disconnected" for no temperature and past 500.0, user texts quoted.
TEST(BattHistoryCsv, GoldenFilesInTwoLanguages)
{
    Json someAbsent = Json::array();
    for (int i = 0; i < 32; ++i)
        someAbsent.push_back(i == 2 ? Json(nullptr) : Json(3281 + i));
    const Json values = Json::array({
        usualRow("2026-03-01 10:00:03", 5120, -125, 5000, 5001, "a,b", someAbsent),
        usualRow("2026-03-01 10:00:02", 5121, 300, 65535, nullptr, "say \"hi\""),
        usualRow("2026-03-01 10:00:01", 5122, 0, -1000, -1001, ""),
    });
    const auto parsed = parseHistoryPeriod(d8(), periodBody(usualColumns(), values));
    ASSERT_EQ(parsed.rows.size(), 3u) << parsed.error.toStdString();
    const DeviceModel device(
        QStringLiteral("D8B1000001"), QStringLiteral("Pack, \"A\""), QStringLiteral("D8"));
    for (const char* locale : { "en_US", "zh_CN" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        const QByteArray text = buildHistoryCsv(d8(), parsed.rows, device);
        const QString golden = QStringLiteral("batt_collect_%1.csv").arg(QString::fromLatin1(locale));
        EXPECT_EQ(text.toStdString(), goldenFile(golden).toStdString()) << golden.toStdString();
        const QByteArray header = text.mid(3, text.indexOf('\n') - 3);
        EXPECT_EQ(header.count(',') + 1, 41) << locale;
    }
    AppTranslations::setLocale(std::nullopt);
}

namespace
{

class BattQuery : public family_history_query_fixture::FamilyHistoryQueryTest<BattCollectCloudDataController>
{
protected:
    const QString kId = QStringLiteral("D8B1000001");

    void storeVisibleText(const QString& text)
    {
        StorageService& storage = StorageService::instance();
        runTask(storage.saveDeviceSettings(
            kId, storage.getDeviceSettingsOrDefault(kId).copyWith({ .battVisibleCellIndices = text })));
    }
};

}

// The stand-in's pack: near 51.2 V, the current both ways, runs of missing
// temperatures, cells of 3.2 to 3.4 V; the extremes follow the query.
TEST_F(BattQuery, ReadingsOfThePack)
{
    env.setRecords(kId, 400, 60, kEnd);
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-400 * 60));
    c.setEndTime(kEnd);
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 400u) << env.toasts.texts().join(" | ").toStdString();
    bool charging = false, discharging = false;
    int noTemperature = 0;
    for (const HistoryRow& r : c.dataList()) {
        EXPECT_NEAR(r.values[V], 51.2, 2);
        charging = charging || r.values[I] > 0;
        discharging = discharging || r.values[I] < 0;
        noTemperature += std::isnan(r.values[T1]) ? 1 : 0;
        EXPECT_EQ(r.presentChannels, kAll);
        for (int i = 0; i < 32; ++i) {
            EXPECT_GE(r.values[CELL1 + i], 3.2);
            EXPECT_LE(r.values[CELL1 + i], 3.4);
        }
    }
    EXPECT_TRUE(charging && discharging);
    // Ten of 65535 and ten of null in each 240 records.
    EXPECT_EQ(noTemperature, 30);
    EXPECT_EQ(c.points(T1).size(), 370);
    EXPECT_NE(c.cellExtremes().minTime, HistoryStats::kNoTime);
    EXPECT_EQ(c.cellExtremes().min.size(), 5); // "3.2xx"
    EXPECT_EQ(c.cellExtremes().maxChannel.size(), 2);
}

// The cell extremes come with the rows they belong to: read beside the
// statistics, they are current at the commit's first notice, and the same as
// the visible cells computed afresh.
TEST_F(BattQuery, CellExtremesComeWithTheCommit)
{
    env.setRecords(kId, 400, 60, kEnd);
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-400 * 60));
    c.setEndTime(kEnd);
    HistoryChannelExtremes atCommit;
    QObject::connect(
        &c, &CloudHistoryController::dataVersionChanged, &c, [&] { atCommit = c.cellExtremes(); });
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 400u);
    EXPECT_NE(atCommit.minTime, HistoryStats::kNoTime);
    EXPECT_EQ(atCommit.min, c.cellExtremes().min);
    EXPECT_EQ(atCommit.maxChannel, c.cellExtremes().maxChannel);
    const HistoryChannelExtremes whole = c.cellExtremes();
    c.setVisibleCellMask(0xFFFFFFFFu);
    EXPECT_EQ(c.cellExtremes().min, whole.min);
    EXPECT_EQ(c.cellExtremes().maxTime, whole.maxTime);
}

// The stored text: its first 32 characters, all visible when shorter.
TEST_F(BattQuery, StoredVisibleCells)
{
    QString alternating;
    for (int i = 0; i < 32; ++i)
        alternating += i % 2 ? QLatin1Char('0') : QLatin1Char('1');
    struct Case {
        QString text;
        quint32 visible;
    };
    const std::vector<Case> cases {
        { alternating, 0x55555555u },
        { alternating.left(31), kAll },
        { alternating + QStringLiteral("00000000"), 0x55555555u },
        { QString(40, QLatin1Char('0')), 0 },
    };
    for (const Case& c : cases) {
        storeVisibleText(c.text);
        BattCollectCloudDataController controller(env.device(kId));
        EXPECT_EQ(controller.visibleCells(), c.visible) << c.text.toStdString();
    }
}

// A change of the visible cells recomputes only the cell extremes and is
// stored in that field alone; a new controller of the device finds it.
TEST_F(BattQuery, VisibleCellsKeptPerDevice)
{
    env.setRecords(kId, 30, 60, kEnd);
    auto c = std::make_unique<BattCollectCloudDataController>(env.device(kId));
    c->setStartTime(kEnd.addSecs(-3600));
    c->setEndTime(kEnd);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 30u);
    const HistoryStats voltage = c->statistics(V);
    QList<bool> ten(10, false);
    QSignalSpy stored(c.get(), &BattCollectCloudDataController::visibleCellsStored);
    c->setVisibleCells(ten);
    EXPECT_EQ(c->visibleCells(), kAll & ~0x3FFu);
    EXPECT_GT(c->cellExtremes().minChannel.toInt(), 10);
    EXPECT_GT(c->cellExtremes().maxChannel.toInt(), 10);
    EXPECT_EQ(c->statistics(V), voltage);
    c->setVisibleCells(QList<bool>(32, false));
    EXPECT_EQ(c->cellExtremes(), HistoryChannelExtremes {});
    while (stored.size() < 2)
        ASSERT_TRUE(stored.wait(5000));
    const auto settings = StorageService::instance().getDeviceSettings(kId);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->battVisibleCellIndices.value_or(QString()), QString(32, QLatin1Char('0')));
    // The last range stored by the query stays beside it.
    EXPECT_TRUE(settings->lastQueryStartTime.has_value());
    c.reset();
    BattCollectCloudDataController reopened(env.device(kId));
    EXPECT_EQ(reopened.visibleCells(), 0u);
}

// A deletion empties the rows, and the cell extremes with them.
TEST_F(BattQuery, DeletionEmptiesTheCellExtremes)
{
    env.setRecords(kId, 30, 60, kEnd);
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-3600));
    c.setEndTime(kEnd);
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 30u);
    ASSERT_NE(c.cellExtremes(), HistoryChannelExtremes {});
    runTask(c.deleteCloudData());
    EXPECT_TRUE(c.dataList().empty()) << env.toasts.texts().join(" | ").toStdString();
    EXPECT_EQ(c.cellExtremes(), HistoryChannelExtremes {});
}

// A later answer with the same first and last times but other cells: the
// extremes follow it.
TEST_F(BattQuery, SameEndsRequeryFollowsTheAnswer)
{
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-3600));
    c.setEndTime(kEnd);
    Json low = Json::array(), high = Json::array();
    for (int i = 0; i < 32; ++i) {
        low.push_back(3200);
        high.push_back(3400);
    }
    for (const Json& cells : { low, high }) {
        env.replyOnce("/v2/history/period",
            periodBody(usualColumns(),
                Json::array({ usualRow("2026-03-02 11:59:00", 5120, 1, 250, 250, nullptr, cells),
                    usualRow("2026-03-02 11:00:00", 5120, 1, 250, 250, nullptr, cells) })));
        runTask(c.getCloudData());
        ASSERT_EQ(c.dataList().size(), 2u) << env.toasts.texts().join(" | ").toStdString();
        EXPECT_EQ(c.cellExtremes().max, cells[0] == 3200 ? "3.200" : "3.400");
    }
}

// Labels, the 31 colours and the tooltip's cap of 16 rows in one column.
TEST(BattCellChart, LabelsColoursAndTooltip)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(historyCellLabel(0), QString::fromUtf8("01串"));
    EXPECT_EQ(historyCellLabel(31), QString::fromUtf8("32串"));
    struct Colour {
        int cell;
        quint32 rgba;
    };
    for (const Colour& k : { Colour { 0, 0xFF2196F3u }, Colour { 1, 0xFFF44336u }, Colour { 30, 0xFFFF9800u },
             Colour { 31, 0xFF2196F3u }, Colour { 62, 0xFF2196F3u } })
        EXPECT_EQ(historyCellRgba(k.cell), k.rgba) << k.cell;

    const QDateTime t(QDate(2026, 3, 2), QTime(8, 30, 15));
    const auto cells = [](int n) {
        QList<std::pair<int, double>> out;
        for (int i = 0; i < n; ++i)
            out.append({ i, 3.2 + i / 1000.0 });
        return out;
    };
    struct Case {
        int cells;
        bool multiDay;
        int lines; // the time line and the rows
        QString first;
        QString second;
    };
    for (const Case& k : {
             Case { 1, false, 2, "Time: 08:30:15", QString::fromUtf8("01串: 3.200V") },
             Case { 16, false, 17, "Time: 08:30:15", QString::fromUtf8("01串: 3.200V") },
             // Past 16 the rows go into two columns: 17 → 9 lines of two.
             Case { 17, true, 10, "Time: 03-02 08:30:15", QString::fromUtf8("01串: 3.200V    10串: 3.209V") },
             Case { 32, false, 17, "Time: 08:30:15", QString::fromUtf8("01串: 3.200V    17串: 3.216V") },
         }) {
        const QStringList lines = historyCellTooltip(t, cells(k.cells), k.multiDay).split('\n');
        EXPECT_EQ(lines.size(), k.lines) << k.cells;
        EXPECT_LE(lines.size(), 17) << k.cells;
        EXPECT_EQ(lines.value(0), k.first) << k.cells;
        EXPECT_EQ(lines.value(1), k.second) << k.cells;
    }
    // The phone's: the fixed "时间: " in every language, one column of at
    // most 16 rows and "..." after them when there are more.
    struct Phone {
        int cells;
        bool multiDay;
        QStringList tail; // the last two lines
        int lines;
    };
    for (const Phone& k :
        {
            Phone { 1, true, { QString::fromUtf8("时间: 03-02 08:30:15"), QString::fromUtf8("01串: 3.200V") },
                2 },
            Phone { 16, false, { QString::fromUtf8("15串: 3.214V"), QString::fromUtf8("16串: 3.215V") }, 17 },
            Phone { 17, false, { QString::fromUtf8("16串: 3.215V"), QStringLiteral("...") }, 18 },
            Phone { 32, false, { QString::fromUtf8("16串: 3.215V"), QStringLiteral("...") }, 18 },
        }) {
        const QStringList lines = historyCellPhoneTooltip(t, cells(k.cells), k.multiDay).split('\n');
        EXPECT_EQ(lines.size(), k.lines) << k.cells;
        EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8("时间: "))) << k.cells;
        EXPECT_EQ(lines.mid(lines.size() - 2), k.tail) << k.cells;
    }
    AppTranslations::setLocale(std::nullopt);
}

// The cell series of a result: one per cell asked for, oldest first, each
// point the cell's voltage; thinned to the columns; built once and kept
// until the next result, series of replaced rows dropped.
TEST_F(BattQuery, CellSeriesAreKeptUntilTheNextResult)
{
    env.setRecords(kId, 400, 60, kEnd);
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-400 * 60));
    c.setEndTime(kEnd);
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 400u);
    const QList<HistoryCellSeries> series = c.cellSeries({ 0, 5 }, 1000);
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[1].name, QString::fromUtf8("06串"));
    EXPECT_EQ(series[1].rgba, historyCellRgba(5));
    ASSERT_EQ(series[0].points.size(), 400);
    const HistoryRow& oldest = c.dataList().back();
    const HistoryRow& newest = c.dataList().front();
    EXPECT_EQ(series[0].points.first().time, oldest.time.toDateTime());
    EXPECT_EQ(series[1].points.first().value, oldest.values[CELL1 + 5]);
    EXPECT_EQ(series[0].points.last().value, newest.values[CELL1]);
    for (qsizetype i = 1; i < series[0].points.size(); ++i)
        ASSERT_LE(series[0].points[i - 1].time, series[0].points[i].time);
    EXPECT_TRUE(c.missingCellSeries({ 0, 5 }, 1000).isEmpty());
    EXPECT_EQ(c.missingCellSeries({ 0, 7 }, 1000), QList<int> { 7 });

    // Ten columns keep at most four points each, the ends among them.
    const QList<HistoryCellSeries> thin = c.cellSeries({ 0 }, 10);
    ASSERT_EQ(thin.size(), 1);
    EXPECT_LE(thin[0].points.size(), 40);
    EXPECT_EQ(thin[0].points.first().time, oldest.time.toDateTime());
    EXPECT_EQ(thin[0].points.last().time, newest.time.toDateTime());

    const auto before = c.sharedDataList();
    runTask(c.getCloudData());
    ASSERT_NE(c.sharedDataList(), before);
    EXPECT_EQ(c.missingCellSeries({ 0 }, 10), QList<int> { 0 }); // another result starts afresh
    c.addCellSeries(before, { 0 }, thin); // built from the replaced rows: dropped
    EXPECT_EQ(c.missingCellSeries({ 0 }, 10), QList<int> { 0 });
}

// The tab switch: the pause shows at once, the tab follows in the next turn,
// the pause ends 500 ms after the last tap; closing during a switch leaves
// both undone.
TEST_F(BattQuery, TheTabSwitchPausesAndClosingStopsIt)
{
    BattCollectCloudDataController c(env.device(kId));
    QSignalSpy pause(&c, &BattCollectCloudDataController::switchingChannelChanged);
    QSignalSpy tab(&c, &CloudHistoryController::selectedChannelChanged);
    c.switchTab(1);
    EXPECT_TRUE(c.isSwitchingChannel());
    EXPECT_EQ(c.selectedChannel(), 0);
    ASSERT_TRUE(tab.wait(2000));
    EXPECT_EQ(c.selectedChannel(), 1);
    EXPECT_TRUE(c.isSwitchingChannel());
    QElapsedTimer since;
    since.start();
    c.switchTab(2); // a new tap: the pause starts again
    ASSERT_TRUE(waitUntil([&] { return !c.isSwitchingChannel(); }, std::chrono::seconds(3)));
    EXPECT_GE(since.elapsed(), 450); // the whole pause after the last tap (a coarse timer's slack)
    EXPECT_EQ(c.selectedChannel(), 2);
    EXPECT_EQ(pause.count(), 2); // on once, off once

    pause.clear();
    tab.clear();
    c.switchTab(3);
    c.onClose();
    // A marker beyond both timers' time: neither has fired by then.
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy passed(&marker, &QTimer::timeout);
    marker.start(BattCollectCloudDataController::kSwitchPauseMs + 200);
    ASSERT_TRUE(passed.wait(5000));
    EXPECT_EQ(tab.count(), 0);
    EXPECT_EQ(pause.count(), 1); // the pause shown by the tap, never ended
    EXPECT_EQ(c.selectedChannel(), 2);
}

// The statistics card's figures with their units; the cells have no average.
TEST_F(BattQuery, StatisticsFiguresCarryTheirUnits)
{
    env.setRecords(kId, 400, 60, kEnd);
    BattCollectCloudDataController c(env.device(kId));
    c.setStartTime(kEnd.addSecs(-400 * 60));
    c.setEndTime(kEnd);
    runTask(c.getCloudData());
    ASSERT_EQ(c.dataList().size(), 400u);
    const auto figures = c.statisticsFigures();
    const QStringList units { " V", " A", QString::fromUtf8(" ℃"), QString::fromUtf8(" ℃") };
    for (int row = 0; row < 4; ++row) {
        const HistoryStats s = c.statistics(row);
        EXPECT_EQ(figures[size_t(row)][0], std::make_pair(s.min + units[row], s.minTime)) << row;
        EXPECT_EQ(figures[size_t(row)][1].second, "--") << row;
        EXPECT_EQ(figures[size_t(row)][2], std::make_pair(s.max + units[row], s.maxTime)) << row;
    }
    const HistoryChannelExtremes& e = c.cellExtremes();
    EXPECT_EQ(figures[4][0].first, e.minChannel + QString::fromUtf8("串 ") + e.min + " V");
    EXPECT_EQ(figures[4][1], std::make_pair(QString("--"), QString("--")));
    EXPECT_EQ(figures[4][2].second, e.maxTime);
}

}
