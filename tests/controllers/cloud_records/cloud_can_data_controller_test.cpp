// The CAN record controller against the service stand-in: the records query
// and its filters, the rows it shows, its failures, the stored-data summary,
// the e-mail export, the deletion of one kind and the remembered span.
#include "controllers/cloud_records/cloud_can_data_controller.h"

#include "controllers/cloud_records/email_contacts.h"
#include "models/device_settings.h"
#include "services/storage_service.h"
#include "support/record_env.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace cloud_can_data_controller_test
{

using recordtest::at;
using recordtest::Json;
using recordtest::periodAnswer;
using testsupport::runTask;
using Kind = ToastUtil::Kind;

namespace
{

const QString kH5 = QStringLiteral("H5A1000001");
// The default span and the stored frames are both reckoned from this fixed moment, so expected
// texts such as 11:00:00 and 12:00:00 do not depend on the clock.
const QDateTime kEnd(QDate(2026, 3, 2), QTime(12, 0));

// GoogleTest builds a new fixture object for each test, so env, with its requests and toasts,
// belongs to one test alone.
class CloudCanDataControllerTest : public ::testing::Test
{
protected:
    // Toasts are compared through tr_, so the locale is pinned. The row cells and summary lines
    // are expected in Chinese even under en_US: they do not follow this setting.
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    // The locale is set for the whole process; without the reset it would carry over into tests of
    // other fixtures.
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // The span is the hour from 11:00:00 to 12:00:00, which holds all of storeFrames. The newest
    // frame lies exactly on the end and is still expected in the answers, so the end counts as
    // inside the span.
    std::unique_ptr<CloudCanDataController> controller(const QString& id = kH5)
    {
        auto c = std::make_unique<CloudCanDataController>(env.device(id));
        c->setStartTime(kEnd.addSecs(-3600));
        c->setEndTime(kEnd);
        return c;
    }

    // Frames of every kind, a minute apart, the last at kEnd.
    void storeFrames()
    {
        // A record's cells are time, data, id, extended flag, remote flag. The four frames cover
        // each pairing of the two flags, written as booleans in the first two and as numbers in
        // the last two, so both spellings pass through the queries. They are stored oldest first,
        // the reverse of the order in which the rows are shown.
        recordtest::store(env, kH5, "7",
            Json::array({ { at(kEnd.addSecs(-180)), "01 02", "00000123", false, false },
                { at(kEnd.addSecs(-120)), "03 04", "18FF50E5", true, false },
                { at(kEnd.addSecs(-60)), "05", "000007DF", 0, 1 }, { at(kEnd), "06", "1CEBFF00", 1, 1 } }));
    }

    // Every stored frame has its own id, so comparing this list checks which frames are shown and
    // their order at once.
    QStringList frameIds(const CloudCanDataController& c)
    {
        QStringList ids;
        for (const CanCloudDataRow& r : c.rows())
            ids << r.frameId;
        return ids;
    }

    testsupport::HistoryEnv env;
};

}

TEST_F(CloudCanDataControllerTest, QuerySendsItsParametersInOrderAndListsTheNewestFrameFirst)
{
    storeFrames();
    auto c = controller();
    QSignalSpy changed(c.get(), &CloudCanDataController::rowsChanged);
    runTask(c->getCloudData());
    const auto sent = env.fake.lastRequest("/history/period");
    ASSERT_TRUE(sent);
    // The names are gathered in the order they were sent and compared as a vector, so a swapped
    // pair of parameters fails as well as a missing one.
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "DeviceId", "DeviceType", "start_time", "end_time", "can_extd", "can_rtr" }));
    EXPECT_EQ(sent->queryValue("DeviceType"), "7");
    EXPECT_EQ(sent->queryValue("start_time"), "2026-03-02 11:00:00");
    // No filter has been set here: 255 is what the controller sends by default, and frames of both
    // formats and both types come back with it.
    EXPECT_EQ(sent->queryValue("can_extd"), "255");
    EXPECT_EQ(sent->queryValue("can_rtr"), "255");
    EXPECT_EQ(frameIds(*c), QStringList({ "1CEBFF00", "000007DF", "18FF50E5", "00000123" }));
    // The frame was stored with both flags 1, hence the extended remote text; the time cell keeps
    // the time of day and drops the date.
    EXPECT_EQ(c->rows().front(), (CanCloudDataRow { "接收", "12:00:00", "扩展远程帧", "1CEBFF00", "06" }));
    EXPECT_EQ(changed.count(), 1); // the rows of one answer arrive in one step
    // A query that succeeds shows the toast of its start and no second one at its end.
    EXPECT_EQ(env.toasts.toasts.size(), 1);
    EXPECT_EQ(env.toasts.toasts[0], qMakePair(Kind::Info, tr_("downloading_data")));
}

TEST_F(CloudCanDataControllerTest, TheFiltersTravelAndTheServiceHonoursThem)
{
    storeFrames();
    struct Case {
        int format, type;
        QStringList ids;
    };
    // A filter of 255 lets both values of its flag through, while 0 or 1 keeps only the matching
    // frames. With format 1 and type 255 the answer holds 18FF50E5, stored with true, and
    // 1CEBFF00, stored with 1: the two spellings match alike. With 1 and 0 only 18FF50E5 is left.
    const std::vector<Case> cases {
        { 0, 255, { "000007DF", "00000123" } },
        { 1, 255, { "1CEBFF00", "18FF50E5" } },
        { 255, 0, { "18FF50E5", "00000123" } },
        { 255, 1, { "1CEBFF00", "000007DF" } },
        { 1, 0, { "18FF50E5" } },
    };
    auto c = controller();
    for (const Case& k : cases) {
        // One controller serves all the cases, so both filters are set each time; otherwise a
        // value from the case before would still apply.
        c->setFrameFormat(k.format);
        c->setFrameType(k.type);
        runTask(c->getCloudData());
        const auto sent = env.fake.lastRequest("/history/period");
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->queryValue("can_extd"), std::to_string(k.format));
        EXPECT_EQ(sent->queryValue("can_rtr"), std::to_string(k.type));
        EXPECT_EQ(frameIds(*c), k.ids) << k.format << "/" << k.type;
    }
}

TEST_F(CloudCanDataControllerTest, FlagsAndTimeCellsReadAsTheTablesSay)
{
    struct Case {
        nlohmann::json record;
        CanCloudDataRow row;
    };
    // The time of day is cut out after a "T" or a space and without a trailing "Z"; a text with no
    // date is shown whole, and a number gives an empty cell. Missing or null flags read as 0, so
    // the frame is a standard data frame. A flag of 2 is accepted but makes the frame type
    // unknown. An id given as the number 3 becomes "3"; a missing or null id or data cell is
    // empty.
    const std::vector<Case> cases {
        { { "2024-05-01T08:30:15Z", "AA", "00000001" },
            { "接收", "08:30:15", "标准数据帧", "00000001", "AA" } },
        { { "2024-05-01 08:30:16", "AB", "2", true, false },
            { "接收", "08:30:16", "扩展数据帧", "2", "AB" } },
        { { "2024-05-01 08:30:17", "AC", 3, 1, 1 }, { "接收", "08:30:17", "扩展远程帧", "3", "AC" } },
        { { "2024-05-01 08:30:18", "AD", "4", false, true },
            { "接收", "08:30:18", "标准远程帧", "4", "AD" } },
        { { "12:30", "AE", "5", 2, 0 }, { "接收", "12:30", "未知", "5", "AE" } },
        { { 1714552215, nullptr, nullptr, nullptr, nullptr }, { "接收", "", "标准数据帧", "", "" } },
        { nlohmann::json::array({ "2024-05-01 08:30:19" }), { "接收", "08:30:19", "标准数据帧", "", "" } },
    };
    for (const Case& k : cases) {
        // rowsOf takes the list of records, so the single record is wrapped; push_back adds it as
        // one element even though it is a list itself.
        nlohmann::json values = nlohmann::json::array();
        values.push_back(k.record);
        const auto rows = CloudCanDataController::rowsOf(&values);
        ASSERT_TRUE(rows) << k.record.dump();
        ASSERT_EQ(rows->size(), 1);
        EXPECT_EQ(rows->front(), k.row) << k.record.dump();
    }
}

// Two outcomes must stay apart. An answer that cannot be used leaves the old rows standing and
// shows an error; a valid answer without records clears them and shows an information toast.
TEST_F(CloudCanDataControllerTest, FailuresKeepTheRowsShownAndNoRecordsEmptiesThem)
{
    storeFrames();
    struct Case {
        const char* name;
        std::optional<nlohmann::json> reply; // none: the service fails with HTTP 500
        bool kept;
        QPair<Kind, QString> toast;
    };
    // The border between the outcomes is narrow: a result entry with no "Series" at all, or an
    // empty "data" list, means no records, but a "Series" that is present and empty is an error.
    // One unreadable flag, such as "yes", fails the whole answer rather than just its row.
    const std::vector<Case> cases {
        { "refused", nlohmann::json { { "code", 5000 }, { "message", "busy" } }, true,
            { Kind::Error, tr_("request_error") } },
        { "transport", std::nullopt, true, { Kind::Error, tr_("request_error") } },
        { "empty series",
            nlohmann::json { { "code", 0 }, { "data", { { { "Series", nlohmann::json::array() } } } } }, true,
            { Kind::Error, tr_("request_error") } },
        { "bad flag", periodAnswer({ { "2024-05-01 08:30:15", "AA", "1", "yes", 0 } }), true,
            { Kind::Error, tr_("request_error") } },
        { "values not a list", periodAnswer("nope"), true, { Kind::Error, tr_("request_error") } },
        { "no series", nlohmann::json { { "code", 0 }, { "data", { { { "statement_id", 0 } } } } }, false,
            { Kind::Info, tr_("no_data_found") } },
        { "no data", nlohmann::json { { "code", 0 }, { "data", nlohmann::json::array() } }, false,
            { Kind::Info, tr_("no_data_found") } },
    };
    for (const Case& k : cases) {
        // Each case starts with a good query of four rows, so that keeping them and clearing them
        // can be told apart; the toasts of that query are then cleared away.
        auto c = controller();
        runTask(c->getCloudData());
        ASSERT_EQ(c->rows().size(), 4) << k.name;
        env.toasts.toasts.clear();
        // Both kinds of reply are used up by one request. If one lasted longer, it would also hit
        // the opening query of the next case, which needs its four rows.
        if (k.reply)
            env.replyOnce("/history/period", *k.reply);
        else
            env.fake.service().addFault({ .path = "/history/period", .status = 500, .times = 1 });
        runTask(c->getCloudData());
        EXPECT_EQ(c->rows().size(), k.kept ? 4 : 0) << k.name;
        EXPECT_EQ(env.toasts.toasts.last(), k.toast) << k.name;
    }
}

// The late answer carries one frame, 0000ABCD, that is not among the stored ones. If it were
// applied, that single row would replace the four rows of the second query.
TEST_F(CloudCanDataControllerTest, AnAnswerOvertakenByALaterQueryIsDropped)
{
    storeFrames();
    auto c = controller();
    // The first query's answer is held back until the second one has been answered.
    env.fake.service().addFault({ .path = "/history/period",
        .delayMs = 400,
        .replyBody = Json::parse(periodAnswer({ { "2026-03-02 10:00:00", "FF", "0000ABCD", 0, 0 } }).dump()),
        .times = 1 });
    // The query is already under way once the call returns: the wait below relies on that, as the
    // task itself is awaited only at the end.
    auto first = c->getCloudData();
    // No faults left means the first request has taken the delayed reply. If the second query were
    // started earlier, it might take that reply itself and the order would be lost.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return env.fake.service().faultsLeft("/history/period") == 0; }));
    runTask(c->getCloudData());
    ASSERT_EQ(frameIds(*c).size(), 4);
    // Waiting for the first task lets its late answer arrive before the rows are checked; without
    // this the check could pass before there was anything to drop.
    runTask(std::move(first));
    EXPECT_EQ(frameIds(*c), QStringList({ "1CEBFF00", "000007DF", "18FF50E5", "00000123" }));
}

TEST_F(CloudCanDataControllerTest, AnEmptySpanIsRefusedBeforeAnythingIsSent)
{
    auto c = controller();
    // Start and end are now both 12:00:00: the end must be later than the start, and equal is not
    // enough.
    c->setStartTime(kEnd);
    runTask(c->getCloudData());
    runTask(c->sendToMail(QStringLiteral("a@example.com")));
    EXPECT_TRUE(env.fake.requestsTo("/history/period").empty());
    EXPECT_TRUE(env.fake.requestsTo("/history/email").empty());
    // One toast for each call: the refusal comes before the toast that announces a download.
    ASSERT_EQ(env.toasts.toasts.size(), 2);
    EXPECT_EQ(env.toasts.toasts[1], qMakePair(Kind::Error, tr_("end_time_must_be_greater")));
}

TEST_F(CloudCanDataControllerTest, InfoShowsTheStoredSummaryAsText)
{
    storeFrames();
    auto c = controller();
    // onInit is what loads the summary; a controller that has only been built has none, as the
    // next test shows.
    runTask(c->onInit());
    EXPECT_EQ(env.fake.lastRequest("/history/info")->queryValue("DeviceType"), "7");
    EXPECT_EQ(c->storageTerm(), "12");
    EXPECT_EQ(c->totalCount(), "4");
    // The stored period runs from the oldest to the newest stored frame, here 11:57 to 12:00, and
    // not over the controller's own span, which starts at 11:00.
    EXPECT_EQ(c->storedPeriod(), QString::fromStdString(at(kEnd.addSecs(-180)) + " ~ " + at(kEnd)));

    // A refused or failed load changes nothing.
    env.replyOnce("/history/info", { { "code", 5001 }, { "message", "no" } });
    runTask(c->loadHistoryInfo());
    env.fake.service().addFault({ .path = "/history/info", .status = 500, .times = 1 });
    runTask(c->loadHistoryInfo());
    EXPECT_EQ(c->totalCount(), "4");

    // The pages' lines of the summary and the span's times.
    const QString period = c->storedPeriod();
    EXPECT_EQ(c->storageTermLine(), QString::fromUtf8("保存期限：12个月"));
    EXPECT_EQ(c->summaryLine(), QString::fromUtf8("保存期限：12个月    |    当前查询范围：") + period);
    EXPECT_EQ(c->periodLine(), QString::fromUtf8("时间范围：") + period);
    EXPECT_EQ(c->startTimeText(), "2026-03-02 11:00:00");
    EXPECT_EQ(c->endTimeText(), "2026-03-02 12:00:00");
}

TEST_F(CloudCanDataControllerTest, BeforeAnyInfoTheLinesHoldTheirLabelsAlone)
{
    // With nothing loaded the term and the period are empty texts, so the label and the unit stand
    // with nothing between them and no placeholder is put in.
    auto c = controller();
    EXPECT_EQ(c->storageTermLine(), QString::fromUtf8("保存期限：个月"));
    EXPECT_EQ(c->periodLine(), QString::fromUtf8("时间范围："));
}

TEST_F(CloudCanDataControllerTest, RowCellsAndCopyTextFollowTheColumns)
{
    struct Case {
        CanCloudDataRow row;
        QStringList cells;
        QString copy;
    };
    // cellText gives the five columns in order, while copyText leaves out the direction, starts
    // with the time and puts a label before each of the other three values.
    const std::vector<Case> cases {
        { { "接收", "08:30:15", "扩展数据帧", "18FF50E5", "01 02" },
            { "接收", "08:30:15", "扩展数据帧", "18FF50E5", "01 02" },
            "08:30:15,帧类型:扩展数据帧,帧ID:18FF50E5,数据:01 02" },
        // An empty id or data leaves the separators with nothing between them.
        { { "接收", "08:30:15", "标准远程帧", "", "" }, { "接收", "08:30:15", "标准远程帧", "", "" },
            "08:30:15,帧类型:标准远程帧,帧ID:,数据:" },
        { { "接收", "", "未知", "7DF", "" }, { "接收", "", "未知", "7DF", "" },
            ",帧类型:未知,帧ID:7DF,数据:" },
        // The direction cell is the page's own, whatever the row holds.
        { { "", "12:00:00", "标准数据帧", "", "FF" }, { "接收", "12:00:00", "标准数据帧", "", "FF" },
            "12:00:00,帧类型:标准数据帧,帧ID:,数据:FF" },
    };
    for (const Case& k : cases) {
        QStringList cells;
        for (int column = 0; column < CanCloudDataRow::kColumns; ++column)
            cells << k.row.cellText(column);
        EXPECT_EQ(cells, k.cells);
        EXPECT_EQ(k.row.copyText(), k.copy);
        // The first index past the last column gives an empty text.
        EXPECT_EQ(k.row.cellText(CanCloudDataRow::kColumns), QString());
    }
    QStringList titles;
    // The loop runs one step past both ends, so five columns give seven titles, of which the first
    // and the last must be empty.
    for (int column = -1; column <= CanCloudDataRow::kColumns; ++column)
        titles << CanCloudDataRow::columnTitle(column);
    EXPECT_EQ(titles, QStringList({ "", "方向", "时间标识", "帧类型", "帧ID", "数据", "" }));
    // One look per column, in column order. The loop below indexes this list up to kColumns, so a
    // new column needs an entry here too.
    const std::vector<CanCellLook> looks { CanCellLook::Receive, CanCellLook::Plain, CanCellLook::Plain,
        CanCellLook::MonoSemiBold, CanCellLook::Mono };
    for (int column = 0; column < CanCloudDataRow::kColumns; ++column)
        EXPECT_EQ(CanCloudDataRow::columnLook(column), looks[size_t(column)]) << column;
}

TEST_F(CloudCanDataControllerTest, MailSendsTheFiltersAndReportsEachAnswer)
{
    storeFrames();
    auto c = controller();
    // Only the format is narrowed; the export must carry the filter as a query does, with the same
    // six parameters in the same order and the address added last.
    c->setFrameFormat(1);
    runTask(c->sendToMail(QStringLiteral("a@example.com")));
    const auto sent = env.fake.lastRequest("/history/email");
    ASSERT_TRUE(sent);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent->query)
        names.push_back(k);
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "DeviceId", "DeviceType", "start_time", "end_time", "can_extd", "can_rtr", "email" }));
    EXPECT_EQ(sent->queryValue("can_extd"), "1");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("sent_to_email_check")));

    // Codes 5026 and 5027 have texts of their own. Any other refusal, such as 5100, is reported
    // with the service's message, "quota" here, or with the text for an unknown error when there
    // is none.
    const std::vector<std::pair<nlohmann::json, QPair<Kind, QString>>> answers {
        { { { "code", 5026 } }, { Kind::Error, tr_("no_data_in_time_range") } },
        { { { "code", 5027 } }, { Kind::Error, tr_("export_data_failed") } },
        { { { "code", 5100 }, { "message", "quota" } },
            { Kind::Error, trParams("send_failed", { { "error", "quota" } }) } },
        { { { "code", 5100 } },
            { Kind::Error, trParams("send_failed", { { "error", tr_("unknown_error") } }) } },
    };
    for (const auto& [reply, toast] : answers) {
        env.replyOnce("/history/email", reply);
        runTask(c->sendToMail(QStringLiteral("a@example.com")));
        EXPECT_EQ(env.toasts.toasts.last(), toast) << reply.dump();
    }
    // The stand-in has no frames in an old span.
    c->setStartTime(kEnd.addDays(-30));
    c->setEndTime(kEnd.addDays(-29));
    runTask(c->sendToMail(QStringLiteral("a@example.com")));
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Error, tr_("no_data_in_time_range")));
}

TEST_F(CloudCanDataControllerTest, DeletionEmptiesOnlyTheFramesAndKeepsTheRowsShown)
{
    storeFrames();
    // A record of the same device under another type, which the deletion of type 7 must leave
    // alone.
    recordtest::store(env, kH5, "6", Json::array({ Json::array({ at(kEnd), "41" }) }));
    auto c = controller();
    runTask(c->getCloudData());
    runTask(c->deleteCloudData());
    const auto sent = env.fake.lastRequest("/history/delete");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("DeviceType"), "7");
    EXPECT_EQ(env.toasts.toasts.last(), qMakePair(Kind::Success, tr_("delete_success")));
    // This test never loads the summary itself, so the 0 shows that a successful deletion does.
    EXPECT_EQ(c->totalCount(), "0"); // reloaded
    EXPECT_EQ(c->rows().size(), 4); // shown until the next query
    // Records are kept under the device id and the type, so this counts what is left under
    // "H5A1000001/6".
    const std::size_t serial = env.fake.service().withState(
        [&](fake::FakeState& s) { return s.storedRecords[kH5.toStdString() + "/6"].size(); });
    EXPECT_EQ(serial, 1u);
    runTask(c->getCloudData());
    EXPECT_TRUE(c->rows().empty());

    // A refusal says why, a failure says what failed.
    env.replyOnce("/history/delete", { { "code", 5003 }, { "message", "分享权限不可控制" } });
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Error, trParams("delete_failed", { { "error", "分享权限不可控制" } })));
    // Without a message the refusal falls back on the text for an unknown error, as the e-mail
    // export does.
    env.replyOnce("/history/delete", { { "code", 5003 } });
    runTask(c->deleteCloudData());
    EXPECT_EQ(env.toasts.toasts.last(),
        qMakePair(Kind::Error, trParams("delete_failed", { { "error", tr_("unknown_error") } })));
}

TEST_F(CloudCanDataControllerTest, AViewOnlyShareMayNotDelete)
{
    testsupport::HistoryEnv viewer(QStringLiteral("13800000002"));
    // The share lets the account see the device but not control it, and its expiry date lies far
    // ahead so that only the missing control right can cause the refusal.
    viewer.fake.service().withState([](fake::FakeState& s) {
        s.shares.push_back({ .deviceId = "H5A1000001",
            .owner = "13800000001",
            .receiver = "13800000002",
            .expireDate = "2099-01-01",
            .allowControl = 0,
            .shareCode = "",
            .shareToken = "" });
        return 0;
    });
    recordtest::store(viewer, kH5, "7", Json::array({ { at(kEnd), "01", "1", 0, 0 } }));
    CloudCanDataController c(viewer.device(kH5));
    runTask(c.deleteCloudData());
    EXPECT_EQ(viewer.toasts.toasts.last(),
        qMakePair(Kind::Error, trParams("delete_failed", { { "error", "分享权限不可控制" } })));
    const std::size_t left = viewer.fake.service().withState(
        [&](fake::FakeState& s) { return s.storedRecords[kH5.toStdString() + "/7"].size(); });
    EXPECT_EQ(left, 1u);
}

TEST_F(CloudCanDataControllerTest, TheSpanIsRememberedOnlyForADeviceWithStoredSettings)
{
    auto c = controller();
    // With no settings stored for the device, saving the span does nothing; above all it must not
    // create settings as a side effect. StorageService is shared through instance(), so the test
    // needs kH5 to have none when it begins.
    c->saveLastQueryTimeRange();
    EXPECT_FALSE(c->getLastQueryTimeRange());
    EXPECT_FALSE(StorageService::instance().getDeviceSettings(kH5));

    // Storing the default settings is enough to make the device one whose span is remembered.
    runTask(StorageService::instance().saveDeviceSettings(
        kH5, StorageService::instance().getDeviceSettingsOrDefault(kH5)));
    // A reversed span is stored too: the pages store it before the query refuses it.
    c->setStartTime(kEnd);
    c->setEndTime(kEnd.addSecs(-60));
    c->saveLastQueryTimeRange();
    const auto range = c->getLastQueryTimeRange();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, kEnd);
    EXPECT_EQ(range->second, kEnd.addSecs(-60));
}

TEST_F(CloudCanDataControllerTest, ContactsKeepTheChosenAddressAcrossAReload)
{
    const QList<NotificationContact> listed { { 1, "a@example.com" }, { 2, "b@example.com" } };
    // An empty address means nothing was chosen. A listed address takes its entry with the listed
    // id; an address no longer listed is kept under the id -1 instead of being lost.
    EXPECT_EQ(EmailContacts::keep(listed, QString()), std::nullopt);
    EXPECT_EQ(EmailContacts::keep(listed, "b@example.com"), (NotificationContact { 2, "b@example.com" }));
    EXPECT_EQ(
        EmailContacts::keep(listed, "gone@example.com"), (NotificationContact { -1, "gone@example.com" }));

    auto c = controller();
    runTask(c->loadContacts());
    ASSERT_FALSE(c->contacts().isEmpty());
    c->setSelectedContact(NotificationContact { -1, "gone@example.com" });
    // The second load brings the list anew; the chosen address is not in it and must still be
    // selected afterwards, with its id of -1.
    runTask(c->loadContacts());
    EXPECT_EQ(c->selectedContact(), (NotificationContact { -1, "gone@example.com" }));
}

}
