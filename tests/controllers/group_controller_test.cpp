// GroupController and GroupModel against the service stand-in.
#include "controllers/group_controller.h"

#include "account_test_support.h"

#include "models/json_reader.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace group_controller_test
{

using testsupport::runTask;
using Json = nlohmann::json;

namespace
{

const QString kPhone = QStringLiteral("13800000001");

// The id is a Json value, so tests can pass text, null or a fraction as well as a number. One time
// has no fraction and the other has 250 ms, so both forms are read.
Json group(Json id, const char* name = "G")
{
    return { { "GroupId", id }, { "GroupName", name }, { "CreateTime", "2026-01-05T10:00:00Z" },
        { "UpdateTime", "2026-01-05T10:00:00.250Z" } };
}

QStringList names(const QList<GroupModel>& groups)
{
    QStringList out;
    for (const auto& g : groups)
        out << g.groupName;
    return out;
}

class GroupControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(temp.storage().init());
        fake.signIn(kPhone);
    }

    testsupport::TempStorage temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
};

}

TEST(GroupModelTest, ReadsIdsCountsAndTimesAndRefusesBadRecords)
{
    // The id may come as text: "12" reads as 12. The count may not, as "3" is refused below; an
    // absent count reads as 0.
    auto g = GroupModel::fromJson(group("12"));
    EXPECT_EQ(g.groupId, 12);
    EXPECT_EQ(g.deviceCount, 0);
    EXPECT_EQ(g.createTime, QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));

    Json withCount = group(7);
    withCount["device_count"] = 3;
    EXPECT_EQ(GroupModel::fromJson(withCount).deviceCount, 3);

    Json missingId = group(1);
    missingId.erase("GroupId");
    Json nullId = group(nullptr);
    Json badCount = group(1);
    badCount["device_count"] = "3";
    Json noName = group(1);
    noName.erase("GroupName");
    Json badTime = group(1);
    badTime["CreateTime"] = "yesterday";
    // Each record has a single defect, so the throw can be laid to it: id missing, null, not
    // numeric or fractional, count as text, name missing, time unreadable.
    for (const Json& bad : { missingId, nullId, group("x1"), group(12.5), badCount, noName, badTime })
        EXPECT_THROW(GroupModel::fromJson(bad), JsonFormatError) << bad.dump();
    // The loop above has shown that this record throws; here only the text counts, which says
    // group_id although the entry is called GroupId.
    try {
        GroupModel::fromJson(missingId);
    } catch (const JsonFormatError& e) {
        EXPECT_STREQ(e.what(), "group_id cannot be null");
    }
}

TEST(GroupModelTest, WritesTheFiveEntriesInOrderAndReadsThemBack)
{
    Json in = group(5, "机房");
    in["device_count"] = 2;
    const GroupModel g = GroupModel::fromJson(in);
    const auto out = g.toJson();
    // Times are written with three decimals, so one read as 10:00:00Z comes out as 10:00:00.000Z.
    EXPECT_EQ(out.dump(),
        R"({"GroupId":5,"GroupName":"机房","CreateTime":"2026-01-05T10:00:00.000Z",)"
        R"("UpdateTime":"2026-01-05T10:00:00.250Z","device_count":2})");
    // The conversion to plain nlohmann::json sorts the keys by name, so reading back does not
    // depend on the written order.
    EXPECT_EQ(GroupModel::fromJson(Json(out)), g);
}

TEST_F(GroupControllerTest, StartsFromTheCacheThenTakesTheServiceListAndCachesIt)
{
    runTask(temp.storage().saveGroupList({ group(99, "cached") }));
    GroupController groups;
    // Attached before onInit() to catch both changes, to true when the load starts and to false
    // when it ends; hence the count of 2.
    QSignalSpy loading(&groups, &GroupController::isLoadingChanged);
    groups.onInit();
    // onInit() returns with the cached list in place and the service load still running.
    EXPECT_EQ(names(groups.groups()), QStringList { "cached" });
    EXPECT_TRUE(groups.isLoading());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !groups.isLoading(); }));
    EXPECT_EQ(names(groups.groups()), testsupport::demoseed::groupNames());
    const auto cache = temp.storage().getGroupList();
    ASSERT_EQ(cache.size(), size_t(testsupport::demoseed::groupCount()));
    EXPECT_EQ(cache[1]["GroupName"], "机房");
    EXPECT_EQ(loading.count(), 2);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(GroupControllerTest, AFailedLoadKeepsTheGroupsSilently)
{
    runTask(temp.storage().saveGroupList({ group(99, "cached") }));
    fake.service().addFault(accounttest::statusFault("/v2/group/list", 500, -1));
    GroupController groups;
    groups.onInit();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !groups.isLoading(); }));
    EXPECT_EQ(names(groups.groups()), QStringList { "cached" });
    // The failed load leaves the stored list alone too, so a later start can still show it.
    EXPECT_EQ(temp.storage().getGroupList().size(), 1u);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(GroupControllerTest, AnUnreadableServiceGroupKeepsTheListAndToastsOnlyWhenEmpty)
{
    // A group whose id does not read: the whole list is refused.
    fake.service().withState([](fake::FakeState& s) {
        // Joins the groups already seeded for this account: one bad id refuses them all instead of
        // being skipped.
        s.accounts.at("13800000001")
            .groups.push_back({ { "GroupId", "abc" }, { "GroupName", "broken" },
                { "CreateTime", "2026-01-05T10:00:00Z" }, { "UpdateTime", "2026-01-05T10:00:00Z" } });
        return 0;
    });
    // Nothing was read from the cache, so the failure would leave an empty list without a reason;
    // this is the case that toasts.
    GroupController empty;
    runTask(empty.loadGroups());
    EXPECT_TRUE(empty.groups().isEmpty());
    EXPECT_EQ(toasts.texts(), QStringList { "加载分组列表失败" });

    toasts.toasts.clear();
    runTask(temp.storage().saveGroupList({ group(99, "cached") }));
    GroupController cached;
    // Called directly instead of onInit(), which would start a load of its own beside the awaited
    // one.
    cached._loadGroupsFromLocal();
    runTask(cached.loadGroups());
    EXPECT_EQ(names(cached.groups()), QStringList { "cached" });
    EXPECT_TRUE(toasts.toasts.isEmpty());
    EXPECT_FALSE(cached.isLoading());
}

TEST_F(GroupControllerTest, CreateRenameDeleteReloadTheListWithTheirToasts)
{
    GroupController groups;
    runTask(groups.loadGroups());

    EXPECT_TRUE(runTask(groups.createGroup(QStringLiteral("  仓库  "))));
    const auto created = fake.lastRequest("/v2/group/create");
    ASSERT_TRUE(created);
    // Surrounding spaces are cut before the request, so the service gets only the two characters
    // of the name.
    EXPECT_EQ(created->field("group_name"), "仓库");
    ASSERT_EQ(groups.groups().size(), testsupport::demoseed::groupCount() + 1);
    // The reloaded list has the new group last, which is how the test learns its id.
    const int id = groups.groups().last().groupId;
    EXPECT_EQ(groups.groups().last().groupName, "仓库");

    EXPECT_TRUE(runTask(groups.updateGroup(id, QStringLiteral(" 新仓库"))));
    EXPECT_EQ(groups.groups().last().groupName, "新仓库");

    EXPECT_TRUE(runTask(groups.deleteGroup(id)));
    EXPECT_EQ(groups.groups().size(), testsupport::demoseed::groupCount());
    EXPECT_EQ(temp.storage().getGroupList().size(), size_t(testsupport::demoseed::groupCount()));
    // One toast per change; the reloads behind them add none.
    EXPECT_EQ(toasts.texts(), (QStringList { "创建分组成功", "更新分组成功", "删除分组成功" }));
}

TEST_F(GroupControllerTest, BlankNamesAreRefusedWithoutARequest)
{
    GroupController groups;
    EXPECT_FALSE(runTask(groups.createGroup(QStringLiteral("   "))));
    EXPECT_FALSE(runTask(groups.updateGroup(1, QString())));
    EXPECT_EQ(toasts.texts(), (QStringList { "分组名称不能为空", "分组名称不能为空" }));
    EXPECT_TRUE(fake.requestsTo("/v2/group/create").empty());
    EXPECT_TRUE(fake.requestsTo("/v2/group/update").empty());
}

TEST_F(GroupControllerTest, AssignAndTakeOutOfAGroupWithoutReloadingGroups)
{
    GroupController groups;
    EXPECT_TRUE(runTask(groups.assignDeviceToGroup(QStringLiteral("D4A1000001"), 1)));
    EXPECT_EQ(fake.lastRequest("/v2/group/assign")->field("group_id"), "1");
    // No group reads as an empty group_id in the request, and the toast is the same as for
    // assigning.
    EXPECT_TRUE(runTask(groups.assignDeviceToGroup(QStringLiteral("D4A1000001"), std::nullopt)));
    EXPECT_EQ(fake.lastRequest("/v2/group/assign")->field("group_id"), "");
    EXPECT_EQ(toasts.texts(), (QStringList { "分配设备成功", "分配设备成功" }));
    EXPECT_TRUE(fake.requestsTo("/v2/group/list").empty());
}

TEST_F(GroupControllerTest, RefusalsShowMsgOrTheFixedTextAndFailuresTheFixedText)
{
    // The service's own text is shown only when "msg" holds text. "message" is not consulted, and
    // without a usable "msg" the fixed text of the operation appears.
    struct Case {
        Json answer;
        QString toast;
    } cases[] = {
        { { { "code", 5001 }, { "msg", "分组名称重复" }, { "message", "not read" } }, "分组名称重复" },
        { { { "code", 5001 }, { "message", "not read" } }, "创建分组失败" },
        { { { "code", 5001 }, { "msg", 3 } }, "创建分组失败" }, // a "msg" that is not text fails the call
    };
    for (const auto& c : cases) {
        accounttest::ScriptedHttpServer server(c.answer);
        auto api = server.scriptedApi();
        GroupController groups(*api, temp.storage());
        toasts.toasts.clear();
        EXPECT_FALSE(runTask(groups.createGroup(QStringLiteral("仓库"))));
        EXPECT_EQ(toasts.texts(), QStringList { c.toast }) << c.answer.dump();
        EXPECT_EQ(server.paths, QStringList { "/v2/group/create" }); // no reload after a refusal
    }

    // A request that fails: the fixed text.
    fake.service().addFault(accounttest::statusFault("/v2/group/delete", 500));
    GroupController groups;
    toasts.toasts.clear();
    EXPECT_FALSE(runTask(groups.deleteGroup(1)));
    EXPECT_EQ(toasts.texts(), QStringList { "删除分组失败" });
}

TEST_F(GroupControllerTest, AnUnreadableCachedGroupIsOnlyLogged)
{
    accounttest::LogLines logs;
    // The first group is good, yet none is kept: the cached list is taken whole or not at all.
    runTask(temp.storage().saveGroupList({ group(1, "ok"), group("x") }));
    GroupController groups;
    groups._loadGroupsFromLocal();
    EXPECT_TRUE(groups.groups().isEmpty());
    EXPECT_EQ(logs.starting("从本地加载分组列表失败: ").size(), 1);
    EXPECT_TRUE(toasts.toasts.isEmpty());

    runTask(temp.storage().saveGroupList({ group(1, "ok") }));
    // The same controller reads the replaced cache, so a failed read does not block a later one.
    groups._loadGroupsFromLocal();
    EXPECT_EQ(names(groups.groups()), QStringList { "ok" });
    EXPECT_EQ(logs.starting("从本地加载分组列表: 1 个分组").size(), 1);
}

} // namespace group_controller_test
