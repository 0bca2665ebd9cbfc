// The history controller against the service stand-in: loads, the period
// query and its range memory, e-mail export and deletion.
#include "controllers/cloud_history/cloud_history_controller.h"

#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_statistics.h"
#include "history_test_rows.h"
#include "models/device_settings.h"
#include "services/storage_service.h"
#include "support/before_next_turn.h"
#include "support/history_env.h"
#include "support/log_capture.h"
#include "support/loop_probe.h"
#include "translations/app_translations.h"

#include <QFile>
#include <QSignalSpy>

#include <optional>

#include <gtest/gtest.h>

namespace cloud_history_controller_test
{

using historytest::dcColumns;
using historytest::Json;
using historytest::periodBody;
using testsupport::runTask;
using Kind = ToastUtil::Kind;

namespace
{

// The D4 and D3 prefixes matter: the fixture's controller() picks the controller class from the
// first two characters of the id.
const QString kDc = QStringLiteral("D4A1000001");
const QString kSv = QStringLiteral("D3A1000001");
// A fixed moment, so that record counts, day borders and the texts sent can be given exactly. The
// tests place their records and ranges relative to it.
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

class CloudHistoryControllerTest : public ::testing::Test
{
protected:
    // The locale is set globally and not per controller, so it has to be in place before a test
    // compares toast texts or the e-mail language code. TearDown puts it back to "none set", so a
    // later test does not inherit English.
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // A controller over the device's range [start, end].
    std::unique_ptr<CloudHistoryController> controller(
        const QString& id, const QDateTime& start = kEnd.addSecs(-3600), const QDateTime& end = kEnd)
    {
        // Ids starting with "D4" get the DC controller, and other ids the single voltage one. The
        // range is set explicitly, because a new controller starts with the last day up to the
        // current time, where records placed around kEnd would not be found.
        std::unique_ptr<CloudHistoryController> c;
        if (id.startsWith("D4"))
            c = std::make_unique<DCCollectCloudDataController>(env.device(id));
        else
            c = std::make_unique<SingleVoltageCollectCloudDataController>(env.device(id));
        c->setStartTime(start);
        c->setEndTime(end);
        return c;
    }

    // Reads one query value of the last request to a path. A missing request and a missing value
    // come back as two different marker texts, so a failed comparison shows which of them happened
    // and nothing empty is dereferenced.
    std::string lastQueryValue(const std::string& path, const std::string& name)
    {
        auto r = env.fake.lastRequest(path);
        return r ? r->queryValue(name).value_or("<absent>") : "<no request>";
    }

    // GoogleTest builds a new fixture for each test, so this environment's records, scripted
    // faults and toasts start fresh. Controllers are locals of the test body and are therefore
    // gone before it is destroyed.
    testsupport::HistoryEnv env;
};

}

TEST_F(CloudHistoryControllerTest, FreshControllerHoldsTheLastDayAndInitialTexts)
{
    DCCollectCloudDataController c(env.device(kDc));
    // The clock is read after the controller has taken its own time, so the end is compared with a
    // tolerance of five seconds. The length of the range does not depend on that delay and must be
    // exactly a day.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_LE(qAbs(c.endTime().secsTo(now)), 5);
    EXPECT_EQ(c.startTime().secsTo(c.endTime()), 24 * 3600);
    EXPECT_FALSE(c.onlyMarked());
    EXPECT_TRUE(c.dataList().empty());
    EXPECT_EQ(c.dataVersion(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.statistics(i), HistoryStats {});
    EXPECT_EQ(c.storageTerm(), "");
    EXPECT_TRUE(env.fake.requests().empty() || !env.fake.lastRequest("/v2/history/info"));
}

TEST_F(CloudHistoryControllerTest, AccuracyFollowsTheSpanAndEqualEndsSendNothing)
{
    // Spans in seconds, chosen at the borders of the steps. Each upper border still belongs to the
    // finer step: 3600 gives "1s" and 3601 gives "10s"; 43200 (12 hours), 259200 (3 days) and
    // 864000 (10 days) are the last spans for "10s", "1m" and "10m", and 864001 gives "60m".
    const std::vector<std::pair<qint64, const char*>> cases { { 3600, "1s" }, { 3601, "10s" },
        { 43200, "10s" }, { 259200, "1m" }, { 864000, "10m" }, { 864001, "60m" } };
    auto c = controller(kDc);
    for (const auto& [span, code] : cases) {
        // The end stays at kEnd, so moving the start alone sets the span. No records are stored
        // here; the request is what counts.
        c->setStartTime(kEnd.addSecs(-span));
        runTask(c->getCloudData());
        EXPECT_EQ(lastQueryValue("/v2/history/period", "accuracy"), code) << span;
    }
    // The loop above has left six period requests and their toasts behind. Without clearing both,
    // the checks for "no request" and "exactly one toast" would look at those.
    env.fake.service().clearRequests();
    env.toasts.toasts.clear();
    c->setStartTime(kEnd);
    runTask(c->getCloudData());
    EXPECT_TRUE(env.fake.requestsTo("/v2/history/period").empty());
    ASSERT_EQ(env.toasts.toasts.size(), 1);
    EXPECT_EQ(env.toasts.toasts[0], qMakePair(Kind::Error, tr_("end_time_must_be_greater")));
}

TEST_F(CloudHistoryControllerTest, QuerySendsItsParametersInOrderAndCommitsNewestFirst)
{
    // 120 readings, one a minute, the last at 12:00. The range from 11:30 to 12:00 includes both
    // ends, which makes 31 rows and not 30.
    env.setRecords(kDc, 120, 60, kEnd);
    auto c = controller(kDc, kEnd.addSecs(-1800), kEnd);
    c->setOnlyMarked(false);
    QSignalSpy updated(c.get(), &CloudHistoryController::updated);
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest("/v2/history/period");
    ASSERT_TRUE(sent);
    // The parameters are collected as a list and not a map, because their order is part of what is
    // checked.
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    EXPECT_EQ(
        names, (std::vector<std::string> { "DeviceId", "start_time", "end_time", "accuracy", "only_sign" }));
    // The service gets local time with a space between date and time and whole seconds. The stored
    // range memory uses another form, with a "T" and milliseconds.
    EXPECT_EQ(sent->queryValue("start_time"), "2026-03-02 11:30:00");
    EXPECT_EQ(sent->queryValue("only_sign"), "false");

    ASSERT_EQ(c->dataList().size(), 31u);
    EXPECT_EQ(c->dataList().front().time, kEnd);
    EXPECT_EQ(c->points(0).size(), 31);
    // The series label is Chinese even though the locale is en_US: it does not follow the
    // translation locale.
    EXPECT_EQ(c->points(0).front().seriesLabel, "电压");
    EXPECT_EQ(updated.count(), 1);
    EXPECT_GT(c->dataVersion(), 0);
    EXPECT_EQ(c->statistics(1).count, "31");
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Success, trParams("query_success_with_count", { { "count", "31" } })));

    // Marked only: the flag travels; the stand-in answers the marked readings alone.
    c->setOnlyMarked(true);
    // Two hours back covers all 120 readings (10:01 to 12:00), so the marked ones are in the range
    // wherever they lie.
    c->setStartTime(kEnd.addSecs(-7200));
    runTask(c->getCloudData());
    EXPECT_EQ(lastQueryValue("/v2/history/period", "only_sign"), "true");
    // An empty list would let the loop below pass without checking a single row.
    ASSERT_FALSE(c->dataList().empty());
    for (const HistoryRow& r : c->dataList())
        EXPECT_TRUE(r.isMarked);
}

TEST_F(CloudHistoryControllerTest, RefusalsAndFailuresKeepThePreviousResult)
{
    // The default range is 11:00 to 12:00, but the 60 readings start at 11:01, hence 60 rows and
    // not 61.
    env.setRecords(kSv, 60, 60, kEnd);
    auto c = controller(kSv);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 60u);
    // Taken after the good query. An unchanged version later shows that nothing was committed,
    // which the row count alone would not prove if the same number of rows were written again.
    const qint64 version = c->dataVersion();
    const HistoryStats stats = c->statistics(0);

    // An empty toast means that the error detail is not fixed here; only the start of the message
    // is then compared.
    struct Case {
        const char* what;
        fake::Fault fault;
        QString toast;
    };
    // Each fault applies once, so it is used up by its own query. In the bad cell case the first
    // row is well formed and the second holds "3300" as text instead of a number: the answer has
    // to be refused whole, without committing the good row before it.
    const std::vector<Case> cases {
        { "code with message", { .path = "/v2/history/period", .code = 5, .times = 1 },
            trParams("query_failed", { { "error", "scripted fault" } }) },
        { "code without message",
            { .path = "/v2/history/period",
                .replyBody = nlohmann::ordered_json { { "code", 5 } },
                .times = 1 },
            trParams("query_failed", { { "error", tr_("unknown_error") } }) },
        { "a bad cell part-way",
            { .path = "/v2/history/period",
                .replyBody = nlohmann::ordered_json::parse(periodBody(historytest::svColumns(),
                    Json::array({ Json::array({ "2026-03-02 11:00:00", 3300, nullptr }),
                        Json::array({ "2026-03-02 11:00:01", "3300", nullptr }) }))
                                                               .dump()),
                .times = 1 },
            QString() },
        { "HTTP error", { .path = "/v2/history/period", .status = 500, .times = 1 }, QString() },
    };
    for (const Case& k : cases) {
        env.fake.service().addFault(k.fault);
        env.toasts.toasts.clear();
        runTask(c->getCloudData());
        EXPECT_EQ(c->dataList().size(), 60u) << k.what;
        EXPECT_EQ(c->dataVersion(), version) << k.what;
        EXPECT_EQ(c->statistics(0), stats) << k.what;
        ASSERT_FALSE(env.toasts.toasts.isEmpty()) << k.what;
        EXPECT_EQ(env.toasts.toasts.last().first, Kind::Error) << k.what;
        if (!k.toast.isEmpty()) {
            EXPECT_EQ(env.toasts.toasts.last().second, k.toast) << k.what;
        } else {
            // The translated text is cut at its first '@', where the placeholder begins, so the
            // comparison covers the fixed words before the error detail.
            EXPECT_TRUE(env.toasts.toasts.last().second.startsWith(tr_("query_failed").section('@', 0, 0)))
                << k.what << " " << env.toasts.toasts.last().second.toStdString();
        }
    }
}

TEST_F(CloudHistoryControllerTest, NoTableEmptiesTheListsAndNotifies)
{
    env.setRecords(kSv, 60, 60, kEnd);
    auto c = controller(kSv);
    runTask(c->getCloudData());
    ASSERT_FALSE(c->dataList().empty());
    QSignalSpy updated(c.get(), &CloudHistoryController::updated);
    // The stored readings all lie in the hour before kEnd, so this day a month earlier has none.
    // Unlike a failure, an answer without data is a valid result: it replaces the old rows, sends
    // one notice and shows an Info toast.
    c->setStartTime(kEnd.addDays(-30));
    c->setEndTime(kEnd.addDays(-29)); // nothing stored then
    runTask(c->getCloudData());
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_EQ(c->statistics(0), HistoryStats {});
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, tr_("no_data_found")));
}

TEST_F(CloudHistoryControllerTest, AnOvertakenAnswerIsDropped)
{
    // One reading a minute over ten hours, so the two ranges differ in row count: the full hour
    // would give 61 rows, the last ten minutes give 11.
    env.setRecords(kDc, 600, 60, kEnd);
    auto c = controller(kDc, kEnd.addSecs(-3600), kEnd);
    // Only a delay is scripted, so the answer itself is normal and merely late. It applies once,
    // which leaves the second query undelayed.
    env.fake.service().addFault({ .path = "/v2/history/period", .delayMs = 600, .times = 1 });
    // A QCoro task starts running when it is called, not when it is awaited. The first query is
    // therefore under way with the old range before the start is moved.
    auto slow = c->getCloudData(); // the whole hour, answered late
    c->setStartTime(kEnd.addSecs(-600));
    runTask(c->getCloudData()); // ten minutes, answered at once
    ASSERT_EQ(c->dataList().size(), 11u);
    // The late answer has to be waited for. Without this the checks below would run before it
    // arrived and would prove nothing about dropping it.
    runTask(std::move(slow));
    EXPECT_EQ(c->dataList().size(), 11u);
    int successes = 0;
    for (const auto& t : env.toasts.toasts)
        successes += t.first == Kind::Success;
    EXPECT_EQ(successes, 1);
    // The remembered range must also belong to the newer query, not to the one that finished last.
    const auto range = c->getLastQueryTimeRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, kEnd.addSecs(-600));
}

// An answer's rows are committed in a turn after the one the answer reached
// the window's thread in: a query started in between wins alone (one commit,
// one success), and a controller gone in between is left alone.
TEST_F(CloudHistoryControllerTest, AnAnswerYieldsToANewerQueryOrTheControllersEndBeforeItsCommit)
{
    env.setRecords(kDc, 600, 60, kEnd);
    // Counts over the whole request log of this test, which is never cleared here. The numbers in
    // the conditions below therefore add up across both controllers.
    const auto periodQueries = [&] {
        int n = 0;
        for (const fake::RecordedRequest& r : env.fake.requests())
            n += r.path == "/v2/history/period";
        return n;
    };
    auto c = controller(kDc, kEnd.addSecs(-3600), kEnd);
    // Watches the data version rather than the rows, so a commit of the older answer would be
    // counted even if the newer one replaced it straight away.
    QSignalSpy commits(c.get(), &CloudHistoryController::dataVersionChanged);
    // The second task is created inside the callback but must outlive it, since it is awaited
    // further down; the optional holds it in between.
    std::optional<QCoro::Task<void>> second;
    // The condition ties the action to the time when the service has recorded the first query. The
    // new range and the new query then come in before the first answer's rows are committed.
    const testsupport::BeforeNextTurn newer(
        [&] {
            c->setStartTime(kEnd.addSecs(-600));
            second.emplace(c->getCloudData());
        },
        [&] { return periodQueries() == 1; });
    runTask(c->getCloudData());
    // If the action had not run, no second query would exist and the optional would be empty, so
    // both are checked before it is dereferenced.
    ASSERT_TRUE(newer.ran());
    ASSERT_TRUE(second);
    runTask(std::move(*second));
    EXPECT_EQ(c->dataList().size(), 11u);
    EXPECT_EQ(commits.count(), 1);
    int successes = 0;
    for (const auto& t : env.toasts.toasts)
        successes += t.first == Kind::Success;
    EXPECT_EQ(successes, 1);

    auto closing = controller(kDc, kEnd.addSecs(-3600), kEnd);
    // The two queries above are still in the log, so the third one is that of the closing
    // controller. The reset destroys the controller while its own task is still pending; the task
    // has to end without touching it.
    const testsupport::BeforeNextTurn gone([&] { closing.reset(); }, [&] { return periodQueries() == 3; });
    runTask(closing->getCloudData());
    EXPECT_TRUE(gone.ran());
    EXPECT_EQ(closing, nullptr);
}

TEST_F(CloudHistoryControllerTest, RangeMemoryRoundTripsAndIgnoresUnreadableTexts)
{
    // The 123 milliseconds show that the memory keeps the start exactly, although the period
    // request carries whole seconds.
    auto c = controller(kSv, kEnd.addSecs(-3600).addMSecs(123), kEnd);
    EXPECT_FALSE(c->getLastQueryTimeRange());
    env.setRecords(kSv, 10, 60, kEnd);
    runTask(c->getCloudData());
    // The range is polled for, so the test does not depend on it being stored by the time the
    // query task ends.
    ASSERT_TRUE(testsupport::waitUntil([&] { return c->getLastQueryTimeRange().has_value(); }));
    EXPECT_EQ(*c->getLastQueryTimeRange(), std::make_pair(kEnd.addSecs(-3600).addMSecs(123), kEnd));
    const auto stored = StorageService::instance().getDeviceSettings(kSv);
    ASSERT_TRUE(stored && stored->lastQueryStartTime);
    EXPECT_EQ(*stored->lastQueryStartTime, "2026-03-02T11:00:00.123");

    LogCapture log;
    // Only the start is made unreadable. One bad end is enough for the whole range to count as
    // absent, with a log entry in place of half a range.
    runTask(StorageService::instance().saveDeviceSettings(
        kSv, stored->copyWith({ .lastQueryStartTime = QStringLiteral("yesterday") })));
    EXPECT_FALSE(c->getLastQueryTimeRange());
    EXPECT_TRUE(log.containsPart("获取上次查询日期时间范围失败: "));
}

TEST_F(CloudHistoryControllerTest, InfoLoadFillsTheSummaryAndIgnoresRefusals)
{
    auto c = controller(kSv);
    env.setRecords(kSv, 3 * 1440, 60, kEnd);
    QSignalSpy updated(c.get(), &CloudHistoryController::updated);
    runTask(c->loadCloudDataInfo());
    EXPECT_EQ(c->storageTerm(), "6");
    EXPECT_EQ(c->totalRecords(), "4320");
    // 4320 readings touch four dates: 719 on 27 February from 12:01, 1440 on each of the two full
    // days, and 721 on 2 March from 00:00 to 12:00.
    ASSERT_EQ(c->dailyStats().size(), 4u); // 12:01 three days back to 12:00 today
    EXPECT_EQ(c->dailyStats().front().statDate, "2026-02-27");
    EXPECT_EQ(c->dailyStats()[1].recordCount, 1440);
    EXPECT_EQ(updated.count(), 1);

    // A refused info load is silent: the old summary stays, there is no second notice and no
    // toast.
    env.fake.service().addFault({ .path = "/v2/history/info", .code = 7, .times = 1 });
    runTask(c->loadCloudDataInfo());
    EXPECT_EQ(c->totalRecords(), "4320");
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(env.toasts.toasts.isEmpty());
}

TEST_F(CloudHistoryControllerTest, ContactsKeepAChosenAddressAndNeedASignedInPhone)
{
    auto c = controller(kDc);
    runTask(c->loadContacts());
    ASSERT_FALSE(c->contacts().isEmpty());
    EXPECT_FALSE(c->selectedContact()); // a first load chooses nothing
    // A copy and not a reference, because the next load may replace the list it comes from.
    const NotificationContact listed = c->contacts().front();

    // The id 0 is deliberately not the listed one. The choice is matched by its address, and the
    // result takes over the list's entry.
    c->setSelectedContact(NotificationContact { 0, listed.value });
    runTask(c->loadContacts());
    EXPECT_EQ(c->selectedContact(), listed); // the list's entry, with its real id

    // This address is not in the list. It stays chosen, but its id 42 becomes -1, since no listed
    // contact stands behind it.
    c->setSelectedContact(NotificationContact { 42, QStringLiteral("gone@example.com") });
    runTask(c->loadContacts());
    EXPECT_EQ(c->selectedContact(), (NotificationContact { -1, QStringLiteral("gone@example.com") }));

    // With an empty login no contacts are asked for at all. The log is cleared first because the
    // loads above have already sent requests.
    Registry::instance().find<AuthController>()->setLoginStatus(QString());
    env.fake.service().clearRequests();
    auto fresh = controller(kDc);
    runTask(fresh->loadContacts());
    EXPECT_TRUE(fresh->contacts().isEmpty());
    EXPECT_TRUE(env.fake.requests().empty());
}

TEST_F(CloudHistoryControllerTest, EmailExportSendsTheCardsRangeAndReportsEachCode)
{
    env.setRecords(kDc, 60, 60, kEnd);
    auto c = controller(kDc, kEnd.addSecs(-3600), kEnd); // holds the one marked reading
    c->setOnlyMarked(true);
    runTask(c->sendToMail(QStringLiteral("me@example.com")));
    auto sent = env.fake.lastRequest("/v2/history/email");
    ASSERT_TRUE(sent);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    // The order is checked here too. Compared with the period query, the device name follows the
    // id, and the address and language come last.
    EXPECT_EQ(names,
        (std::vector<std::string> { "DeviceId", "DeviceName", "start_time", "end_time", "accuracy",
            "only_sign", "email", "translations" }));
    EXPECT_EQ(sent->queryValue("only_sign"), "true");
    EXPECT_EQ(sent->queryValue("translations"), "en_US");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("sent_to_email_check")));

    // The fault is optional because two cases need none: the empty range fails for lack of data,
    // and the equal ends on the range itself.
    struct Case {
        const char* what;
        std::optional<fake::Fault> fault;
        QDateTime start;
        QString toast;
    };
    const std::vector<Case> cases {
        { "empty range", std::nullopt, kEnd.addDays(-20), tr_("no_data_in_time_range") },
        { "export failed", fake::Fault { .path = "/v2/history/email", .code = 5027, .times = 1 },
            kEnd.addSecs(-60), tr_("export_data_failed") },
        { "other code without message",
            fake::Fault { .path = "/v2/history/email",
                .replyBody = nlohmann::ordered_json { { "code", 9 } },
                .times = 1 },
            kEnd.addSecs(-60), trParams("send_failed", { { "error", tr_("unknown_error") } }) },
        { "equal ends", std::nullopt, kEnd, tr_("end_time_must_be_greater") },
    };
    for (const Case& k : cases) {
        if (k.fault)
            env.fake.service().addFault(*k.fault);
        c->setStartTime(k.start);
        // Equal ends keep both at kEnd. Otherwise the end follows from the start: one hour for the
        // range twenty days back, where nothing is stored, and 60 seconds for the fault cases,
        // which brings their end to kEnd again.
        if (k.start == kEnd)
            c->setEndTime(kEnd);
        else
            c->setEndTime(k.start.addSecs(k.start == kEnd.addDays(-20) ? 3600 : 60));
        env.toasts.toasts.clear();
        runTask(c->sendToMail(QStringLiteral("me@example.com")));
        ASSERT_FALSE(env.toasts.toasts.isEmpty()) << k.what;
        EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Error, k.toast)) << k.what;
    }

    LogCapture log;
    // The last case left both ends equal. The range must be valid again, or the export would be
    // refused before it could meet the HTTP error.
    c->setStartTime(kEnd.addSecs(-60));
    c->setEndTime(kEnd);
    env.fake.service().addFault({ .path = "/v2/history/email", .status = 500, .times = 1 });
    runTask(c->sendToMail(QStringLiteral("me@example.com")));
    EXPECT_TRUE(log.containsPart("请求错误: "));
    EXPECT_TRUE(env.toasts.toasts.last().second.startsWith(tr_("send_failed").section('@', 0, 0)));
}

TEST(CloudHistoryLanguageTest, EmailLanguageCodeFromTheTranslationLocale)
{
    // Chinese splits by territory: Hong Kong and Taiwan give zh_TW, China gives zh_CN. English
    // gives en_US even for the United Kingdom, and both an unset locale and an uncovered language
    // such as French fall back to zh_CN.
    const std::vector<std::pair<std::optional<QLocale>, const char*>> cases {
        { std::nullopt, "zh_CN" },
        { QLocale(QLocale::Chinese, QLocale::HongKong), "zh_TW" },
        { QLocale(QLocale::Chinese, QLocale::Taiwan), "zh_TW" },
        { QLocale(QLocale::Chinese, QLocale::China), "zh_CN" },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), "en_US" },
        { QLocale(QLocale::French, QLocale::France), "zh_CN" },
    };
    for (const auto& [locale, code] : cases) {
        AppTranslations::setLocale(locale);
        EXPECT_EQ(CloudHistoryController::emailLanguageCode(), code);
    }
    // This test runs without the fixture, so no TearDown resets the locale.
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(CloudHistoryControllerTest, DeletionEmptiesAfterTheReloadAndFailuresKeepEverything)
{
    env.setRecords(kDc, 60, 60, kEnd);
    auto c = controller(kDc);
    runTask(c->getCloudData());
    ASSERT_EQ(c->dataList().size(), 60u);

    // Used up by the first deletion, so the second one below reaches the service normally.
    env.fake.service().addFault({ .path = "/history/delete", .code = 8, .times = 1 });
    runTask(c->deleteCloudData());
    EXPECT_EQ(c->dataList().size(), 60u);
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Error, trParams("delete_failed", { { "error", "scripted fault" } })));

    QSignalSpy updated(c.get(), &CloudHistoryController::updated);
    // Holds the row count seen at each notice. Its length gives the number of notices, and its
    // values tell whether the rows were already gone when listeners were called.
    std::vector<size_t> rowsAtNotice;
    // Connected after the refused deletion, so only the successful one is recorded. The lambda
    // runs directly within the signal and so sees the state at that very moment.
    QObject::connect(
        c.get(), &CloudHistoryController::updated, [&] { rowsAtNotice.push_back(c->dataList().size()); });
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.fake.lastRequest("/history/delete")->field("DeviceId"), kDc.toStdString());
    EXPECT_TRUE(c->dataList().empty());
    EXPECT_TRUE(c->points(0).isEmpty());
    EXPECT_EQ(c->statistics(0), HistoryStats {});
    EXPECT_EQ(c->selectedStatistics(), HistoryStats {});
    EXPECT_EQ(c->totalRecords(), "0");
    EXPECT_EQ(rowsAtNotice, std::vector<size_t> { 0 }); // one notice, with the lists already empty
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("delete_success")));
}

TEST(CloudHistoryShareTest, TheServiceRefusesDeletionOnAViewOnlyShare)
{
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // A different account from the fixture's default one, which is why this test builds its own
    // environment and handles the locale itself.
    testsupport::HistoryEnv env(QStringLiteral("13800000002"));
    // Takes control away on every share in the service's state before the deletion is tried, so
    // the refusal comes from the service.
    env.fake.service().withState([](fake::FakeState& s) {
        for (auto& share : s.shares)
            share.allowControl = 0;
        return 0;
    });
    DCCollectCloudDataController c(env.device(kDc));
    runTask(c.deleteCloudData());
    EXPECT_EQ(env.toasts.toasts.last().first, Kind::Error);
    EXPECT_EQ(
        env.fake.service().withState([](fake::FakeState& s) { return s.histories.count(kDc.toStdString()); }),
        0u);
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(CloudHistoryControllerTest, DcChannelSwitchCopiesTheChannelsStatistics)
{
    env.setRecords(kDc, 30, 60, kEnd);
    auto c = controller(kDc);
    runTask(c->getCloudData());
    QSignalSpy changed(c.get(), &CloudHistoryController::selectedChannelChanged);
    c->switchChannel(2);
    EXPECT_EQ(c->selectedStatistics(), c->statistics(2));
    c->switchChannel(0);
    EXPECT_EQ(c->selectedStatistics(), c->statistics(0));
    // Channels run from 0 to 2. Channel 7 is ignored: the selection stays at 0 and no signal is
    // sent, so the count stays at two, for 0 to 2 and back.
    c->switchChannel(7);
    EXPECT_EQ(c->selectedChannel(), 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(CloudHistoryControllerTest, SaveAndDownloadWriteTheLastRowsOnlyAfterASuccessfulQuery)
{
    env.setRecords(kSv, 30, 60, kEnd);
    auto c = controller(kSv);
    EXPECT_FALSE(runTask(c->saveToFile()));
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Info, tr_("no_data_to_save")));

    // No query has been run before this: the download fetches the rows itself, while saveToFile()
    // above only had its last rows to go by and found none.
    const auto file = runTask(c->downloadFile());
    ASSERT_TRUE(file);
    QFile f(file->filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 31 line breaks for 30 readings: one line more than there are rows.
    EXPECT_EQ(f.readAll().count('\n'), 31);
    EXPECT_TRUE(file->fileName().startsWith("D3A1000001_"));

    // A refused re-query saves nothing, although earlier rows are there.
    c->setStartTime(c->endTime());
    EXPECT_FALSE(runTask(c->downloadFile()));
    env.fake.service().addFault({ .path = "/v2/history/period", .code = 5, .times = 1 });
    // The range has to be valid again, otherwise the query would be refused before it used the
    // scripted fault.
    c->setStartTime(kEnd.addSecs(-600));
    EXPECT_FALSE(runTask(c->downloadFile()));
    EXPECT_EQ(env.toasts.toasts.last().first, Kind::Error);
}

TEST_F(CloudHistoryControllerTest, AHundredThousandRecordAnswerIsReadWhole)
{
    env.setRecords(kDc, 100000, 3600, kEnd);
    // The range is 100000 hours long and the oldest reading lies 99999 hours back, so all of them
    // fit. A span this long is far above ten days and gets the coarsest accuracy.
    auto c = controller(kDc, kEnd.addSecs(-100000LL * 3600), kEnd);
    runTask(c->getCloudData(), std::chrono::seconds(60));
    EXPECT_EQ(lastQueryValue("/v2/history/period", "accuracy"), "60m");
    ASSERT_EQ(c->dataList().size(), 100000u);
    EXPECT_EQ(c->dataList().front().time, kEnd);
    EXPECT_EQ(c->statistics(0).count, "100000");
}

// A million readings (about 50 MB of answer): the query counts them and the
// export writes them while the event loop keeps turning, with the same
// statistics and the same file as ever.
TEST_F(CloudHistoryControllerTest, AMillionReadingsAreCountedAndWrittenWhileTheLoopKeepsTurning)
{
    const QDateTime end(QDate(2026, 1, 20), QTime(12, 0));
    // The body is sent as prepared, so no records need to be stored for it. It applies once, and
    // the save further down works from the rows already loaded.
    env.fake.service().addFault({ .path = "/v2/history/period",
        .rawBody = testsupport::HistoryEnv::largeDcAnswer(1000000, end),
        .times = 1 });
    auto c = controller(kDc, end.addDays(-12), end);

    testsupport::LoopProbe querying;
    querying.start();
    runTask(c->getCloudData(), std::chrono::minutes(3));
    // Stopped before the checks, because recomputing the statistics there runs on this thread and
    // would count as a gap in the loop.
    querying.stop();
    ASSERT_EQ(c->dataList().size(), 1000000u);
    EXPECT_EQ(c->dataList().front().time, end);
    // The reference values are computed directly from the committed rows, so the figures gained
    // while the loop was turning must match a plain calculation for each channel.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c->statistics(i), computeHistoryStats(c->dataList(), i)) << i;
    EXPECT_EQ(c->selectedStatistics(), c->statistics(0));
    // On the loop's thread, the statistics and the freeing of the answer held
    // it still for seconds.
    EXPECT_GE(querying.ticks(), 3);
    // The longest gap is limited as well as the number of ticks: a few ticks at the start and end
    // would not rule out a long standstill between them.
    EXPECT_LT(querying.longestGapMs(), 1000);

    testsupport::LoopProbe saving;
    saving.start();
    const auto file = runTask(c->saveToFile(), std::chrono::minutes(3));
    saving.stop();
    ASSERT_TRUE(file);
    QFile written(file->absoluteFilePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both complete files when they differ.
    EXPECT_TRUE(written.readAll() == buildHistoryCsv(c->family(), c->dataList(), c->deviceModel()));
    EXPECT_GE(saving.ticks(), 3);
    EXPECT_LT(saving.longestGapMs(), 1000);
}

} // namespace cloud_history_controller_test
