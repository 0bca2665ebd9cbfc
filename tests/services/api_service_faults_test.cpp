// The service client under answers that fail late, fail on the way or are
// hostile: one refresh per token, which refresh failures give the account up,
// nesting and size bounds, and large answers decoded whole.
#include "services/api_service.h"

#include "models/device_model.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/log_capture.h"
#include "support/temp_storage.h"
#include "translations/app_translations.h"

#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace api_service_faults_test
{

using testsupport::FakeServiceFixture;
using testsupport::runTask;

namespace
{
const QString kPhone = QStringLiteral("13800000001");
const std::string kGroups = "/v2/group/list";
const std::string kRefresh = "/user/refreshtoken";

QCoro::Task<std::vector<ApiResult>> awaitEvery(std::vector<QCoro::Task<ApiResult>> tasks)
{
    std::vector<ApiResult> out;
    for (auto& t : tasks)
        out.push_back(co_await std::move(t));
    co_return out;
}

std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

class ApiFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake = std::make_unique<FakeServiceFixture>(
            FakeServiceFixture::Options { .receiveTimeoutMs = receiveTimeoutMs() });
        tokens = fake->signIn(kPhone);
    }
    void TearDown() override { fake.reset(); }
    // Short enough for a refresh time-out to be cheap to wait for.
    virtual int receiveTimeoutMs() const { return 2000; }

    ApiService& api() { return ApiService::instance(); }
    StorageService& store() { return storage.storage(); }
    ApiResult getGroups() { return runTask(api().get(QString::fromStdString(kGroups))); }

    testsupport::TempStorage storage;
    std::unique_ptr<FakeServiceFixture> fake;
    fake::TokenPair tokens;
};

TEST_F(ApiFaultsTest, RejectionsArrivingAfterTheRefreshRepeatWithTheNewTokenWithoutAnotherRefresh)
{
    fake->service().expireAccessTokens(kPhone.toStdString());
    // Six requests leave together; their rejections come back 250 ms apart, so
    // all but the first arrive after the refresh has ended.
    for (int i = 0; i < 6; ++i)
        fake->service().addFault({ .path = kGroups, .delayMs = 250 * i, .times = 1 });
    std::vector<QCoro::Task<ApiResult>> tasks;
    for (int i = 0; i < 6; ++i)
        tasks.push_back(api().get(QString::fromStdString(kGroups)));
    const auto results = runTask(awaitEvery(std::move(tasks)));

    for (const auto& r : results)
        EXPECT_TRUE(r.ok() && r.value().value("code", -1) == 0) << r.error().toStdString();
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    const auto sent = fake->requestsTo(kGroups);
    EXPECT_EQ(sent.size(), 12u); // each request once with the old token, once with the new
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(), [](const auto& r) { return r.authKind == "access"; }), 6);
}

TEST_F(ApiFaultsTest, ALateCode2006ForAReplacedTokenStartsNoRefresh)
{
    fake->service().addFault({ .path = kGroups, .code = 2006, .times = 1 });
    fake->service().addFault({ .path = kGroups, .code = 2006, .delayMs = 400, .times = 1 });
    std::vector<QCoro::Task<ApiResult>> tasks;
    tasks.push_back(api().get(QString::fromStdString(kGroups)));
    tasks.push_back(api().get(QString::fromStdString(kGroups)));
    runTask(awaitEvery(std::move(tasks)));
    ASSERT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    const auto renewed = store().getToken();
    // The second answer came for the token the first refresh had replaced: a
    // refresh it started would be on the wire before this request.
    EXPECT_TRUE(getGroups().ok());
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    EXPECT_EQ(store().getToken(), renewed);
}

struct RefreshFailure {
    const char* name;
    fake::Fault fault;
    bool refusal; // the service refused: the account is given up
};

TEST_F(ApiFaultsTest, OnlyARefusedRefreshGivesTheAccountUp)
{
    const RefreshFailure cases[] = {
        { "HTTP 500", { .path = kRefresh, .status = 500, .times = 1 }, false },
        { "HTTP 503 with a code", { .path = kRefresh, .status = 503, .code = 5000, .times = 1 }, false },
        { "time-out", { .path = kRefresh, .delayMs = 2300, .times = 1 }, false },
        { "code other than 0", { .path = kRefresh, .code = 2001, .times = 1 }, true },
        { "HTTP 403", { .path = kRefresh, .status = 403, .times = 1 }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake->signIn(kPhone);
        runTask(store().saveThemeMode(QStringLiteral("dark")));
        fake->service().expireAccessTokens(kPhone.toStdString());
        fake->service().addFault(c.fault);
        QSignalSpy cleared(&api(), &ApiService::accountCleared);

        const ApiResult r = getGroups();
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.code(), 401); // the request's own failure
        EXPECT_EQ(cleared.count(), c.refusal ? 1 : 0);
        EXPECT_EQ(store().getThemeMode().has_value(), !c.refusal);
        EXPECT_EQ(store().getUserPhone().has_value(), !c.refusal);
        EXPECT_EQ(store().getToken2().has_value(), !c.refusal);
        if (!c.refusal) {
            // The next request tries the refresh again (its token is still the
            // expired one), and it now succeeds.
            const ApiResult next = getGroups();
            ASSERT_TRUE(next.ok()) << next.error().toStdString();
            EXPECT_EQ(next.value().value("code", -1), 0);
        }
        fake->service().clearFaults();
        fake->service().clearRequests();
    }
}

TEST_F(ApiFaultsTest, DeeplyNestedAnswersAreNotJsonObjectsAndNothingCrashes)
{
    const std::string deep = nested(20000);
    fake->service().addFault({ .path = kGroups, .rawBody = deep, .times = 2 });
    const ApiResult r = getGroups();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), tr_("answer_not_json_object"));
    EXPECT_FALSE(runTask(api().getGroupList()));

    // Inside an ordinary envelope, as the text of its data.
    const std::string envelope = nlohmann::json { { "code", 0 }, { "data", deep } }.dump();
    fake->service().addFault({ .path = "/v2/bind/query", .rawBody = envelope, .times = 1 });
    EXPECT_FALSE(runTask(api().getDeviceListV2()));

    // Nesting a real answer could have is read as before.
    fake->service().addFault({ .path = kGroups, .rawBody = R"({"code":0,"data":)" + nested(200) + "}" });
    EXPECT_TRUE(getGroups().ok());
}

TEST_F(ApiFaultsTest, FailuresReachTheUserAsTheirTranslatedKindAndTheDetailOnlyTheDebugLog)
{
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    const ApiService::Params query { { QStringLiteral("DeviceType"), QStringLiteral("D4A1") },
        { QStringLiteral("PassWord"), QStringLiteral("secret-pw") } };
    const struct {
        const char* name;
        fake::Fault fault;
        const char* key;
    } cases[] = {
        { "HTTP 500", { .path = kGroups, .status = 500, .times = 1 }, "request_error" },
        { "time-out", { .path = kGroups, .delayMs = 2300, .times = 1 }, "request_timeout_check_network" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        fake->service().addFault(c.fault);
        const ApiResult r = runTask(api().get(QString::fromStdString(kGroups), query));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), tr_(c.key));
        EXPECT_NE(r.error(), c.key); // a text of the table, not its key
        // The address with its harmless query is in the log; secrets are not.
        EXPECT_TRUE(log.containsPart(QStringLiteral("/v2/group/list?DeviceType=D4A1")));
        EXPECT_FALSE(log.containsPart(QStringLiteral("secret-pw")));
        EXPECT_FALSE(log.containsPart(tokens.access.c_str()));
    }
    AppTranslations::setLocale(std::nullopt);
}

// A failed request's line in the debug log tells its address, but no e-mail
// address or phone number in it (an e-mailed export, a contact, an account)
// under whatever name it travels; other values stay readable.
TEST_F(ApiFaultsTest, AFailedRequestsLogLineShowsNoEmailAddressOrPhoneNumber)
{
    const struct {
        const char* name;
        const char* value;
        bool personal;
    } items[] = {
        { "email", "user.name@example.com", true },
        { "to", "Someone.Else+tag@mail.example.org", true },
        { "PhoneNumber", "13912345678", true },
        { "phone_number", "139 1234 5678", true },
        { "target", "13800001234", true },
        { "contact", "+86 139-1234-5678", true },
        { "SmsNotifyPhone", "0755-8888666", true },
        { "DeviceType", "D4A1", false },
        { "start", "1767225600", false },
        { "end", "1767225600000", false },
        { "GroupId", "12", false },
    };
    ApiService::Params query;
    for (const auto& item : items)
        query.append({ QString::fromUtf8(item.name), QString::fromUtf8(item.value) });
    const struct {
        const char* name;
        fake::Fault fault;
        const char* line;
    } failures[] = {
        { "HTTP 500", { .path = kGroups, .status = 500, .times = 1 }, "请求失败: " },
        { "no JSON object", { .path = kGroups, .rawBody = "[1]", .times = 1 }, "响应不是JSON对象: " },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        LogCapture log;
        fake->service().addFault(failure.fault);
        ASSERT_FALSE(runTask(api().get(QString::fromStdString(kGroups), query)).ok());
        QString line;
        for (const QString& l : log.lines())
            if (l.startsWith(QString::fromUtf8(failure.line)))
                line = l;
        ASSERT_FALSE(line.isEmpty()) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("/v2/group/list?"))) << line.toStdString();
        for (const auto& item : items) {
            const QString value = QString::fromUtf8(item.value);
            // Written as the address writes it, encoded or not.
            const bool shown = line.contains(value)
                || line.contains(QString::fromLatin1(QUrl::toPercentEncoding(value)))
                || line.contains(QUrl(QStringLiteral("http://h/?v=") + value).toString().mid(11));
            EXPECT_EQ(shown, !item.personal) << item.name << " in " << line.toStdString();
            EXPECT_TRUE(line.contains(QString::fromUtf8(item.name) + QLatin1Char('='))) << item.name;
        }
        for (const QString& l : log.lines())
            EXPECT_FALSE(l.contains(QStringLiteral("example.com")) || l.contains(QStringLiteral("12345678")))
                << l.toStdString();
    }
}

// The stand-in takes a while to hand over tens of megabytes on a busy machine:
// the wait for them is not what these tests are about.
class ApiLargeAnswerTest : public ApiFaultsTest
{
protected:
    int receiveTimeoutMs() const override { return 30000; }
};

TEST_F(ApiLargeAnswerTest, AnAnswerAboveTheSizeCapIsRefusedUnread)
{
    const std::string huge = R"({"code":0,"data":")" + std::string(65u * 1024 * 1024, 'x') + "\"}";
    fake->service().addFault({ .path = kGroups, .rawBody = huge, .times = 1 });
    const ApiResult r = getGroups();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), trParams(QStringLiteral("answer_too_large"), { { QStringLiteral("size"), "64" } }));
    EXPECT_TRUE(getGroups().ok()); // the next answer is read as usual
}

TEST_F(ApiLargeAnswerTest, RefusedAnswersAreToldInTheInterfaceLanguageAndLoggedInTheirOwnLine)
{
    const std::string huge = R"({"code":0,"data":")" + std::string(65u * 1024 * 1024, 'x') + "\"}";
    const struct {
        const char* locale;
        const char* unreadable;
        const char* tooLarge;
    } cases[] = {
        { "en_US", "The server sent an answer that could not be read",
            "The server's answer is too large (over 64 MB) and was refused" },
        { "zh_CN", "服务器返回的数据无法识别", "服务器返回的数据过大（超过 64 MB），已拒绝" },
        { "zh_TW", "伺服器返回的數據無法識別", "伺服器返回的數據過大（超過 64 MB），已拒絕" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        LogCapture log;
        fake->service().addFault({ .path = kGroups, .rawBody = R"({"code":0,"data":)", .times = 1 });
        EXPECT_EQ(getGroups().error(), QString::fromUtf8(c.unreadable));
        fake->service().addFault({ .path = kGroups, .rawBody = huge, .times = 1 });
        EXPECT_EQ(getGroups().error(), QString::fromUtf8(c.tooLarge));
        EXPECT_TRUE(log.containsPart(QStringLiteral("响应不是JSON对象: ")));
        EXPECT_TRUE(log.containsPart(QStringLiteral("响应过大（超过 64 MB），已拒绝: ")));
    }
    AppTranslations::setLocale(std::nullopt);
}

TEST_F(ApiLargeAnswerTest, ALargeAnswerArrivesWhole)
{
    // 100,000 records (about 3 MB): decoded off the event loop's thread.
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        records.push_back({ { "t", 1700000000 + i }, { "v", i * 0.5 } });
    const std::string body = nlohmann::json { { "code", 0 }, { "data", records } }.dump();
    fake->service().addFault({ .path = kGroups, .rawBody = body, .times = 1 });
    const ApiResult r = getGroups();
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value().at("data"), records);
}

}

} // namespace api_service_faults_test
