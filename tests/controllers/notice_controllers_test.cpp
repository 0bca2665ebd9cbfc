// The page-owned controllers of the contacts and notice pages against the
// service stand-in.
#include "controllers/auth_controller.h"
#include "controllers/device_notice_controller.h"
#include "controllers/notification_contacts_controller.h"
#include "controllers/system_notice_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace notice_controllers_test
{

using testsupport::runTask;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace
{

// The account SetUp signs in; requests that name the user are expected to carry it as
// phone_number.
const QString kPhone = QStringLiteral("13800000001");

class NoticeControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The locale is fixed because one test compares literal English text ("Load contacts
        // failed: "), not only tr_ results.
        AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        runTask(temp.storage().init());
        fake.signIn(kPhone);
        Registry::resetInstance();
        // The registry was emptied just before, so this is the AuthController the tests find. The
        // phone marks it as signed in; an empty one signs it out again.
        Registry::instance().put(std::make_unique<AuthController>())->setLoginStatus(kPhone);
    }
    void TearDown() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(std::nullopt);
    }
    // The next answer on the path is this body.
    void answer(const std::string& path, Json body)
    {
        fake.service().addFault({ .path = path, .replyBody = body, .times = 1 });
    }
    // Empty until a request has reached the path, which lets the tests also use it as a wait
    // condition.
    std::optional<fake::RecordedRequest> last(const std::string& path) { return fake.lastRequest(path); }

    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
};

// Keeps the list order, so one comparison checks both content and order.
QStringList values(const QList<NotificationContact>& contacts)
{
    QStringList out;
    for (const auto& c : contacts)
        out << c.value;
    return out;
}

// ---- notification contacts ----

TEST(NotificationContactsPatternTest, AcceptsTheDocumentedAddressesOnly)
{
    // Together the rows fix the length of the last label at 2 to 4 letters: "cn", "org" and "info"
    // pass, "c" and "museu" fail. Hyphen and underscore are accepted on both sides of the "@".
    const struct {
        const char* address;
        bool valid;
    } rows[] = {
        { "a@b.cn", true },
        { "first.last-x_1@mail.example.info", true },
        { "a@b.museu", false }, // last label of 5
        { "a@localhost", false }, // no dot after "@"
        { "a@b.c", false }, // last label of 1
        { "a b@c.cn", false },
        { "a@@b.cn", false },
        { "用户@例子.cn", false }, // ASCII letters only
        { "a@b-c.d_e.org", true },
    };
    for (const auto& r : rows)
        EXPECT_EQ(NotificationContactsController::isValidEmail(QString::fromUtf8(r.address)), r.valid)
            << r.address;
}

// Covers a whole round: load, add, delete, each checked against the shown list and the last toast.
TEST_F(NoticeControllersTest, ContactsLoadThenAddTrimmedAddressAndEmptyTheField)
{
    NotificationContactsController c;
    runTask(c.loadContacts());
    EXPECT_EQ(values(c.emails()), QStringList { "demo@example.com" });
    EXPECT_EQ(values(c.phoneNumbers()), QStringList { "13800000009" });

    c.setEmailText("  Demo@Example.com  "); // differs only in case: not a duplicate
    QSignalSpy loading(&c, &NotificationContactsController::isLoadingChanged);
    runTask(c.addEmail());
    const auto sent = last("/v2/alert/notification/contact/add");
    ASSERT_TRUE(sent);
    // The whole field set is compared, so an additional field would fail too. The address goes out
    // without its outer spaces but with its capitals kept; an e-mail is sent as contact_type "1".
    EXPECT_EQ(sent->fields,
        (fake::Fields { { "phone_number", "13800000001" }, { "contact_type", "1" },
            { "contact_value", "Demo@Example.com" } }));
    EXPECT_EQ(c.emailText(), "");
    EXPECT_EQ(values(c.emails()), (QStringList { "demo@example.com", "Demo@Example.com" }));
    EXPECT_EQ(toasts.texts().last(), tr_("add_success"));
    EXPECT_FALSE(c.isLoading());
    // Loading must go on and off again, hence at least two changes; more are allowed.
    EXPECT_GE(loading.size(), 2);

    // deleteEmail takes the contact's id, not its position, so the id is read from the entry just
    // added.
    const int added = c.emails().last().id;
    runTask(c.deleteEmail(added));
    EXPECT_EQ(values(c.emails()), QStringList { "demo@example.com" });
    EXPECT_EQ(toasts.texts().last(), tr_("delete_success"));
}

TEST_F(NoticeControllersTest, RefusedInputIsCheckedBeforeLoadingAndSendsNothing)
{
    NotificationContactsController c;
    runTask(c.loadContacts());
    fake.service().clearRequests();
    // Created after the first load, whose own loading changes would otherwise be counted below.
    QSignalSpy loading(&c, &NotificationContactsController::isLoadingChanged);
    const struct {
        const char* email;
        const char* phone;
        const char* warning;
    } rows[] = {
        { "   ", nullptr, "enter_email_address" },
        { "a@b.museu", nullptr, "enter_valid_email" },
        { "x@localhost", nullptr, "enter_valid_email" },
        { " demo@example.com", nullptr, "email_already_exists" },
        { nullptr, "", "enter_phone_number" },
        { nullptr, "13800000009", "phone_already_exists" },
    };
    for (const auto& r : rows) {
        // Emptied for each row, so that a size of 1 proves this row gave exactly one warning.
        toasts.toasts.clear();
        if (r.email) {
            c.setEmailText(QString::fromUtf8(r.email));
            runTask(c.addEmail());
            EXPECT_EQ(c.emailText(), QString::fromUtf8(r.email)) << "the field keeps its text";
        } else {
            c.setPhoneText(QString::fromUtf8(r.phone));
            runTask(c.addPhone());
        }
        // Must stop the test on failure, since the next lines index the first toast.
        ASSERT_EQ(toasts.toasts.size(), 1) << r.warning;
        EXPECT_EQ(toasts.toasts[0].first, ToastUtil::Kind::Warning);
        EXPECT_EQ(toasts.toasts[0].second, tr_(r.warning));
    }
    EXPECT_EQ(loading.size(), 0);
    EXPECT_TRUE(fake.requestsTo("/v2/alert/notification/contact/add").empty());

    c.setPhoneText(QStringLiteral("13a8-00 9x"));
    EXPECT_EQ(c.phoneText(), "138009"); // the field keeps digits only
}

TEST_F(NoticeControllersTest, SignedOutLoadsAndAddsNothing)
{
    // Undoes the sign-in from SetUp. The service would still answer this account, so the empty
    // request lists below show that the controller itself stops.
    Registry::instance().find<AuthController>()->setLoginStatus(QString());
    NotificationContactsController c;
    runTask(c.loadContacts());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("not_logged_in") });
    c.setEmailText("new@example.org");
    runTask(c.addEmail());
    EXPECT_EQ(toasts.texts().last(), tr_("not_logged_in"));
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(fake.requestsTo("/v2/alert/notification/contacts").empty());
    EXPECT_TRUE(fake.requestsTo("/v2/alert/notification/contact/add").empty());
}

TEST_F(NoticeControllersTest, UnreadableListAndRefusedAddKeepWhatWasShown)
{
    NotificationContactsController c;
    runTask(c.loadContacts());
    answer("/v2/alert/notification/contacts",
        { { "code", 0 },
            { "data", { { "emails", Json::array({ { { "id", "7" }, { "value", "x@y.cn" } } }) } } } });
    runTask(c.loadContacts());
    EXPECT_TRUE(toasts.texts().last().startsWith("Load contacts failed: "))
        << toasts.texts().last().toStdString();
    EXPECT_EQ(values(c.emails()), QStringList { "demo@example.com" });

    // A refusal that brings its own message is shown word for word as an error, and the field
    // keeps its text so the user can correct it.
    answer("/v2/alert/notification/contact/add", { { "code", 5000 }, { "message", "邮箱格式不被接受" } });
    c.setEmailText("new@example.org");
    runTask(c.addEmail());
    EXPECT_EQ(toasts.toasts.last(), qMakePair(ToastUtil::Kind::Error, QStringLiteral("邮箱格式不被接受")));
    EXPECT_EQ(c.emailText(), "new@example.org");

    // Without a message in the refusal, the app's own plain text is shown instead.
    answer("/v2/alert/notification/contact/delete", { { "code", 5001 } });
    runTask(c.deletePhone(2));
    EXPECT_EQ(toasts.texts().last(), tr_("delete_failed_plain"));
}

// ---- device notices ----

Json notice(int id, const char* deviceId, const char* name, std::optional<bool> read = false)
{
    // The same message in each notice gives the search test a text that must not match.
    Json n { { "Id", id }, { "DeviceId", deviceId }, { "Message", "msg ab" },
        { "Date", "2026-12-01T08:00:00Z" } };
    // A null name leaves the key out altogether instead of writing a JSON null.
    if (name)
        n["DeviceName"] = name;
    // Three states are possible: true, false, and no "Read" key at all when nullopt is passed.
    if (read)
        n["Read"] = *read;
    return n;
}

// The ids in list order, which is how the tests see reversal, filtering and deletion.
QList<qint64> ids(const QList<NoticeRecord>& list)
{
    QList<qint64> out;
    for (const auto& n : list)
        out << n->value("Id").toLongLong();
    return out;
}

// Adds a way to start from a known list. The controllers made here have no route argument, so they
// use the query for all devices.
class DeviceNoticeControllerTest : public NoticeControllersTest
{
protected:
    // The controller with a list the stand-in answers (service order).
    std::unique_ptr<DeviceNoticeController> loaded(Json list)
    {
        auto c = std::make_unique<DeviceNoticeController>(QVariant());
        // Answers yes at once, so deletions go through without a dialog.
        c->setConfirmer([](QString) -> QCoro::Task<bool> { co_return true; });
        // Has to be queued before onReady, which sends the query itself.
        answer("/devicenotice/query", { { "code", 0 }, { "data", list } });
        runTask(c->onReady());
        return c;
    }
};

TEST_F(DeviceNoticeControllerTest, QueryReversesTheListAndReadsDataAsListTextOrNothing)
{
    auto c = loaded(Json::array({ notice(1, "A", "a"), notice(2, "B", "b"), notice(3, "C", "c") }));
    EXPECT_EQ(ids(c->shownList()), (QList<qint64> { 3, 2, 1 }));
    EXPECT_EQ(c->selectionFlags(), (QList<bool> { false, false, false }));

    // Here "data" is a string holding the JSON text of a list, and it is read like the list
    // itself.
    answer("/devicenotice/query", { { "code", 0 }, { "data", Json::array({ notice(9, "A", "a") }).dump() } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(ids(c->fullList()), QList<qint64> { 9 });
    // A success without "data" means an empty list, not an error, so no toast may follow.
    answer("/devicenotice/query", { { "code", 0 } });
    runTask(c->queryDeviceNotices());
    EXPECT_TRUE(c->fullList().isEmpty());
    EXPECT_TRUE(toasts.toasts.isEmpty());

    // Text that is valid JSON but no list is reported as a communication failure; the refusal with
    // code 3 below gets a different message.
    answer("/devicenotice/query", { { "code", 0 }, { "data", "{\"not\":\"a list\"}" } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("server_communication_failed") });
    answer("/devicenotice/query", { { "code", 3 } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(toasts.texts().last(), tr_("fetch_data_failed"));
    EXPECT_FALSE(c->isLoading());
}

namespace
{
// The same values of the same types, all the way down.
bool same(const QVariant& a, const QVariant& b)
{
    // Checked first because QVariant's own == converts between numeric types: an int 1 equals a
    // double 1.0 there. For the same reason maps and lists are walked by hand instead of being
    // compared whole.
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // QVariantMap keeps its keys sorted, so equal key sets give equal lists whatever order the
        // JSON had.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!same(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i]))
                return false;
        return true;
    }
    return a == b;
}
}

// A list of megabytes is read straight from the answer's text in parts: the
// records, their order and every value's type are those the plain reading
// of the same list gives; an element that is no object still fails the
// whole list, and a refusal still shows its text.
TEST_F(DeviceNoticeControllerTest, ALongListReadsFromTheTextAsThePlainReadingReadsIt)
{
    // The records mix what a reader could get wrong: escaped quotes and backslashes, characters
    // beyond ASCII, negative and fractional numbers, nulls, nested lists and objects, and the
    // largest unsigned 64-bit integer, which no signed type holds.
    Json list = Json::array();
    for (int i = 0; i < 12000; ++i)
        list.push_back({ { "Id", i }, { "Read", i % 3 == 0 }, { "DeviceId", "D4A" + std::to_string(i) },
            { "DeviceName", "名 \"q\" \\ \u00e9 😀" }, { "Date", "2026-12-01T08:00:00.000Z" },
            { "Message", std::string(60, char('a' + i % 26)) }, { "Below", -5 - i }, { "Real", 1.5 },
            { "Nested", { { "b", Json::array({ 1, nullptr, { { "c", "d" } } }) }, { "a", true } } },
            { "Null", nullptr }, { "Big", 18446744073709551615ULL } });
    // Guards the premise of the test. With 12,000 records, 1 MiB is passed once they average 88
    // bytes; smaller ones might no longer count as a long list.
    ASSERT_GT(list.dump().size(), 1024u * 1024u);
    // The reference comes from parsing the same text in one go, then reversing it, because the
    // controller shows the service's last notice first.
    QList<NoticeRecord> expected = NoticeListUtil::readNoticeList(nlohmann::json::parse(list.dump()));
    std::reverse(expected.begin(), expected.end());

    auto c = loaded(list);
    ASSERT_EQ(c->fullList().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_TRUE(same(QVariant(*c->fullList()[i]), QVariant(*expected[i]))) << "notice " << i;
    EXPECT_TRUE(toasts.toasts.isEmpty());

    Json broken = list;
    // One bare number in the middle: thousands of good records come before it, and none of them
    // may replace the shown list.
    broken[7000] = 5;
    answer("/devicenotice/query", { { "code", 0 }, { "data", broken } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(toasts.texts(), QStringList { tr_("server_communication_failed") });
    EXPECT_EQ(c->fullList().size(), expected.size()) << "what was shown stays";

    // The refusal carries a complete list as well; the code decides, and its "msg" is shown
    // unchanged.
    answer("/devicenotice/query", { { "code", 3 }, { "msg", "refused" }, { "data", list } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(toasts.texts().last(), "refused");
}

TEST_F(DeviceNoticeControllerTest, RouteArgumentChoosesTheQuery)
{
    // Only a map with a non-empty deviceId leads to the query for one device. An empty id, a bare
    // string holding an id, and no argument all fall back to the query for all devices.
    const struct {
        QVariant argument;
        const char* path;
    } rows[] = {
        { QVariantMap { { "deviceId", "D4A1000001" }, { "deviceName", "D4" } }, "/v2/devicenotice/query" },
        { QVariantMap { { "deviceId", "" } }, "/devicenotice/query" },
        { QVariant(QStringLiteral("D4A1000001")), "/devicenotice/query" },
        { QVariant(), "/devicenotice/query" },
    };
    for (const auto& r : rows) {
        fake.service().clearRequests();
        DeviceNoticeController c(r.argument);
        runTask(c.onReady());
        ASSERT_EQ(fake.requests().size(), 1u) << r.path;
        EXPECT_EQ(fake.requests()[0].path, r.path);
    }
    EXPECT_EQ(fake.requests()[0].path, "/devicenotice/query");
    DeviceNoticeController one(QVariantMap { { "deviceId", "D4A1000001" }, { "deviceName", "D4" } });
    runTask(one.onReady());
    EXPECT_EQ(last("/v2/devicenotice/query")->queryValue("device_id").value_or(""), "D4A1000001");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(one.fullList().isEmpty());
    for (const auto& n : one.fullList())
        EXPECT_EQ(n->value("DeviceId").toString(), "D4A1000001");
}

TEST_F(DeviceNoticeControllerTest, SearchMatchesIdOrNameInAnyCaseButNeverTheMessage)
{
    // Notice 1 matches "ab" by its id, notice 2 by its name. Notice 3 has no name, which must
    // neither match nor stop the search, and is still found by its id.
    auto c = loaded(Json::array({ notice(1, "xAbx", "n1"), notice(2, "D2", "My AB device"),
        notice(3, "D3", nullptr), notice(4, "D4", "other") }));
    c->setSearchKeyword("  aB ");
    EXPECT_EQ(c->searchKeyword(), "aB");
    EXPECT_EQ(ids(c->shownList()), (QList<qint64> { 2, 1 })); // "msg ab" in every message matches nothing
    c->setSearchKeyword("d3");
    EXPECT_EQ(ids(c->shownList()), QList<qint64> { 3 });
    // The keyword "d3" is still set when the new list arrives, so only "D3x" is shown until the
    // search is cleared.
    answer("/devicenotice/query",
        { { "code", 0 }, { "data", Json::array({ notice(5, "D3x", "n"), notice(6, "E", "e") }) } });
    runTask(c->queryDeviceNotices());
    EXPECT_EQ(ids(c->shownList()), QList<qint64> { 5 }); // a new list under the keyword
    c->clearSearch();
    EXPECT_EQ(ids(c->shownList()), (QList<qint64> { 6, 5 }));
}

TEST_F(DeviceNoticeControllerTest, ReadMarksOnlyUnreadNoticesAndSendsEvenAnEmptySelection)
{
    std::optional<bool> none;
    auto c = loaded(
        Json::array({ notice(1, "A", "a", true), notice(2, "B", "b", none), notice(3, "C", "c", false) }));
    // shown: 3 (unread), 2 (no "Read"), 1 (read)
    c->readDeviceNotice(2);
    c->readDeviceNotice(1);
    // Positions count in the shown list: 2 is notice 1, already read, and 1 is notice 2, whose
    // missing "Read" is not taken as unread. Neither sends a request.
    EXPECT_TRUE(fake.requestsTo("/v2/devicenotice/read").empty());
    c->readDeviceNotice(0);
    ASSERT_TRUE(waitUntil([&] { return last("/v2/devicenotice/read").has_value(); }));
    EXPECT_EQ(last("/v2/devicenotice/read")->json, Json({ { "Id", 3 } }));
    EXPECT_TRUE(c->fullList()[0]->value("Read").toBool()); // the same record in both lists

    c->toggleSelectMode();
    // Without this the wait below would end at once on the request for notice 3.
    fake.service().clearRequests();
    c->readSelectedNotices();
    EXPECT_FALSE(c->isSelectMode());
    ASSERT_TRUE(waitUntil([&] { return last("/v2/devicenotice/read").has_value(); }));
    EXPECT_EQ(last("/v2/devicenotice/read")->json, Json({ { "Ids", Json::array() } }));

    fake.service().addFault({ .path = "/v2/devicenotice/read", .status = 500 });
    c->readAllNotices();
    // The request for the empty selection is still in the log, so the second one is that of
    // readAllNotices.
    ASSERT_TRUE(waitUntil([&] { return fake.requestsTo("/v2/devicenotice/read").size() >= 2; }));
    for (const auto& n : c->shownList())
        EXPECT_TRUE(n->value("Read").toBool()); // a failed read keeps the marks
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(DeviceNoticeControllerTest, DeletesApplyByIdAndAFailureKeepsEverything)
{
    // Reversed, the list is 5, 4, 3, 2, 1. The keyword "k" leaves 4, 3, 1, so positions in the
    // shown and the full list differ.
    auto c = loaded(Json::array({ notice(1, "K1", "a"), notice(2, "Z", "b"), notice(3, "K3", "c"),
        notice(4, "K4", "d"), notice(5, "Z5", "e") }));
    c->setSearchKeyword("k");
    ASSERT_EQ(ids(c->shownList()), (QList<qint64> { 4, 3, 1 }));
    c->toggleSelectMode();
    c->toggleSelected(0);
    c->toggleSelected(2);
    EXPECT_EQ(c->selectedCount(), 2);

    // Fails one request only; the same call repeated below succeeds. Selection and select mode
    // must survive the failure for that second try.
    fake.service().addFault({ .path = "/v2/devicenotice/delete", .status = 500, .times = 1 });
    runTask(c->deleteSelectedNotices());
    EXPECT_EQ(toasts.texts().last(), tr_("server_communication_failed_retry"));
    EXPECT_EQ(ids(c->fullList()).size(), 5);
    EXPECT_TRUE(c->isSelectMode());
    EXPECT_EQ(c->selectedCount(), 2);

    runTask(c->deleteSelectedNotices());
    // Positions 0 and 2 of the shown list are sent as the ids 4 and 1, in shown order.
    EXPECT_EQ(last("/v2/devicenotice/delete")->json, Json({ { "Ids", Json::array({ 4, 1 }) } }));
    EXPECT_EQ(ids(c->shownList()), QList<qint64> { 3 });
    // Removal goes by id. Taking positions 0 and 2 from the full list would have removed 5 and 3
    // instead of 4 and 1.
    EXPECT_EQ(ids(c->fullList()), (QList<qint64> { 5, 3, 2 }));
    EXPECT_FALSE(c->isSelectMode());
    EXPECT_EQ(c->selectionFlags(), QList<bool> { false });

    runTask(c->deleteAllNotices()); // under the keyword: only the shown ones go
    EXPECT_EQ(last("/v2/devicenotice/delete")->json, Json({ { "Ids", Json::array({ 3 }) } }));
    EXPECT_TRUE(c->shownList().isEmpty());
    EXPECT_EQ(ids(c->fullList()), (QList<qint64> { 5, 2 }));

    // A refusal by code, unlike the status 500 above, gives the plain message without a hint to
    // retry. With the search cleared, position 0 is notice 5, and it stays.
    answer("/v2/devicenotice/delete", { { "code", 7 } });
    c->clearSearch();
    runTask(c->deleteDeviceNotice(0));
    EXPECT_EQ(toasts.texts().last(), tr_("delete_failed_plain"));
    EXPECT_EQ(ids(c->fullList()), (QList<qint64> { 5, 2 }));
}

TEST_F(DeviceNoticeControllerTest, LeavingSelectModeClearsTheSelection)
{
    auto c = loaded(Json::array({ notice(1, "A", "a"), notice(2, "B", "b") }));
    c->toggleSelected(0);
    EXPECT_EQ(c->selectedCount(), 0); // outside select mode nothing is selected
    c->toggleSelectMode();
    c->toggleSelected(1);
    EXPECT_EQ(c->selectedCount(), 1);
    // Leaving the mode drops the marks, so they cannot carry over when it is entered again.
    c->toggleSelectMode();
    EXPECT_EQ(c->selectedCount(), 0);
}

// ---- system notices ----

class SystemNoticeControllerTest : public NoticeControllersTest
{
protected:
    void SetUp() override
    {
        // Runs first because it resets the registry; a menu controller registered earlier would be
        // lost.
        NoticeControllersTest::SetUp();
        menu = Registry::instance().put(std::make_unique<UserMenuController>());
    }
    // Owned by the registry and valid until TearDown resets it. The notice controller reports its
    // count here.
    UserMenuController* menu = nullptr;
};

TEST_F(SystemNoticeControllerTest, QueryReversesAndCountsDeleteLowersReadLeavesTheCount)
{
    SystemNoticeController c;
    c.setConfirmer([](QString) -> QCoro::Task<bool> { co_return true; });
    runTask(c.onReady());
    ASSERT_EQ(c.notices().size(), 4);
    EXPECT_EQ(c.notices()[0]->value("Id").toLongLong(), 4); // the service's last first
    EXPECT_EQ(menu->systemNoticeCount(), 4);

    // Position 0 is notice 4. Unlike the device notices, which send JSON, the id goes out as a
    // form field.
    c.readSystemNotice(0);
    ASSERT_TRUE(waitUntil([&] { return last("/systemnotice/read").has_value(); }));
    EXPECT_EQ(last("/systemnotice/read")->fields, (fake::Fields { { "Id", "4" } }));
    EXPECT_EQ(menu->systemNoticeCount(), 4);
    c.readSystemNotice(3); // already read: no request
    EXPECT_EQ(fake.requestsTo("/systemnotice/read").size(), 1u);

    // Position 1 is notice 3. Removing it leaves 4, 2, 1 and lowers the count from 4 to 3.
    runTask(c.deleteSystemNotice(1));
    EXPECT_EQ(last("/systemnotice/delete")->fields, (fake::Fields { { "Id", "3" } }));
    EXPECT_EQ(c.notices().size(), 3);
    EXPECT_EQ(menu->systemNoticeCount(), 3);

    // Sets the count out of step with the list on purpose: the next deletion must leave it at 0
    // and not take it to -1.
    menu->updateSystemNoticeCount(0);
    runTask(c.deleteSystemNotice(0));
    EXPECT_EQ(menu->systemNoticeCount(), 0);

    // Two of the four notices are gone by now; the refused deletion must leave the other two.
    answer("/systemnotice/delete", { { "code", 9 } });
    runTask(c.deleteSystemNotice(0));
    EXPECT_EQ(toasts.texts().last(), tr_("delete_failed_plain"));
    EXPECT_EQ(c.notices().size(), 2);

    // A null "data" is an empty list, not an unreadable answer, so the shown notices go.
    answer("/systemnotice/query", { { "code", 0 }, { "data", nullptr } });
    runTask(c.querySystemNotices());
    EXPECT_TRUE(c.notices().isEmpty());
    EXPECT_EQ(menu->systemNoticeCount(), 0);
}

TEST_F(SystemNoticeControllerTest, FailedOrUnreadableQueryReportsAndKeepsTheList)
{
    SystemNoticeController c;
    runTask(c.onReady());
    // Attached after the successful first load, so it counts the failures below and nothing else.
    QSignalSpy failed(&c, &SystemNoticeController::queryFailed);
    // Both bodies are valid JSON that cannot be used: a list in text form whose elements are
    // numbers instead of objects, and a refusal whose "msg" is a number instead of text. The
    // status 500 further down is the third failure.
    for (const Json& body :
        { Json { { "code", 0 }, { "data", "[1, 2]" } }, Json { { "code", 1 }, { "msg", 5 } } }) {
        answer("/systemnotice/query", body);
        runTask(c.querySystemNotices());
    }
    fake.service().addFault({ .path = "/systemnotice/query", .status = 500, .times = 1 });
    runTask(c.querySystemNotices());
    EXPECT_EQ(failed.size(), 3);
    EXPECT_EQ(toasts.texts(), QStringList(3, tr_("server_communication_failed")));
    EXPECT_EQ(c.notices().size(), 4);
    EXPECT_EQ(menu->systemNoticeCount(), 4);
    EXPECT_FALSE(c.isLoading());

    // A readable refusal is no failed query: it brings a toast, but queryFailed stays at 3.
    answer("/systemnotice/query", { { "code", 1 } });
    runTask(c.querySystemNotices());
    EXPECT_EQ(failed.size(), 3);
    EXPECT_EQ(toasts.texts().last(), tr_("fetch_data_failed"));
}

// A notice list held as text whose one notice nests 30,000 objects deep
// (about 150 KB): refused as unreadable before it is read into a record.
std::string deepNoticeListText()
{
    std::string text = "[";
    for (int i = 0; i < 30000; ++i)
        text += R"({"a":)";
    // The closing braces balance the 30,000 openings around the innermost 1, so the text is
    // well-formed and its depth is the only reason to refuse it.
    text += "1" + std::string(30000, '}') + "]";
    return text;
}

TEST_F(SystemNoticeControllerTest, ADeeplyNestedNoticeTextIsUnreadableOnBothNoticePages)
{
    SystemNoticeController system;
    runTask(system.onReady());
    answer("/systemnotice/query", { { "code", 0 }, { "data", deepNoticeListText() } });
    runTask(system.querySystemNotices());
    EXPECT_EQ(system.notices().size(), 4); // what was shown stays

    // Starts with no list, so after the refusal it is still empty, while the system page keeps its
    // four notices.
    DeviceNoticeController device { QVariant() };
    answer("/devicenotice/query", { { "code", 0 }, { "data", deepNoticeListText() } });
    runTask(device.onReady());
    EXPECT_TRUE(device.fullList().isEmpty());
    // One message from each page.
    EXPECT_EQ(toasts.texts(), QStringList(2, tr_("server_communication_failed")));
}

TEST(SystemNoticeLinkTest, OnlyWebAddressesOpen)
{
    const struct {
        const char* link;
        bool opens;
    } rows[] = {
        { "https://example.com/a?b=1", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "mailto:a@b.cn", false },
        { "ftp://example.com", false },
        { "https://", false },
        { "example.com", false },
    };
    for (const auto& r : rows)
        EXPECT_EQ(SystemNoticeController::isOpenableLink(QUrl(QString::fromUtf8(r.link), QUrl::StrictMode)),
            r.opens)
            << r.link;
    // Outer spaces are removed; a blank or missing "Url" gives an empty string.
    EXPECT_EQ(SystemNoticeController::linkOf({ { "Url", "  https://x.cn  " } }), "https://x.cn");
    EXPECT_EQ(SystemNoticeController::linkOf({ { "Url", "   " } }), "");
    EXPECT_EQ(SystemNoticeController::linkOf({}), "");
}

}

} // namespace notice_controllers_test
