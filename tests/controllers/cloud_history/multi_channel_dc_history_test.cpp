// The two-channel DC history family: the columns and their scales, the sign,
// a missing column, the statistics of each tab with both channels, the CSV,
// the four-counter energy answer; then queries of the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_energy.h"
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

#include <gtest/gtest.h>

namespace multi_channel_dc_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& d7()
{
    return multiChannelDCHistoryFamily();
}

// Value positions in a row of the family (HistoryRow::values).
enum { V1, V2, I1, I2, P1, P2, F1, R1, F2, R2 };

Json d7Columns()
{
    return Json::array({ "time", "dcv1", "dca1", "dcp1", "forward1", "reverse1", "dcv2", "dca2", "dcp2",
        "forward2", "reverse2", "sign" });
}

// One row in display units (V, A, W, kWh), written raw.
Json d7Row(const char* time, double v1, double a1, double w1, double f1, double r1, double v2, double a2,
    double w2, double f2, double r2, Json sign)
{
    return Json::array({ time, v1 * 1000, a1 * 1000, w1 * 100, f1 * 1000, r1 * 1000, v2 * 1000, a2 * 1000,
        w2 * 100, f2 * 1000, r2 * 1000, sign });
}

QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

QDateTime localAt(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}

// Raw cells scaled by their columns (power ÷ 100, the rest ÷ 1000); an empty
// sign marks, a null one does not; a null value drops the record.
TEST(MultiChannelDCHistoryParse, ScalesEveryColumnAndReadsTheSign)
{
    Json raw = Json::array(
        { "2026-03-01 10:00:02", 12345, 2500, 3086, 2345678, 1000, 24000, 100, 150000, 5000, 0, "" });
    Json unmarked = d7Row("2026-03-01 10:00:01", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, nullptr);
    Json nullValue = d7Row("2026-03-01 10:00:00", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "x");
    nullValue[1] = nullptr;
    const auto p
        = parseHistoryPeriod(d7(), periodBody(d7Columns(), Json::array({ unmarked, raw, nullValue })));
    ASSERT_EQ(p.kind, Kind::Rows) << p.error.toStdString();
    ASSERT_EQ(p.rows.size(), 2u);
    const HistoryRow& r = p.rows[0]; // newest first
    const std::pair<int, double> expected[] = { { V1, 12.345 }, { I1, 2.5 }, { P1, 30.86 }, { F1, 2345.678 },
        { R1, 1 }, { V2, 24 }, { I2, 0.1 }, { P2, 1500 }, { F2, 5 }, { R2, 0 } };
    for (const auto& [index, value] : expected)
        EXPECT_DOUBLE_EQ(r.values[index], value) << index;
    EXPECT_TRUE(r.isMarked);
    EXPECT_EQ(r.remark, "");
    EXPECT_FALSE(p.rows[1].isMarked);
}

// A record whose time does not read is left out without a line, even where
// the readings' log is asked for.
TEST(MultiChannelDCHistoryParse, ARecordOfAnUnreadableTimeIsLeftOutSilently)
{
    const testsupport::ReadingLines readings;
    LogCapture log;
    const auto p = parseHistoryPeriod(d7(),
        periodBody(d7Columns(),
            Json::array({ d7Row("2026-03-01 10:00:00", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, nullptr),
                d7Row("2026-13-45 10:00:00", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, nullptr) })));
    EXPECT_EQ(p.rows.size(), 1u);
    EXPECT_TRUE(log.lines().filter(QString::fromUtf8("解析失败")).isEmpty())
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(MultiChannelDCHistoryParse, AMissingColumnFindsNothing)
{
    for (const char* dropped : { "time", "dcv2", "forward1", "reverse2", "sign" }) {
        Json columns = Json::array();
        for (const Json& c : d7Columns())
            columns.push_back(c.get<std::string>() == dropped ? Json("other") : c);
        const auto p = parseHistoryPeriod(d7(),
            periodBody(columns,
                Json::array({ d7Row("2026-03-01 10:00:00", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, nullptr) })));
        EXPECT_EQ(p.kind, Kind::NoData) << dropped;
    }
}

// Each tab's pair in its unit: powers 5, 150 and 1500 W give 5.000 W, 1.500
// kW and 551.7 W; the newest of two equal maxima gives the time.
TEST(MultiChannelDCHistoryParse, StatisticsOfBothChannelsOfEachTab)
{
    const Json values = Json::array({
        d7Row("2026-03-01 10:00:03", 9.5, 2500, 5, 1, 1, 12, 1, 20, 1, 1, nullptr),
        d7Row("2026-03-01 10:00:02", 9.5, 1, 150, 1, 1, 12.5, 1, 20, 1, 1, nullptr),
        d7Row("2026-03-01 10:00:01", 3, 1, 1500, 1, 1, 12.5, 1, 20, 1, 1, nullptr),
    });
    const auto p = parseHistoryPeriod(d7(), periodBody(d7Columns(), values));
    ASSERT_EQ(p.rows.size(), 3u);
    const std::vector<HistoryStats> stats = historyStatisticsOf(d7(), p.rows);
    ASSERT_EQ(stats.size(), 6u); // the counters have no series
    EXPECT_EQ(stats[P1].min, "5.000 W");
    EXPECT_EQ(stats[P1].max, "1.500 kW");
    EXPECT_EQ(stats[P1].average, "551.7 W");
    EXPECT_EQ(stats[I1].max, "2.500 kA");
    EXPECT_EQ(stats[V1].max, "9.500 V");
    EXPECT_EQ(stats[V1].maxTime, "2026-03-01 10:00:03");
    EXPECT_EQ(stats[V2].max, "12.50 V");
    EXPECT_EQ(stats[V2].maxTime, "2026-03-01 10:00:02");
    EXPECT_EQ(d7().tabCount(), 3);
    EXPECT_EQ(d7().energyTabIndex(), 3);
    EXPECT_EQ(d7().tabSeries(2), QList<int>({ P1, P2 }));
}

// Fifteen columns, both channels' values by the decimal rule and the counters
// with three decimals; user texts quoted where they hold a separator.
TEST(MultiChannelDCHistoryCsv, GoldenFilesInTwoLanguages)
{
    const Json values = Json::array({
        d7Row("2026-03-01 10:00:02", 9.9999, 1234.5, 1500, 4.25, 0.5, 24, 0.25, 30.86, 2.125, 0, "a,b"),
        d7Row("2026-03-01 10:00:01", 12.345, 2.5, 150, 5, 0.25, 23.5, 0.2, 25, 2, 0, ""),
        d7Row("2026-03-01 10:00:00", 12, 2.4, 140, 4.9, 0.2, 23, 0.1, 20, 1.9, 0, nullptr),
    });
    const auto parsed = parseHistoryPeriod(d7(), periodBody(d7Columns(), values));
    ASSERT_EQ(parsed.rows.size(), 3u);
    for (const char* locale : { "en_US", "zh_CN" }) {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
        const DeviceModel device(
            QStringLiteral("D7A1000001"), QStringLiteral("Rack \"2\""), QStringLiteral("D7"));
        const QByteArray text = buildHistoryCsv(d7(), parsed.rows, device);
        const QString golden = QStringLiteral("multi_channel_dc_%1.csv").arg(QString::fromLatin1(locale));
        EXPECT_EQ(text.toStdString(), goldenFile(golden).toStdString()) << locale;
        const QByteArray header = text.mid(3, text.indexOf('\n') - 3);
        EXPECT_EQ(header.count(',') + 1, 15) << locale;
    }
    AppTranslations::setLocale(std::nullopt);
}

// The four counters of an entry: absent or null is 0, a text makes the
// answer unreadable, even before a time that does not parse.
TEST(MultiChannelDCEnergyParse, FourCountersPerEntry)
{
    const HistoryEnergyQuery& q = *d7().energyQuery;
    const auto hourly = parseEnergyByTimeRange(q,
        Json { { "time_type", "hourly" },
            { "data",
                Json::array({ { { "hour_end_time", "2024-05-01 13:00:00" }, { "forward1_consumption", 500 },
                    { "reverse2_consumption", 2000 }, { "forward2_consumption", nullptr } } }) } });
    ASSERT_TRUE(hourly);
    ASSERT_EQ(hourly->items.size(), 1u);
    const EnergyByTimeRangeItem& e = hourly->items[0];
    EXPECT_EQ(e.time, localAt("2024-05-01 13:00:00"));
    const double expected[] = { 0.5, 0, 0, 2 };
    for (int s = 0; s < 4; ++s)
        EXPECT_DOUBLE_EQ(e.value(s), expected[s]) << s;
    EXPECT_EQ(energyColumnLabel(e.value(0)), "0.50");
    EXPECT_EQ(energyColumnLabel(e.value(3)), "2.00");
    EXPECT_EQ(energyColumnLabel(e.value(1)), "");

    for (const Json& entry : { Json { { "date", "2026-03-01" }, { "forward1_energy", "12" } },
             Json { { "date", "bad" }, { "reverse2_energy", "12" } } }) {
        const Json data { { "time_type", "daily" },
            { "data", Json::array({ { { "date", "2026-02-28" }, { "forward1_energy", 1 } }, entry }) } };
        EXPECT_FALSE(parseEnergyByTimeRange(q, data)) << entry.dump();
    }

    // The axis top reads every series: 1500 in the last one gives 1800.
    std::vector<EnergyByTimeRangeItem> items { { QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 2,
        { 1, 0, 1500 } } };
    EXPECT_DOUBLE_EQ(energyAxisTop(items), 1800);
}

namespace
{

class MultiChannelDCQuery
    : public family_history_query_fixture::FamilyHistoryQueryTest<MultiChannelDCCollectCloudDataController>
{
protected:
    std::unique_ptr<MultiChannelDCCollectCloudDataController> controller() { return controllerOf(kId); }

    const QString kId = QStringLiteral("D7A1000001");
    const std::string kPath = "/v2/dccj-multi/energy-by-time-range";
};

}

// The stand-in's readings in their units; with the box the four counters'
// energy follows, the energy tab is selected and the count holds on it.
TEST_F(MultiChannelDCQuery, ReadingsThenTheEnergyOfTheFourCounters)
{
    auto c = controller();
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 180u);
    const HistoryRow& newest = c->dataList().front();
    const HistoryRow& oldest = c->dataList().back();
    EXPECT_NEAR(newest.values[V1], 24, 3);
    EXPECT_NEAR(newest.values[V2], 12, 2);
    EXPECT_GT(newest.values[F1], oldest.values[F1]);
    EXPECT_EQ(c->points(V2).size(), 180);
    EXPECT_TRUE(c->points(F1).isEmpty());
    EXPECT_TRUE(env.fake.requestsTo(kPath).empty());

    c->switchChannel(1);
    EXPECT_EQ(c->selectedStatistics(), c->statistics(I1));
    c->setEnergyByTime(true);
    env.toasts.toasts.clear();
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest(kPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryValue("DeviceId"), "D7A1000001");
    EXPECT_EQ(sent->queryValue("StartTime"), "2026-03-02 09:00:00");
    EXPECT_EQ(c->selectedChannel(), 3);
    const HistoryEnergyResult& energy = c->energyResult();
    EXPECT_EQ(energy.timeType, "hourly");
    ASSERT_EQ(energy.items.size(), 4u);
    ASSERT_EQ(energy.items[1].further.size(), 3u);
    EXPECT_GT(energy.items[1].value(0), energy.items[1].value(1)); // forward rises faster
    EXPECT_GT(energy.items[1].value(3), 0);
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "180" } })));
    const QList<CloudHistoryController::EnergyStats> e = c->energyStatistics();
    ASSERT_EQ(e.size(), 4);
    for (int k = 0; k < 4; ++k) {
        const double first = c->dataList().back().values[F1 + k];
        const double last = c->dataList().front().values[F1 + k];
        EXPECT_EQ(e[k].start, QString::number(first, 'f', 3)) << k;
        EXPECT_EQ(e[k].accumulated, QString::number(last - first, 'f', 3)) << k;
    }

    // A refusal after a success: the earlier columns, tab 3 all the same, no error.
    const HistoryEnergyResult earlier = c->energyResult();
    env.fake.service().addFault({ .path = kPath, .code = 5000, .times = 1 });
    c->switchChannel(0);
    runTask(c->getCloudData());
    EXPECT_EQ(c->selectedChannel(), 3);
    EXPECT_EQ(c->energyResult(), earlier);
    for (const auto& t : env.toasts.toasts)
        EXPECT_NE(t.first, ToastUtil::Kind::Error) << t.second.toStdString();

    // A text counter in a success answer: unreadable, the earlier columns too.
    c->switchChannel(0);
    runTask(c->getCloudData());
    ASSERT_FALSE(c->energyResult().items.empty());
    const HistoryEnergyResult readable = c->energyResult();
    env.replyOnce(kPath,
        Json::parse(
            R"({"code":0,"data":{"time_type":"daily","data":[{"date":"2026-03-02","forward1_energy":1},)"
            R"({"date":"2026-03-03","reverse1_energy":"x"}]}})"));
    LogCapture log;
    runTask(c->getCloudData());
    EXPECT_EQ(c->energyResult(), readable);
    EXPECT_EQ(c->selectedChannel(), 3);
    // The log names the key that made the answer unreadable.
    EXPECT_TRUE(
        log.contains(QString::fromUtf8("查询各时间段电能数据失败: \"reverse1_energy\" is not a number")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

// A failed e-mailed export is told by its toast alone: no debug line.
TEST_F(MultiChannelDCQuery, AFailedEmailRequestWritesNoLogLine)
{
    auto c = controller();
    env.fake.service().addFault({ .path = "/v2/history/email", .status = 500, .times = 1 });
    LogCapture log;
    runTask(c->sendToMail(QStringLiteral("me@example.com")));
    ASSERT_FALSE(env.toasts.toasts.isEmpty());
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
    EXPECT_TRUE(env.toasts.toasts.last().second.startsWith(tr_("send_failed").section('@', 0, 0)));
    EXPECT_FALSE(log.containsPart(QString::fromUtf8("请求错误")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

}
