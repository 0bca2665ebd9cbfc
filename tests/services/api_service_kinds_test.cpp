// The kind of a query's failure against the stand-in: a time-out, a refusal
// (HTTP status or answer code), an unreadable answer and a request that does
// not get through are told apart, for every shape of result.
#include "services/api_service.h"

#include "models/device_model.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace api_service_kinds_test
{

using testsupport::FakeServiceFixture;
using testsupport::runTask;

namespace
{
const QString kPhone = QStringLiteral("13800000001");

// What a call gave, whatever the type of its value.
struct Outcome {
    bool ok = false;
    FailureKind kind = FailureKind::Other;
    int code = 0;
};

template <class T> Outcome outcomeOf(const Result<T>& r)
{
    return { r.ok(), r.kind(), r.code() };
}

struct Query {
    const char* name;
    std::string path;
    std::function<Outcome(ApiService&)> call;
};

const Query kQueries[] = {
    { "getGroupList", "/v2/group/list", [](ApiService& a) { return outcomeOf(runTask(a.getGroupList())); } },
    { "getDeviceExceedLimit", "/v2/device/exceed",
        [](ApiService& a) {
            return outcomeOf(runTask(a.getDeviceExceedLimit(QStringLiteral("D4A1000001"))));
        } },
    { "getDeviceListV2", "/v2/bind/query",
        [](ApiService& a) { return outcomeOf(runTask(a.getDeviceListV2())); } },
    { "getCaptchaV2", "/user/captcha/v2",
        [](ApiService& a) { return outcomeOf(runTask(a.getCaptchaV2())); } },
    { "getReceivedSharedDevices", "/v2/bind/share/received",
        [](ApiService& a) { return outcomeOf(runTask(a.getReceivedSharedDevices())); } },
};

class ApiKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake.signIn(kPhone);
    }
    testsupport::TempStorage storage;
    // A short receive bound keeps the time-out cases cheap.
    FakeServiceFixture fake { FakeServiceFixture::Options { .receiveTimeoutMs = 400 } };
};

TEST_F(ApiKindsTest, EachQueryTellsATimeOutARefusalAnUnreadableAnswerAndAFailedConnectionApart)
{
    using Body = fake::Fault::Body;
    const struct {
        const char* name;
        fake::Fault fault; // path filled per query
        Outcome expected;
    } cases[] = {
        { "delivered", { .path = "", .times = 0 }, { true, FailureKind::Other, 0 } },
        { "no answer in time", { .path = "", .delayMs = 1500, .times = 1 },
            { false, FailureKind::TimedOut, -1 } },
        { "HTTP 500", { .path = "", .status = 500, .times = 1 }, { false, FailureKind::Refused, 500 } },
        { "answer code 5000", { .path = "", .code = 5000, .times = 1 },
            { false, FailureKind::Refused, 5000 } },
        { "not JSON", { .path = "", .body = Body::Malformed, .times = 1 },
            { false, FailureKind::Unreadable, 200 } },
        { "not an object", { .path = "", .body = Body::NotObject, .times = 1 },
            { false, FailureKind::Unreadable, 200 } },
        { "data of the wrong shape",
            { .path = "", .replyBody = nlohmann::ordered_json { { "code", 0 }, { "data", 7 } }, .times = 1 },
            { false, FailureKind::Unreadable, -1 } },
    };
    for (const Query& q : kQueries) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(q.name) + ": " + k.name);
            fake::Fault f = k.fault;
            f.path = q.path;
            if (f.times != 0)
                fake.service().addFault(f);
            const Outcome got = q.call(ApiService::instance());
            EXPECT_EQ(got.ok, k.expected.ok);
            if (k.expected.ok)
                continue;
            EXPECT_EQ(int(got.kind), int(k.expected.kind));
            EXPECT_EQ(got.code, k.expected.code);
        }
    }
}

TEST_F(ApiKindsTest, ARequestThatCannotConnectIsANetworkFailure)
{
    // A closed port on loopback refuses the connection at once.
    ApiService::Options o;
    o.testBaseUrl = QStringLiteral("http://127.0.0.1:9");
    o.productionBaseUrl = o.testBaseUrl;
    ApiService closed(o);
    closed.init();
    for (const Query& q : kQueries) {
        SCOPED_TRACE(q.name);
        const Outcome got = q.call(closed);
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(int(got.kind), int(FailureKind::Network));
    }
}

}

}
