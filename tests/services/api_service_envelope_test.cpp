// The envelope of the service client against the running stand-in: token
// refresh (single flight, one repeat), token verdicts, time-outs, body checks,
// form encoding, mode switching and TLS.
#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace api_service_envelope_test
{

using testsupport::FakeServiceFixture;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{
const QString kPhone = QStringLiteral("13800000001");
const std::string kGroups = "/v2/group/list";
const std::string kRefresh = "/user/refreshtoken";

// Results keep the order of the tasks. QCoro tasks start when they are created, so the requests
// are already under way before this loop awaits the first one; awaiting them one after another
// does not put them on the wire one after another.
QCoro::Task<std::vector<ApiResult>> awaitAll(std::vector<QCoro::Task<ApiResult>> tasks)
{
    std::vector<ApiResult> out;
    for (auto& t : tasks)
        out.push_back(co_await std::move(t));
    co_return out;
}

// Gives -1 both for a failed call and for a body without a code, so comparing the result with 0 or
// 2006 also proves that the call itself succeeded.
int codeOf(const ApiResult& r)
{
    return r.ok() ? r.value().value("code", -1) : -1;
}

class ApiEnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake = std::make_unique<FakeServiceFixture>(options());
        tokens = fake->signIn(kPhone);
    }
    void TearDown() override { fake.reset(); }
    // Called from SetUp, not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual FakeServiceFixture::Options options() { return {}; }

    ApiService& api() { return ApiService::instance(); }
    StorageService& store() { return storage.storage(); }
    // The store holds the token with its scheme prefix, while the token pair holds it bare;
    // comparisons between the two go through here.
    QString bearer(const std::string& token)
    {
        return QStringLiteral("Bearer ") + QString::fromStdString(token);
    }

    testsupport::TempStorage storage;
    std::unique_ptr<FakeServiceFixture> fake;
    fake::TokenPair tokens;
};

TEST_F(ApiEnvelopeTest, ThreeParallelUnauthorizedRequestsShareOneRefreshAndRepeatOnce)
{
    // The store still holds the old token afterwards, so the client sends it and learns of the
    // expiry from the rejection.
    fake->service().expireAccessTokens(kPhone.toStdString());
    // The refresh answers late, so all three rejections meet it in flight.
    fake->service().addFault({ .path = kRefresh, .delayMs = 400 });
    std::vector<QCoro::Task<ApiResult>> tasks;
    for (int i = 0; i < 3; ++i)
        tasks.push_back(api().get(QString::fromStdString(kGroups)));
    const auto results = runTask(awaitAll(std::move(tasks)));

    for (const auto& r : results)
        EXPECT_EQ(codeOf(r), 0) << r.error().toStdString();
    const auto refreshes = fake->requestsTo(kRefresh);
    // An assertion that ends the test, because the next line reads element 0.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].authKind, "refresh"); // sent with the second token
    const auto sent = fake->requestsTo(kGroups);
    // Three first attempts plus three repeats. A second repeat of any request would raise the
    // count above 6.
    ASSERT_EQ(sent.size(), 6u);
    auto count = [&sent](const char* kind) {
        return std::count_if(sent.begin(), sent.end(), [kind](const auto& r) { return r.authKind == kind; });
    };
    EXPECT_EQ(count("expired"), 3); // the three first attempts
    EXPECT_EQ(count("access"), 3); // one repeat each, with the new token
    ASSERT_TRUE(store().getToken());
    EXPECT_NE(*store().getToken(), bearer(tokens.access));
    EXPECT_TRUE(store().getToken()->startsWith(QStringLiteral("Bearer acc-")));
    EXPECT_TRUE(store().getToken2()->startsWith(QStringLiteral("Bearer ref-")));
}

TEST_F(ApiEnvelopeTest, DeliveredCode2006ReachesTheCallerAndStartsOneBackgroundRefresh)
{
    // The code travels in an answer the client counts as successful, so it is delivered to the
    // caller instead of failing the call. Two uses cover both requests.
    fake->service().addFault({ .path = kGroups, .code = 2006, .times = 2 });
    // The delay keeps the refresh open while both answers arrive. Without it the check for the old
    // token below would race with the renewal.
    fake->service().addFault({ .path = kRefresh, .delayMs = 400 });
    std::vector<QCoro::Task<ApiResult>> tasks;
    tasks.push_back(api().get(QString::fromStdString(kGroups)));
    tasks.push_back(api().get(QString::fromStdString(kGroups)));
    const auto results = runTask(awaitAll(std::move(tasks)));

    for (const auto& r : results)
        EXPECT_EQ(codeOf(r), 2006);
    // Both answers arrived while the refresh was still under way.
    EXPECT_EQ(*store().getToken(), bearer(tokens.access));
    EXPECT_EQ(fake->requestsTo(kGroups).size(), 2u); // no repeat
    // Neither request waited for the refresh, so the test has to wait for the new token itself
    // before it counts the refreshes.
    ASSERT_TRUE(waitUntil([&] { return *store().getToken() != bearer(tokens.access); }));
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
}

TEST_F(ApiEnvelopeTest, FormPostWith2006WaitsForTheRefreshJsonPostDoesNot)
{
    fake->service().addFault({ .path = "/v2/group/create", .code = 2006, .times = 1 });
    fake->service().addFault({ .path = "/v2/dccj/d9/sign", .code = 2006, .times = 1 });
    fake->service().addFault({ .path = kRefresh, .delayMs = 500 });

    // Counts ended refreshes: 0 when the JSON post returns, 1 after the wait, 2 when the form post
    // returns.
    QSignalSpy refreshed(&api(), &ApiService::refreshFinished);
    const ApiResult json
        = runTask(api().postJson(QStringLiteral("/v2/dccj/d9/sign"), nlohmann::ordered_json::object()));
    EXPECT_EQ(codeOf(json), 2006);
    EXPECT_EQ(refreshed.count(), 0); // returned before the refresh ended
    // The first refresh must end before the form post starts. Otherwise the form post could join
    // it, and the count of 2 below would not be reached.
    ASSERT_TRUE(waitUntil([&] { return refreshed.count() == 1; }));

    const ApiResult form = runTask(api().postFormData(
        QStringLiteral("/v2/group/create"), { { QStringLiteral("group_name"), QStringLiteral("x") } }));
    EXPECT_EQ(codeOf(form), 2006);
    EXPECT_EQ(refreshed.count(), 2); // the refresh had ended when the post returned
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 2u);
}

TEST_F(ApiEnvelopeTest, WithoutSecondTokenA401ReachesTheCallerAndNothingIsCleared)
{
    // Replaces the fixture's store for this test: that one also holds a second token, with which a
    // refresh would be possible.
    testsupport::TempStorage bare; // a store holding only an access token
    runTask(bare.storage().init());
    // Credentials are kept per mode, so the mode is set before the token is saved; a token saved
    // under the other mode would not be found by the request.
    ApiService::instance().switchBaseUrl(true);
    runTask(bare.storage().saveToken(bearer(tokens.access)));
    // Saved so that the test can show it survives the rejection.
    runTask(bare.storage().saveUserPhone(kPhone));
    fake->service().expireAccessTokens(kPhone.toStdString());
    QSignalSpy cleared(&api(), &ApiService::accountCleared);

    const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.code(), 401);
    EXPECT_TRUE(fake->requestsTo(kRefresh).empty());
    EXPECT_EQ(fake->requestsTo(kGroups).size(), 1u);
    EXPECT_EQ(bare.storage().getUserPhone(), kPhone);
    EXPECT_TRUE(bare.storage().getToken());
    EXPECT_EQ(cleared.count(), 0);
}

TEST_F(ApiEnvelopeTest, RefreshAnswered401ClearsTheAccountAndTheFirstFailureReachesTheCaller)
{
    fake->service().expireAccessTokens(kPhone.toStdString());
    fake->service().addFault({ .path = kRefresh, .status = 401 });
    QSignalSpy cleared(&api(), &ApiService::accountCleared);

    const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.code(), 401);
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    // With no new token there is nothing to repeat the request with, so it is sent once.
    EXPECT_EQ(fake->requestsTo(kGroups).size(), 1u);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(store().getToken());
    EXPECT_FALSE(store().getToken2());
    EXPECT_FALSE(store().getUserPhone());
}

TEST_F(ApiEnvelopeTest, ARepeatThatFailsAgainGivesTheFirstFailureWithoutASecondRefresh)
{
    // The access token is still valid here; the rejection comes from the fault, and two uses cover
    // the first attempt and its repeat.
    fake->service().addFault({ .path = kGroups, .status = 401, .times = 2 });
    const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.code(), 401);
    // The second 401 starts no further refresh, which is what keeps a lasting rejection from
    // looping.
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    const auto sent = fake->requestsTo(kGroups);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].authKind, "access"); // the repeat carried the new token
    EXPECT_TRUE(store().getToken()); // a refused repeat clears nothing
}

TEST_F(ApiEnvelopeTest, ErrorBodyWithCode2006IsRefreshedAndRepeated)
{
    // Unlike a 2006 in a successful answer, one under an error status is handled like a 401:
    // refresh, then repeat. The fault is used up by the first attempt, so the repeat gets code 0.
    fake->service().addFault({ .path = kGroups, .status = 500, .code = 2006, .times = 1 });
    const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
    EXPECT_EQ(codeOf(r), 0);
    EXPECT_EQ(fake->requestsTo(kRefresh).size(), 1u);
    EXPECT_EQ(fake->requestsTo(kGroups).size(), 2u);
}

TEST_F(ApiEnvelopeTest, AccountVerdictsClearTheStoresAndStillReturnTheBody)
{
    for (int verdict : { 2003, 2004, 2005 }) {
        SCOPED_TRACE(verdict);
        // The previous verdict emptied the store, so each round needs a fresh sign-in.
        fake->signIn(kPhone);
        // A setting that is no credential, to show that clearing reaches beyond the tokens and the
        // phone number.
        runTask(store().saveThemeMode(QStringLiteral("dark")));
        // Created inside the loop, so each verdict is counted from 0.
        QSignalSpy cleared(&api(), &ApiService::accountCleared);
        fake->service().addFault({ .path = kGroups, .code = verdict, .times = 1 });

        const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
        EXPECT_EQ(codeOf(r), verdict);
        EXPECT_EQ(cleared.count(), 1);
        EXPECT_FALSE(store().getToken());
        EXPECT_FALSE(store().getUserPhone());
        EXPECT_FALSE(store().getThemeMode());
    }
}

TEST_F(ApiEnvelopeTest, NonJsonAnswersFailTheCall)
{
    using Body = fake::Fault::Body;
    // One body does not parse; the other parses but is no object. Both fail the call, although the
    // answer did arrive.
    for (Body body : { Body::Malformed, Body::NotObject }) {
        fake->service().addFault({ .path = kGroups, .body = body, .times = 1 });
        const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
        EXPECT_FALSE(r.ok());
    }
    fake->service().addFault({ .path = kGroups, .body = Body::Malformed, .times = 1 });
    // The typed query method reports the same failure as an empty optional.
    EXPECT_FALSE(runTask(api().getGroupList()));
}

TEST_F(ApiEnvelopeTest, RequestsCarryTheStoredTokenAndQueryValuesEncoded)
{
    // Left unencoded, the ampersand would split the value into two parameters and the plus sign
    // could be read back as a space; the non-ASCII letters check the text encoding.
    const QString odd = QStringLiteral("温度 & x=1+2");
    runTask(api().get(QStringLiteral("/user/info-v2"),
        { { QStringLiteral("PhoneNumber"), odd }, { QStringLiteral("n"), 7 } }));
    const auto sent = fake->lastRequest("/user/info-v2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->authKind, "access");
    EXPECT_EQ(sent->authAccount, kPhone.toStdString());
    EXPECT_EQ(sent->queryValue("PhoneNumber"), odd.toStdString());
    EXPECT_EQ(sent->queryValue("n"), "7");
}

TEST_F(ApiEnvelopeTest, FormListValuesBecomeRepeatedFieldsInOrder)
{
    runTask(api().postFormData(QStringLiteral("/v2/group/create"),
        { { QStringLiteral("group_name"), QStringLiteral("g") },
            { QStringLiteral("tag"), QVariantList { QStringLiteral("c"), 2, QStringLiteral("a") } },
            { QStringLiteral("n"), 42 } }));
    const auto sent = fake->lastRequest("/v2/group/create");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->bodyKind, "form");
    // The list c, 2, a is neither sorted nor joined: it becomes three tag fields between
    // group_name and n, and the number 2 is sent as text. The comparison covers the order too.
    const fake::Fields expected { { "group_name", "g" }, { "tag", "c" }, { "tag", "2" }, { "tag", "a" },
        { "n", "42" } };
    EXPECT_EQ(sent->fields, expected);
}

TEST_F(ApiEnvelopeTest, SwitchBaseUrlChangesAddressAndCredentialScope)
{
    const QString testBase = api().currentBaseUrl();
    EXPECT_EQ(testBase, fake->baseUrl());
    api().switchBaseUrl(true); // same mode: nothing changes
    EXPECT_EQ(api().currentBaseUrl(), testBase);

    api().switchBaseUrl(false);
    EXPECT_EQ(api().currentBaseUrl(), QStringLiteral("https://127.0.0.1:9"));
    EXPECT_FALSE(store().getToken()); // the test-mode token stays with the test endpoint
    EXPECT_FALSE(runTask(api().get(QString::fromStdString(kGroups))).ok());
    EXPECT_TRUE(fake->requestsTo(kGroups).empty());

    // No new sign-in is needed: the test-mode token was set aside, not deleted, and is used again.
    api().switchBaseUrl(true);
    EXPECT_EQ(codeOf(runTask(api().get(QString::fromStdString(kGroups)))), 0);
}

TEST(ApiServiceAddresses, DefaultBaseAddressesPerMode)
{
    // Both hosts are set before the client is created, since its default addresses are built from
    // them.
    qputenv("CORVANE_SERVICE_HOST", "svc.example");
    qputenv("CORVANE_TEST_HOST", "127.0.0.1");
    testsupport::TempStorage storage;
    runTask(storage.storage().init());
    ApiService api;
    EXPECT_FALSE(api.isInitialized());
    EXPECT_FALSE(runTask(api.get(QStringLiteral("/x"))).ok()); // before init(): a failure, no crash
    api.init();
    EXPECT_EQ(api.currentBaseUrl(), QStringLiteral("https://svc.example:12341"));
    api.switchBaseUrl(false);
    // Unchanged, because a client with no stored mode starts in production mode.
    EXPECT_EQ(api.currentBaseUrl(), QStringLiteral("https://svc.example:12341"));
    api.switchBaseUrl(true);
    EXPECT_EQ(api.currentBaseUrl(), QStringLiteral("http://127.0.0.1:22341"));
    // Switching the client also moves the store to the test-mode credentials.
    EXPECT_TRUE(storage.storage().testModeCredentials());

    // A stored test mode is restored by init().
    runTask(storage.storage().saveTestMode(true));
    // A second client that never calls switchBaseUrl, so the test address can only come from the
    // stored flag.
    ApiService restored;
    restored.init();
    EXPECT_EQ(restored.currentBaseUrl(), QStringLiteral("http://127.0.0.1:22341"));
}

class ApiTimeoutTest : public ApiEnvelopeTest
{
protected:
    FakeServiceFixture::Options options() override { return { .receiveTimeoutMs = 300 }; }
};

TEST_F(ApiTimeoutTest, AnAnswerBeyondTheReceiveTimeoutFails)
{
    // 1200 ms is four times the fixture's limit of 300 ms, which leaves a wide margin on a slow
    // machine.
    fake->service().addFault({ .path = kGroups, .delayMs = 1200 });
    const ApiResult r = runTask(api().get(QString::fromStdString(kGroups)));
    EXPECT_FALSE(r.ok());
    // No HTTP status was received, so the code is -1 rather than a status such as 401.
    EXPECT_EQ(r.code(), -1);
    fake->service().addFault({ .path = "/v2/bind/share/list", .delayMs = 1200 });
    EXPECT_FALSE(runTask(api().getMySharedDevices())); // a query method yields none
}

class ApiTlsTest : public ApiEnvelopeTest
{
protected:
    FakeServiceFixture::Options options() override { return { .tls = true }; }
};

TEST_F(ApiTlsTest, ProductionModeSpeaksVerifiedTls)
{
    EXPECT_TRUE(api().currentBaseUrl().startsWith(QStringLiteral("https://127.0.0.1:")));
    const auto groups = runTask(api().getGroupList());
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->size(), size_t(testsupport::demoseed::groupCount()));

    // A client that does not trust the fixture's certificate is refused.
    ApiService::Options o;
    o.productionBaseUrl = fake->baseUrl();
    // Both modes lead to the same TLS endpoint, so the address cannot be what makes the request
    // below fail.
    o.testBaseUrl = o.productionBaseUrl;
    ApiService untrusting(o);
    untrusting.init();
    untrusting.switchBaseUrl(false);
    EXPECT_FALSE(runTask(untrusting.get(QString::fromStdString(kGroups))).ok());
}

}

} // namespace api_service_envelope_test
