// The share lists' controller per page set against the service stand-in, and
// the group pages' rules (name weights, device search, other-group names).
#include "controllers/device_actions_model.h"
#include "controllers/group_controller.h"
#include "controllers/shared_devices_controller.h"

#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace shared_devices_controller_test
{

using testsupport::runTask;
using Json = nlohmann::ordered_json;
using Set = SharedDevicesController::PageSet;
using Side = SharedDevicesController::Side;
using Verdict = SharedDevicesController::Verdict;

namespace
{

const QString kPhone = QStringLiteral("13800000001");

// The allow value is a Json rather than an int, so that a test can send a wrong type, such as the
// string "1", in an otherwise valid record.
Json share(const char* id, Json allow = 1)
{
    return { { "device_id", id }, { "device_name", "D" }, { "shared_phone_number", "13800000002" },
        { "expire_date", "2027-12-31T23:59:59" }, { "allow_control", allow } };
}

class SharedDevicesControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        runTask(temp.storage().init());
        fake.signIn(kPhone);
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }
    // Replaces the reply for one request to this path. It must be queued before the controller
    // call it is meant for, and a second load needs a second call.
    void answer(const std::string& path, Json body)
    {
        fake.service().addFault({ .path = path, .replyBody = body, .times = 1 });
    }
    // Makes one request end in HTTP status 500, which the controller treats as a failure, unlike a
    // reply with a non-zero code, which is a refusal.
    void failOnce(const std::string& path)
    {
        fake.service().addFault({ .path = path, .status = 500, .times = 1 });
    }

    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
};

enum class Change { Expiry, Control, Cancel, Delete };
// The kinds of reply a change can meet. MessageNotText is a refusal whose message is a number: the
// body is valid JSON, but the phone's pages handle it like a failed request, not like a refusal.
enum class Answer { Done, RefusedBare, RefusedWithMessage, MessageNotText, Fails };

// One row of the policy table: a page set, a change and a reply lead to one verdict.
struct PolicyCase {
    const char* name;
    Set set;
    Change change;
    Answer answer;
    Verdict expected; // a message ending in "…" is compared up to it
};

// GoogleTest finds this by argument lookup and prints the case name in failure output instead of
// the raw bytes of the struct.
void PrintTo(const PolicyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharePolicyTest : public SharedDevicesControllerTest, public ::testing::WithParamInterface<PolicyCase>
{
};

// Expiry and control changes go to the same path, so a reply queued for one would be used up by
// the other. The fields in the request tell them apart.
const char* pathOf(Change c)
{
    switch (c) {
    case Change::Expiry:
    case Change::Control:
        return "/v2/bind/share/update";
    case Change::Cancel:
        return "/v2/bind/share/cancel";
    case Change::Delete:
        return "/v2/bind/delete";
    }
    return "";
}

}

// Runs one table row: queue the reply, make the change, compare the verdict, then check that the
// user was told the same thing. The reply has to be queued first, because the controller sends its
// request during runTask.
TEST_P(SharePolicyTest, EachChangeEndsInTheVerdictOfItsPageSet)
{
    const PolicyCase& c = GetParam();
    const std::string path = pathOf(c.change);
    switch (c.answer) {
    case Answer::Done:
        answer(path, { { "code", 0 } });
        break;
    case Answer::RefusedBare:
        answer(path, { { "code", 5022 } });
        break;
    case Answer::RefusedWithMessage:
        answer(path, { { "code", 5022 }, { "message", "分享不存在" } });
        break;
    case Answer::MessageNotText:
        answer(path, { { "code", 5022 }, { "message", 7 } });
        break;
    case Answer::Fails:
        failOnce(path);
        break;
    }
    // Deleting is tried from the list of received shares, while the other changes are made by the
    // owner of the share.
    SharedDevicesController controller(
        c.change == Change::Delete ? Side::Received : Side::Mine, c.set, &ApiService::instance());
    Verdict v;
    switch (c.change) {
    case Change::Expiry:
        v = runTask(controller.updateExpireDate("D4A1000001", QDate(2027, 1, 2)));
        break;
    case Change::Control:
        v = runTask(controller.updateControl("D4A1000001", false));
        break;
    case Change::Cancel:
        v = runTask(controller.cancelShare("D4A1000001"));
        break;
    case Change::Delete:
        v = runTask(controller.deleteDevice("D4A1000001"));
        break;
    }
    EXPECT_EQ(v.ok, c.expected.ok);
    EXPECT_EQ(v.title, c.expected.title);
    // An expected text ending in "…" stands for a prefix followed by error detail whose wording is
    // not fixed here. "修改失败: …" has 7 characters, so the message must start with the first 6 and
    // be longer than 7, which means at least 2 characters of detail.
    if (c.expected.message.endsWith(QStringLiteral("…")))
        EXPECT_TRUE(v.message.startsWith(c.expected.message.chopped(1))
            && v.message.size() > c.expected.message.size())
            << v.message.toStdString();
    else
        EXPECT_EQ(v.message, c.expected.message);
    // The verdict is what the snackbar showed, once.
    ASSERT_EQ(toasts.snackbars.size(), 1);
    EXPECT_EQ(toasts.snackbars[0].second, v.title + ": " + v.message);
}

// The rows show where the page sets differ. When a request fails, the desktop shows a fixed text,
// while the phone adds the error detail after a colon. When the service refuses, the phone shows
// the service's message if there is one, else the fixed text. For expiry and control changes the
// phone's error title and fixed text are Chinese even under the English locale set by the fixture,
// but its cancel and delete errors and its successes are English.
INSTANTIATE_TEST_SUITE_P(Shares, SharePolicyTest,
    ::testing::Values(PolicyCase { "desktop_expiry_done", Set::Desktop, Change::Expiry, Answer::Done,
                          { true, "Success", "Update expire date successful" } },
        PolicyCase { "phone_control_done", Set::Mobile, Change::Control, Answer::Done,
            { true, "Success", "Update control permission successful" } },
        PolicyCase { "desktop_expiry_refused", Set::Desktop, Change::Expiry, Answer::RefusedBare,
            { false, "Error", "Update failed" } },
        PolicyCase { "phone_expiry_refused", Set::Mobile, Change::Expiry, Answer::RefusedBare,
            { false, "错误", "修改失败" } },
        PolicyCase { "phone_control_refused_with_message", Set::Mobile, Change::Control,
            Answer::RefusedWithMessage, { false, "错误", "分享不存在" } },
        PolicyCase { "desktop_control_fails", Set::Desktop, Change::Control, Answer::Fails,
            { false, "Error", "Update failed" } },
        PolicyCase { "phone_control_fails", Set::Mobile, Change::Control, Answer::Fails,
            { false, "错误", "修改失败: …" } },
        PolicyCase { "phone_message_not_text_counts_as_failure", Set::Mobile, Change::Expiry,
            Answer::MessageNotText, { false, "错误", "修改失败: …" } },
        PolicyCase { "desktop_cancel_fails", Set::Desktop, Change::Cancel, Answer::Fails,
            { false, "Error", "Cancel share failed" } },
        PolicyCase { "phone_cancel_fails", Set::Mobile, Change::Cancel, Answer::Fails,
            { false, "Error", "Cancel share failed: …" } },
        PolicyCase { "phone_cancel_refused", Set::Mobile, Change::Cancel, Answer::RefusedBare,
            { false, "Error", "Cancel share failed" } },
        PolicyCase { "desktop_delete_fails", Set::Desktop, Change::Delete, Answer::Fails,
            { false, "Error", "Delete failed" } },
        PolicyCase { "phone_delete_fails", Set::Mobile, Change::Delete, Answer::Fails,
            { false, "Error", "Delete failed: …" } },
        PolicyCase { "phone_delete_refused", Set::Mobile, Change::Delete, Answer::RefusedWithMessage,
            { false, "Error", "分享不存在" } },
        PolicyCase { "phone_delete_done", Set::Mobile, Change::Delete, Answer::Done,
            { true, "Success", "Delete device successful" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A refused list is not an error to the user: the verdict stays ok and no snackbar appears. The
// page sets differ just in the entries, since the desktop drops the one it had and the phone keeps
// it.
TEST_F(SharedDevicesControllerTest, ALoadWithoutAListEmptiesTheDesktopsEntriesAndKeepsThePhones)
{
    for (const Set set : { Set::Desktop, Set::Mobile }) {
        SharedDevicesController controller(Side::Mine, set, &ApiService::instance());
        // Gives the controller one entry first. Without it, keeping and emptying the list would
        // look the same.
        answer("/v2/bind/share/list", { { "code", 0 }, { "data", Json::array({ share("D4A1000001") }) } });
        EXPECT_TRUE(runTask(controller.load()).ok);
        ASSERT_EQ(controller.entries().size(), 1);
        answer("/v2/bind/share/list", { { "code", 1 } });
        EXPECT_TRUE(runTask(controller.load()).ok); // a refused list shows nothing
        EXPECT_EQ(controller.entries().size(), set == Set::Desktop ? 0 : 1);
        EXPECT_FALSE(controller.isLoading());
    }
    EXPECT_TRUE(toasts.snackbars.isEmpty());
}

// Records of received shares carry the other person's number under share_phone_number, where the
// owner's list uses shared_phone_number. The first load proves that this key is read. In the
// second, allow_control is the string "1" instead of a number, which fails the whole load, and the
// entry from the first load stays.
TEST_F(SharedDevicesControllerTest, AnElementTheRecordRefusesFailsTheLoadAndKeepsTheEntries)
{
    SharedDevicesController controller(Side::Received, Set::Mobile, &ApiService::instance());
    Json received = share("D4A1000001");
    received.erase("shared_phone_number");
    received["share_phone_number"] = "13800000003";
    answer("/v2/bind/share/received", { { "code", 0 }, { "data", Json::array({ received }) } });
    runTask(controller.load());
    ASSERT_EQ(controller.entries().size(), 1);
    EXPECT_EQ(controller.entries()[0].phoneNumber, "13800000003");
    answer(
        "/v2/bind/share/received", { { "code", 0 }, { "data", Json::array({ share("D4A1000002", "1") }) } });
    const Verdict v = runTask(controller.load());
    EXPECT_EQ(v, (Verdict { false, "Error", "Load device list failed" }));
    EXPECT_EQ(controller.entries().size(), 1);
    EXPECT_FALSE(controller.isLoading());
}

// An unreadable reply differs from the refused list tested above: both page sets report an error
// and keep their entries, so here the desktop does not empty its list either.
TEST_F(SharedDevicesControllerTest, AnUnreadableListIsToldAndKeepsTheEntriesOnBothPageSets)
{
    const std::string listed
        = Json { { "code", 0 }, { "data", Json::array({ share("D4A1000001") }) } }.dump();
    // Valid JSON with 400 arrays inside one another as the device name. It tests the limit on
    // nesting depth, not the syntax.
    std::string nested = R"({"code":0,"data":[{"device_id":"D4A1000002","device_name":)";
    nested += std::string(400, '[') + "1" + std::string(400, ']') + "}]}";
    // The bodies fail at different stages: the first cannot be parsed, the second is nested too
    // deep, and the last three parse well but have the wrong shape. They are sent as raw text,
    // because a Json value could not hold the truncated one.
    const struct {
        const char* name;
        std::string body;
    } answers[] = {
        { "truncated", listed.substr(0, listed.size() / 2) },
        { "nested_too_deep", nested },
        { "data_not_a_list", R"({"code":0,"data":{"device_id":"D4A1000002"}})" },
        { "elements_not_objects", R"({"code":0,"data":[1,2]})" },
        { "not_an_object", "[]" },
    };
    for (const Set set : { Set::Desktop, Set::Mobile }) {
        SharedDevicesController controller(Side::Mine, set, &ApiService::instance());
        answer("/v2/bind/share/list", Json::parse(listed));
        runTask(controller.load());
        ASSERT_EQ(controller.entries().size(), 1);
        // One controller takes the five bad replies in a row, so this also shows that a failed
        // load leaves it ready for the next one.
        for (const auto& a : answers) {
            // The recorder keeps adding to its list, so it is cleared to count the snackbars of
            // this load alone.
            toasts.snackbars.clear();
            fake.service().addFault({ .path = "/v2/bind/share/list", .rawBody = a.body, .times = 1 });
            const Verdict v = runTask(controller.load());
            EXPECT_EQ(v, (Verdict { false, "Error", "Load device list failed" })) << a.name;
            EXPECT_EQ(toasts.snackbars.size(), 1) << a.name;
            EXPECT_EQ(controller.entries().size(), 1) << a.name;
            EXPECT_FALSE(controller.isLoading());
        }
    }
}

// The cut applies to the message, not to the whole snackbar, which puts the title and ": " before
// it. The verdict carries the shortened text too, so callers never receive the 100000 characters.
TEST_F(SharedDevicesControllerTest, TheServicesOwnRefusalIsCutToWhatASnackbarShows)
{
    const QString huge(100000, QChar('m'));
    for (const Change change : { Change::Expiry, Change::Cancel, Change::Delete }) {
        toasts.snackbars.clear();
        answer(pathOf(change), { { "code", 5022 }, { "message", huge.toStdString() } });
        SharedDevicesController controller(
            change == Change::Delete ? Side::Received : Side::Mine, Set::Desktop, &ApiService::instance());
        Verdict v;
        if (change == Change::Expiry)
            v = runTask(controller.updateExpireDate("D4A1000001", QDate(2027, 1, 2)));
        else if (change == Change::Cancel)
            v = runTask(controller.cancelShare("D4A1000001"));
        else
            v = runTask(controller.deleteDevice("D4A1000001"));
        EXPECT_FALSE(v.ok);
        EXPECT_EQ(v.message.size(), ToastUtil::kMaxMessageLength);
        // The ellipsis (U+2026) counts towards the limit, so one character fewer than
        // kMaxMessageLength is left of the service's text.
        EXPECT_TRUE(v.message.startsWith(huge.left(ToastUtil::kMaxMessageLength - 1)));
        EXPECT_TRUE(v.message.endsWith(QChar(0x2026)));
        ASSERT_EQ(toasts.snackbars.size(), 1);
        EXPECT_EQ(toasts.snackbars[0].second, v.title + ": " + v.message);
    }
}

// After a successful change the controller loads the list again by itself, with no call from the
// page. The request names the device and the changed value alone, so a control change sends no
// expire date along with it.
TEST_F(SharedDevicesControllerTest, ASuccessReloadsTheListAndTheRequestCarriesOnlyItsChange)
{
    SharedDevicesController controller(Side::Mine, Set::Mobile, &ApiService::instance());
    answer("/v2/bind/share/update", { { "code", 0 } });
    int loads = 0;
    // The changed signal is also emitted when the controller is not loading. Counting just the
    // emissions during a load makes the number equal to the loads started, as long as each start
    // is announced once.
    QObject::connect(&controller, &SharedDevicesController::changed, &controller, [&] {
        if (controller.isLoading())
            ++loads;
    });
    runTask(controller.updateControl("D4A1000001", true));
    EXPECT_EQ(loads, 1); // the reload started
    const auto sent = fake.service().requestsTo("/v2/bind/share/update");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fieldNames(), (std::vector<std::string> { "DeviceId", "AllowControl" }));
    // The permission goes out as "1" for true, not as "true".
    EXPECT_EQ(sent[0].field("AllowControl"), "1");
}

// pickerStartDay clamps a share's expire date into the range the picker offers: a date 3 days past
// becomes today, one 400 days ahead becomes the last day, and one 10 days ahead stays as it is.
TEST(SharePickerTest, RangeIsTodayToAYearAheadAndStartsInsideIt)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(SharedDevicesController::firstPickableDay(), today);
    // 31536000 seconds are 365 days, not a calendar year. Across a 29 February the range ends a
    // day earlier than the same date next year: from 2027-03-01 it reaches 2028-02-29.
    EXPECT_EQ(
        SharedDevicesController::lastPickableDay(), QDateTime::currentDateTime().addSecs(31536000).date());
    EXPECT_EQ(SharedDevicesController::pickerStartDay(today.addDays(-3)), today);
    EXPECT_EQ(SharedDevicesController::pickerStartDay(today.addDays(400)),
        SharedDevicesController::lastPickableDay());
    EXPECT_EQ(SharedDevicesController::pickerStartDay(today.addDays(10)), today.addDays(10));
}

// ---- group rules ----

struct WeightCase {
    const char* name;
    QString text;
    // The weight expected when counting by UTF-16 code units, to be compared with the limit of 16.
    int weight;
    bool accepted;
};

void PrintTo(const WeightCase& c, std::ostream* os)
{
    *os << c.name;
}

class GroupNameWeightTest : public ::testing::TestWithParam<WeightCase>
{
};

// Checks the weight and the refusal together, so that a change in counting and a change in the
// limit can be told apart. groupNameRefusal returns nothing for an accepted name and otherwise the
// text to show.
TEST_P(GroupNameWeightTest, SixteenByWeightOverCodeUnits)
{
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const WeightCase& c = GetParam();
    EXPECT_EQ(DeviceActionsModel::weightedLength(c.text, DeviceActionsModel::Counting::CodeUnits), c.weight);
    const auto refusal = DeviceActionsModel::groupNameRefusal(c.text);
    EXPECT_EQ(!refusal, c.accepted);
    if (refusal)
        EXPECT_EQ(*refusal, "Group name cannot exceed 16 characters (Chinese characters count as 2)");
    AppTranslations::setLocale(std::nullopt);
}

// Characters from U+4E00 to U+9FFF weigh 2 and other code units 1: three letters and seven Chinese
// characters give 3 + 14 = 17, one too many. The full-width comma lies outside that range and
// weighs 1. The emoji is stored as two surrogates of weight 1 each, so it leaves room for 14
// letters.
INSTANTIATE_TEST_SUITE_P(Weights, GroupNameWeightTest,
    ::testing::Values(WeightCase { "latin_16", QString(16, QChar('a')), 16, true },
        WeightCase { "latin_17", QString(17, QChar('a')), 17, false },
        WeightCase { "cjk_8", QString(8, QChar(0x4E00)), 16, true },
        WeightCase { "cjk_9", QString(9, QChar(0x9FFF)), 18, false },
        WeightCase { "latin_3_cjk_7", QStringLiteral("abc") + QString(7, QChar(0x5206)), 17, false },
        WeightCase { "full_width_comma_counts_1", QString(16, QChar(0xFF0C)), 16, true },
        WeightCase {
            "astral_counts_2", QString::fromUcs4(U"\U0001F600") + QString(14, QChar('a')), 16, true },
        WeightCase { "astral_over", QString::fromUcs4(U"\U0001F600") + QString(15, QChar('a')), 17, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The second name is 20 characters with its spaces and would exceed the limit of 16 if it were
// passed untrimmed.
TEST(GroupNameRuleTest, AnEmptyTrimmedNameIsRefused)
{
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(
        DeviceActionsModel::groupNameRefusal(QStringLiteral("   ").trimmed()), "Group name cannot be empty");
    // Spaces around a name neither count nor go out: callers trim first.
    EXPECT_FALSE(
        DeviceActionsModel::groupNameRefusal(QStringLiteral("  %1  ").arg(QString(16, 'a')).trimmed()));
    AppTranslations::setLocale(std::nullopt);
}

namespace
{
// The group id and the group name are separate arguments because a record may carry an id without
// a name, or a name that differs from the one in the group list.
DeviceModel device(const char* id, const char* name, std::optional<qint64> group = std::nullopt,
    std::optional<QString> groupName = std::nullopt)
{
    DeviceModel d;
    d.deviceId = id;
    d.deviceName = name;
    d.groupId = group;
    d.groupName = groupName;
    return d;
}

// Keeps the order of the devices, so comparing the result also checks the order in which a search
// returns them.
QStringList ids(const QList<DeviceModel>& devices)
{
    QStringList out;
    for (const auto& d : devices)
        out << d.deviceId;
    return out;
}
}

// The query is trimmed and then looked for anywhere in the name or the id: "c3000" is found in the
// middle of A7C3000003. A query of nothing but spaces trims to empty and returns the full list.
TEST(GroupDeviceSearchTest, QueriesMatchNameOrIdIgnoringCaseInRegistryOrder)
{
    const QList<DeviceModel> all { device("D4A1000001", "Boiler Room"), device("E6B2000002", "boiler east"),
        device("A7C3000003", "Pump") };
    const struct {
        const char* query;
        QStringList expected;
    } cases[] = {
        { "", { "D4A1000001", "E6B2000002", "A7C3000003" } },
        { "   ", { "D4A1000001", "E6B2000002", "A7C3000003" } },
        { "boiler", { "D4A1000001", "E6B2000002" } },
        { "  BOILER ", { "D4A1000001", "E6B2000002" } },
        { "c3000", { "A7C3000003" } },
        { "e6b", { "E6B2000002" } },
        { "nothing", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(GroupController::searchDevices(all, c.query)), c.expected) << c.query;
    EXPECT_TRUE(GroupController::searchDevices({}, "boiler").isEmpty());
    // None of these devices has a group id, so a group filter must leave them all out.
    EXPECT_EQ(ids(GroupController::groupDevices(all, 7)), QStringList());
}

// Tells which other group a device already belongs to, seen from group 3. There is no name when
// the device is in group 3 or in no group.
TEST_F(SharedDevicesControllerTest, AnotherGroupsNameComesFromTheRecordThenTheListThenUnknown)
{
    GroupController groups(ApiService::instance(), temp.storage());
    fake.service().addFault({ .path = "/v2/group/list",
        .replyBody = Json { { "code", 0 },
            { "data",
                Json::array(
                    { { { "GroupId", 5 }, { "GroupName", "Lab" }, { "CreateTime", "2026-01-05T10:00:00Z" },
                        { "UpdateTime", "2026-01-05T10:00:00Z" } } }) } } });
    // The group list has to be loaded before otherGroupName can look up a name in it: here it maps
    // id 5 to "Lab".
    runTask(groups.loadGroups());
    const struct {
        DeviceModel device;
        std::optional<QString> expected;
    } cases[] = {
        { device("D1", "a", 3), std::nullopt }, // in this group
        { device("D2", "b"), std::nullopt }, // in none
        { device("D3", "c", 5, QString("Old name")), QString("Old name") },
        { device("D4", "d", 5, QString("")), QString("Lab") },
        { device("D5", "e", 99), QString("Unknown Group") },
    };
    // A name in the device's own record wins even when the list says otherwise, so D3 gives "Old
    // name" and not "Lab". An empty name counts as none and falls through to the list. Id 99 is in
    // neither place and gives the text for an unknown group.
    for (const auto& c : cases)
        EXPECT_EQ(groups.otherGroupName(c.device, 3), c.expected) << c.device.deviceId.toStdString();
}

}
