// The temperature collectors' history families: validity at the sensor's
// bounds, points and statistics of one decimal while rows stay whole, the
// count of plotted readings, missing columns, the CSV and the e-mail codes;
// then queries of the stand-in.
#include "family_history_query_fixture.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "history_test_rows.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "services/storage_service.h"
#include "support/history_env.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"
#include "translations/app_translations.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace temperature_history_test
{

using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = HistoryPeriodParse::Kind;

namespace
{

const HistoryFamily& e6()
{
    return tempHumidityHistoryFamily();
}
const HistoryFamily& e5()
{
    return twoChannelTemperatureHistoryFamily();
}

Json e6Columns()
{
    return Json::array({ "time", "tandh1_value", "tandh2_value", "sign" });
}
Json e5Columns()
{
    return Json::array({ "time", "temp1_value", "temp2_value", "sign" });
}

Json row(const char* time, Json first, Json second, Json sign = nullptr)
{
    return Json::array({ time, std::move(first), std::move(second), std::move(sign) });
}

QByteArray goldenFile(const QString& name)
{
    QFile f(qEnvironmentVariable("CORVANE_HISTORY_TEST_DATA") + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        return "missing golden file " + name.toUtf8();
    return f.readAll();
}

}

// Both bounds belong to the valid range; a thousandth past either, and a raw
// −1 humidity, give no point but keep their row.
TEST(TemperatureHistoryParse, ValidityAtTheSensorsBounds)
{
    struct Case {
        const char* what;
        const HistoryFamily& family;
        int column;
        double raw;
        bool valid;
    };
    const std::vector<Case> cases {
        { "E6 −2000.000 ℃", e6(), 0, -2000000, true },
        { "E6 −2000.001 ℃", e6(), 0, -2000001, false },
        { "E6 2000.000 ℃", e6(), 0, 2000000, true },
        { "E6 2000.001 ℃", e6(), 0, 2000001, false },
        { "E6 100.000 %RH", e6(), 1, 100000, true },
        { "E6 100.001 %RH", e6(), 1, 100001, false },
        { "E6 0 %RH", e6(), 1, 0, true },
        { "E6 raw −1 %RH", e6(), 1, -1, false },
        { "E5 channel 1 −2000.000 ℃", e5(), 0, -2000000, true },
        { "E5 channel 1 2000.001 ℃", e5(), 0, 2000001, false },
        { "E5 channel 2 −2000.001 ℃", e5(), 1, -2000001, false },
        { "E5 channel 2 2000.000 ℃", e5(), 1, 2000000, true },
    };
    for (const Case& k : cases) {
        Json r = row("2026-03-01 10:00:00", 20000, 50000);
        r[size_t(k.column + 1)] = k.raw;
        const Json columns = &k.family == &e6() ? e6Columns() : e5Columns();
        const auto p = parseHistoryPeriod(k.family, periodBody(columns, Json::array({ r })));
        ASSERT_EQ(p.kind, Kind::Rows) << k.what;
        ASSERT_EQ(p.rows.size(), 1u) << k.what;
        const double v = p.rows[0].values[k.column];
        EXPECT_EQ(!std::isnan(v), k.valid) << k.what;
        if (k.valid) {
            EXPECT_DOUBLE_EQ(v, k.raw / 1000) << k.what;
        }
        EXPECT_EQ(CloudHistoryController::pointsOf(k.family, p.rows, k.column).size(), k.valid ? 1 : 0)
            << k.what;
    }
}

// E6 plots and counts one decimal, ties away from zero; the row keeps the
// reading whole. E5 plots whole values and writes its figures with one decimal.
TEST(TemperatureHistoryParse, PointsAndStatisticsOfOneDecimalRowsWhole)
{
    const Json values = Json::array({
        row("2026-03-01 10:00:02", 23250, 45500, ""),
        row("2026-03-01 10:00:01", -250, 40040),
        row("2026-03-01 10:00:00", 23250, 100001),
    });
    const auto p = parseHistoryPeriod(e6(), periodBody(e6Columns(), values));
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(p.rows[0].values[0], 23.25);
    const QList<CloudDataPoint> t = CloudHistoryController::pointsOf(e6(), p.rows, 0);
    ASSERT_EQ(t.size(), 3);
    EXPECT_DOUBLE_EQ(t[0].value, 23.3);
    EXPECT_DOUBLE_EQ(t[1].value, -0.3);
    EXPECT_TRUE(t[0].isMarked);
    const auto stats = historyStatisticsOf(e6(), p.rows);
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].max, "23.3");
    EXPECT_EQ(stats[0].maxTime, "2026-03-01 10:00:02"); // the newest of equal maxima
    EXPECT_EQ(stats[0].min, "-0.3");
    EXPECT_EQ(stats[0].average, "15.4"); // (23.3 − 0.3 + 23.3) ÷ 3 of the rounded points
    EXPECT_EQ(stats[1].count, "2");
    EXPECT_EQ(stats[1].min, "40.0");
    EXPECT_EQ(stats[1].max, "45.5");
    // The phone's copy plots and counts the readings as they came.
    const auto phone = parseHistoryPeriod(tempHumidityPhoneHistoryFamily(),
        periodBody(e6Columns(),
            Json::array({ row("2026-03-01 10:00:02", 1040, 50000), row("2026-03-01 10:00:01", 1040, 50000),
                row("2026-03-01 10:00:00", 1080, 50000) })));
    EXPECT_DOUBLE_EQ(
        CloudHistoryController::pointsOf(tempHumidityPhoneHistoryFamily(), phone.rows, 0)[0].value, 1.04);
    EXPECT_EQ(historyStatisticsOf(tempHumidityPhoneHistoryFamily(), phone.rows)[0].average, "1.1");
    EXPECT_EQ(historyStatisticsOf(e6(), phone.rows)[0].average, "1.0"); // of 1.0, 1.0 and 1.1

    const auto two = parseHistoryPeriod(e5(),
        periodBody(e5Columns(),
            Json::array(
                { row("2026-03-01 10:00:01", 20500, 3000000), row("2026-03-01 10:00:00", 20000, 5) })));
    const auto s5 = historyStatisticsOf(e5(), two.rows);
    EXPECT_EQ(s5[0].average, "20.3");
    EXPECT_EQ(s5[0].min, "20.0");
    EXPECT_EQ(s5[0].max, "20.5");
    EXPECT_EQ(s5[1].count, "1");
    EXPECT_DOUBLE_EQ(CloudHistoryController::pointsOf(e5(), two.rows, 1)[0].value, 0.005);
}

// Any of the four columns missing finds nothing; a null time or value skips
// its record; a text where a value belongs fails the answer.
TEST(TemperatureHistoryParse, MissingColumnsNullCellsAndWrongKinds)
{
    for (const HistoryFamily* f : { &e6(), &e5() }) {
        const Json full = f == &e6() ? e6Columns() : e5Columns();
        for (size_t drop = 0; drop < full.size(); ++drop) {
            Json columns = full;
            columns.erase(drop);
            const auto p = parseHistoryPeriod(
                *f, periodBody(columns, Json::array({ Json::array({ "2026-03-01 10:00:00", 1, 2 }) })));
            EXPECT_EQ(p.kind, Kind::NoData) << f->name.toStdString() << " " << drop;
        }
        const auto p = parseHistoryPeriod(*f,
            periodBody(full,
                Json::array(
                    { row("2026-03-01 10:00:02", nullptr, 1000), row("2026-03-01 10:00:01", 1000, nullptr),
                        row("2026-03-01 10:00:00", 1000, 1000), row("bad", 1000, 1000) })));
        ASSERT_EQ(p.kind, Kind::Rows);
        EXPECT_EQ(p.rows.size(), 1u) << f->name.toStdString();
        const auto bad = parseHistoryPeriod(
            *f, periodBody(full, Json::array({ row("2026-03-01 10:00:00", "20", 1000) })));
        EXPECT_EQ(bad.kind, Kind::Failed) << f->name.toStdString();
    }
}

// A time that does not read skips its record: the E6 says nothing of it,
// the others write a line to the readings' log (a line per record: none
// while that log is off).
TEST(TemperatureHistoryParse, AnUnreadableTimeIsSkippedQuietlyOnlyByTheE6)
{
    struct Case {
        const HistoryFamily& family;
        Json columns;
        bool logged;
    };
    const std::vector<Case> cases {
        { e6(), e6Columns(), false },
        { tempHumidityPhoneHistoryFamily(), e6Columns(), false },
        { e5(), e5Columns(), true },
    };
    const QString line = QString::fromUtf8("时间解析失败: 03/01/2026 10:00, ");
    for (const Case& k : cases) {
        const Json body = periodBody(k.columns,
            Json::array({ row("2026-03-01 10:00:00", 1000, 1000), row("03/01/2026 10:00", 1000, 1000) }));
        {
            LogCapture quiet;
            EXPECT_EQ(parseHistoryPeriod(k.family, body).rows.size(), 1u) << k.family.name.toStdString();
            EXPECT_FALSE(quiet.containsPart(line)) << k.family.name.toStdString();
        }
        const testsupport::ReadingLines readings;
        LogCapture log;
        const auto p = parseHistoryPeriod(k.family, body);
        ASSERT_EQ(p.kind, Kind::Rows) << k.family.name.toStdString();
        EXPECT_EQ(p.rows.size(), 1u) << k.family.name.toStdString();
        EXPECT_EQ(log.containsPart(line), k.logged) << k.family.name.toStdString() << "\n"
                                                    << log.lines().join('\n').toStdString();
    }
}

// Seven columns each, oldest first, one decimal, "disconnected" for a reading
// that gives no point, the remark quoted where it holds a separator.
TEST(TemperatureHistoryCsv, GoldenFilesInTwoLanguages)
{
    struct Case {
        const HistoryFamily& family;
        Json columns;
        Json values;
        const char* golden;
    };
    const std::vector<Case> cases {
        { e6(), e6Columns(),
            Json::array({ row("2026-03-01 10:00:02", 23250, 45550, "a,b"),
                row("2026-03-01 10:00:01", 2000001, -1, ""), row("2026-03-01 10:00:00", -250, 100000) }),
            "temp_humidity" },
        { e5(), e5Columns(),
            Json::array({ row("2026-03-01 10:00:02", 3000000, 21350, "say \"hi\""),
                row("2026-03-01 10:00:01", -2000000, 2000001, ""),
                row("2026-03-01 10:00:00", 20250, -1250) }),
            "two_channel_temperature" },
    };
    for (const Case& k : cases) {
        const auto parsed = parseHistoryPeriod(k.family, periodBody(k.columns, k.values));
        ASSERT_EQ(parsed.rows.size(), 3u);
        for (const char* locale : { "en_US", "zh_CN" }) {
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            const QString code = k.family.modelCodes.first();
            const DeviceModel device(
                code + QStringLiteral("A1000001"), QStringLiteral("Lab, \"north\""), code);
            const QByteArray text = buildHistoryCsv(k.family, parsed.rows, device);
            const QString golden
                = QStringLiteral("%1_%2.csv").arg(QString::fromLatin1(k.golden), QString::fromLatin1(locale));
            EXPECT_EQ(text.toStdString(), goldenFile(golden).toStdString()) << golden.toStdString();
        }
    }
    AppTranslations::setLocale(std::nullopt);
}

class TempHumidityQuery
    : public family_history_query_fixture::FamilyHistoryQueryTest<TempHumidityCloudDataController>
{
protected:
    const QString kId = QStringLiteral("E6A1000001");
};

class TwoChannelTemperatureQuery
    : public family_history_query_fixture::FamilyHistoryQueryTest<TwoChannelTemperatureCloudDataController>
{
protected:
    const QString kId = QStringLiteral("E5A1000001");
};

// The stand-in's sensor: about 23 ℃ and 40 to 70 %RH, its halves plotted
// rounded and its readings past the bounds kept as rows without points.
TEST_F(TempHumidityQuery, TheSensorsReadingsTheirHalvesAndItsOddOnes)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    const auto& rows = c->dataList();
    ASSERT_EQ(rows.size(), 180u);
    int halves = 0, invalid = 0;
    for (const HistoryRow& r : rows) {
        if (r.values[0] == 23.25)
            ++halves;
        invalid += std::isnan(r.values[0]) + std::isnan(r.values[1]);
        if (!std::isnan(r.values[0])) {
            EXPECT_NEAR(r.values[0], 23, 2.5);
        }
        if (!std::isnan(r.values[1])) {
            EXPECT_NEAR(r.values[1], 55, 16);
        }
    }
    EXPECT_GT(halves, 0);
    EXPECT_GT(invalid, 0);
    const QList<CloudDataPoint> t = c->points(0);
    const QList<CloudDataPoint> h = c->points(1);
    EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const CloudDataPoint& p) { return p.value == 23.3; }));
    EXPECT_EQ(c->statCount(), QString::number(t.size() + h.size()));
    EXPECT_EQ(c->statCount().toInt(), 2 * 180 - invalid);
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "180" } })));
}

// Fifty records with both readings valid: the toast counts the records, the
// statistics every plotted reading.
TEST_F(TempHumidityQuery, FiftyRecordsBothValidCountOneHundredPoints)
{
    Json values = Json::array();
    for (int i = 0; i < 50; ++i)
        values.push_back(
            row(QStringLiteral("2026-03-02 11:%1:00").arg(i, 2, 10, QLatin1Char('0')).toStdString().c_str(),
                22000 + i, 50000));
    env.replyOnce(
        "/v2/history/period", Json { { "code", 0 }, { "data", periodBody(e6Columns(), values)["data"] } });
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 50u);
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(ToastUtil::Kind::Success, trParams("query_success_with_count", { { "count", "50" } })));
    EXPECT_EQ(c->statCount(), "100");
    c->switchChannel(1);
    EXPECT_EQ(c->selectedStatistics().average, "50.0");
    EXPECT_EQ(c->statCount(), "100");
}

// The E6 e-mail toasts: its own success and failure texts, and the empty
// range of that endpoint as every family reads it.
TEST_F(TempHumidityQuery, EmailCodesGiveTheFamilysToasts)
{
    auto c = controllerOf(kId);
    struct Case {
        const char* what;
        std::optional<fake::Fault> fault;
        ToastUtil::Kind kind;
        QString toast;
    };
    const std::vector<Case> cases {
        { "sent", std::nullopt, ToastUtil::Kind::Success, tr_("email_sent_success") },
        { "5026", fake::Fault { .path = "/v2/history/email", .code = 5026, .times = 1 },
            ToastUtil::Kind::Error, tr_("no_data_in_time_range") },
        { "5027", fake::Fault { .path = "/v2/history/email", .code = 5027, .times = 1 },
            ToastUtil::Kind::Error, tr_("email_send_failed") },
    };
    for (const Case& k : cases) {
        if (k.fault)
            env.fake.service().addFault(*k.fault);
        env.toasts.toasts.clear();
        runTask(c->sendToMail(QStringLiteral("me@example.com")));
        ASSERT_FALSE(env.toasts.toasts.isEmpty()) << k.what;
        EXPECT_EQ(env.toasts.toasts.last(), qMakePair(k.kind, k.toast)) << k.what;
    }
}

// A contacts answer that cannot be read leaves the lists as they were and
// writes the family's line: the E6's own, the E5's the common one.
template <class Controller>
void expectContactsFailureLine(Controller& c, testsupport::HistoryEnv& env, const QString& line)
{
    env.replyOnce("/v2/alert/notification/contacts",
        Json { { "code", 0 },
            { "data", { { "emails", Json::array({ { { "value", "me@example.com" } } }) } } } });
    LogCapture log;
    runTask(c.loadContacts());
    EXPECT_TRUE(c.contacts().isEmpty());
    EXPECT_TRUE(log.containsPart(line)) << log.lines().join('\n').toStdString();
    const QString other = line.startsWith(QString::fromUtf8("加载通知"))
        ? QString::fromUtf8("加载联系人列表失败: ")
        : QString::fromUtf8("加载通知联系人失败: ");
    EXPECT_FALSE(log.containsPart(other));
}

TEST_F(TempHumidityQuery, UnreadableContactsWriteTheFamilysLine)
{
    auto c = controllerOf(kId);
    expectContactsFailureLine(*c, env, QString::fromUtf8("加载通知联系人失败: a contact lacks \"id\""));
}

TEST_F(TwoChannelTemperatureQuery, UnreadableContactsWriteTheCommonLine)
{
    auto c = controllerOf(kId);
    expectContactsFailureLine(*c, env, QString::fromUtf8("加载联系人列表失败: a contact lacks \"id\""));
}

// While the e-mail request is under way the E6 says "sending", the E5
// "exporting"; a request that gets no answer is told in "send_failed", and
// only the E5 writes it to the debug log.
template <class Controller>
void expectEmailWaitAndFailure(
    Controller& c, testsupport::HistoryEnv& env, const char* sendingKey, bool logged)
{
    env.fake.service().addFault(fake::Fault { .path = "/v2/history/email", .status = 500, .times = 1 });
    env.toasts.toasts.clear();
    LogCapture log;
    runTask(c.sendToMail(QStringLiteral("me@example.com")));
    ASSERT_GE(env.toasts.toasts.size(), 2);
    EXPECT_EQ(
        env.toasts.toasts.first(), qMakePair(ToastUtil::Kind::Info, tr_(QString::fromLatin1(sendingKey))));
    EXPECT_EQ(env.toasts.toasts.last().first, ToastUtil::Kind::Error);
    EXPECT_TRUE(env.toasts.toasts.last().second.startsWith(tr_("send_failed").section('@', 0, 0)))
        << env.toasts.toasts.last().second.toStdString();
    EXPECT_EQ(log.containsPart(QString::fromUtf8("请求错误: ")), logged)
        << log.lines().join('\n').toStdString();
}

TEST_F(TempHumidityQuery, TheEmailSaysSendingAndAnUnansweredRequestIsNotLogged)
{
    auto c = controllerOf(kId);
    expectEmailWaitAndFailure(*c, env, "sending", false);
}

TEST_F(TwoChannelTemperatureQuery, TheEmailSaysExportingAndAnUnansweredRequestIsLogged)
{
    auto c = controllerOf(kId);
    expectEmailWaitAndFailure(*c, env, "exporting", true);
}

// The last query's range: a store that refuses it, and a stored text that
// does not read back, each write the family's line (the E6's own words, the
// E5's the common ones).
template <class Controller>
void expectRangeLines(
    testsupport::HistoryEnv& env, const QString& model, const char* saveLine, const char* readLine)
{
    // A path separator in the id: the store refuses the settings' key.
    Controller refused(DeviceModel(model + QStringLiteral("A1/../x"), QStringLiteral("Bench"), model));
    refused.setStartTime(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    refused.setEndTime(QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    const Json columns = model == QLatin1String("E6") ? e6Columns() : e5Columns();
    env.replyOnce("/v2/history/period",
        Json { { "code", 0 },
            { "data",
                periodBody(columns, Json::array({ row("2026-03-02 11:30:00", 1000, 1000) }))["data"] } });
    LogCapture log;
    runTask(refused.getCloudData());
    ASSERT_EQ(refused.dataList().size(), 1u);
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.containsPart(QString::fromUtf8(saveLine)); }))
        << log.lines().join('\n').toStdString();

    const QString id = model + QStringLiteral("A1000001");
    runTask(StorageService::instance().saveDeviceSettings(id,
        StorageService::instance().getDeviceSettingsOrDefault(id).copyWith(
            { .lastQueryStartTime = QStringLiteral("yesterday"),
                .lastQueryEndTime = QStringLiteral("today") })));
    Controller stored(env.device(id));
    EXPECT_FALSE(stored.getLastQueryTimeRange());
    EXPECT_TRUE(log.containsPart(QString::fromUtf8(readLine))) << log.lines().join('\n').toStdString();
}

TEST_F(TempHumidityQuery, TheLastRangesFailuresWriteTheFamilysLines)
{
    expectRangeLines<TempHumidityCloudDataController>(
        env, QStringLiteral("E6"), "保存上次查询时间范围失败: ", "获取上次查询时间范围失败: ");
}

TEST_F(TwoChannelTemperatureQuery, TheLastRangesFailuresWriteTheCommonLines)
{
    expectRangeLines<TwoChannelTemperatureCloudDataController>(
        env, QStringLiteral("E5"), "保存上次查询日期时间范围失败: ", "获取上次查询日期时间范围失败: ");
}

// Channel 1's probe unplugged in runs: those records keep their rows and give
// channel 2's points only; the count is the points of both channels.
TEST_F(TwoChannelTemperatureQuery, ChannelOneDisconnectedInRuns)
{
    auto c = controllerOf(kId);
    runTask(c->getCloudData());
    const auto& rows = c->dataList();
    ASSERT_EQ(rows.size(), 180u);
    qsizetype lost = 0;
    for (const HistoryRow& r : rows) {
        lost += std::isnan(r.values[0]);
        EXPECT_FALSE(std::isnan(r.values[1]));
    }
    EXPECT_GT(lost, 0);
    EXPECT_EQ(c->points(0).size(), 180 - lost);
    EXPECT_EQ(c->points(1).size(), 180);
    EXPECT_EQ(c->statCount(), QString::number(360 - lost));
}

}
