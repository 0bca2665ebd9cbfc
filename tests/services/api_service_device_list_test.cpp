// The device list read with DeviceModel's cloud reader, from the stand-in's seed.
#include "models/device_model.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/loop_probe.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <string>

namespace api_service_device_list_test
{

using testsupport::runTask;

namespace
{

// Keeps toasts and snackbars in one list in the order they arrive, so a test can count the
// messages and look at their kind without a window.
class RecordingToasts : public ToastUtil::Sink
{
public:
    bool hasContext() const override { return true; }
    bool bind(QString*) override { return true; }
    void showToast(ToastUtil::Kind kind, const QString& m) override { shown.append({ kind, m }); }
    void showSnackbar(ToastUtil::Kind kind, const QString& m) override { shown.append({ kind, m }); }
    void cancelToasts() override { }
    void closeSnackbars() override { }
    QList<QPair<ToastUtil::Kind, QString>> shown;
};

class DeviceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ToastUtil::resetForTesting();
        ToastUtil::setSink(&toasts);
        runTask(storage.storage().init());
        fake = std::make_unique<testsupport::FakeServiceFixture>();
        fake->signIn(QStringLiteral("13800000001"));
    }
    void TearDown() override
    {
        fake.reset();
        ToastUtil::setSink(nullptr);
        ToastUtil::resetForTesting();
    }

    RecordingToasts toasts;
    testsupport::TempStorage storage;
    std::unique_ptr<testsupport::FakeServiceFixture> fake;
};

TEST_F(DeviceListTest, EveryModelCodeOfTheSeedIsRead)
{
    const auto devices = runTask(ApiService::instance().getDeviceListV2());
    ASSERT_TRUE(devices);
    std::set<QString> codes;
    for (const DeviceModel& d : *devices) {
        // The set keeps a code once however many devices share it, so the comparison below is
        // about model codes and not about the number of devices.
        codes.insert(d.deviceType);
        // U4 and the model without a panel have no measurement record; every
        // other family's last data reads.
        EXPECT_EQ(d.lastMeasurement == nullptr,
            d.deviceType == QLatin1String("U4") || d.deviceType == QLatin1String("X1"))
            << d.deviceId.toStdString();
    }
    const std::set<QString> expected { "H4", "H5", "G4", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "A3", "A6",
        "A7", "A8", "A9", "E5", "E6", "R5", "U4", "X1" };
    // Equality of the sets fails both ways: on a code that was dropped in reading and on one the
    // table does not know.
    EXPECT_EQ(codes, expected);
    // A successful read also shows one message, of kind Info.
    ASSERT_EQ(toasts.shown.size(), 1);
    EXPECT_EQ(toasts.shown[0].first, ToastUtil::Kind::Info);

    const auto sent = fake->lastRequest("/v2/bind/query");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_TRUE(sent->query.empty());
}

TEST_F(DeviceListTest, ReceivedSharesComeMarkedShared)
{
    // Replaces the sign-in made by SetUp, so the list is read as the receiving account.
    fake->signIn(QStringLiteral("13800000002"));
    const auto devices = runTask(ApiService::instance().getDeviceListV2());
    ASSERT_TRUE(devices);
    // Its own devices first, then the two shares it accepted from the demo account.
    const int own = testsupport::demoseed::ownDeviceCount("13800000002");
    // Must stop the test on a wrong size, since the two at() calls below index the elements own
    // and own + 1.
    ASSERT_EQ(devices->size(), testsupport::demoseed::deviceCount("13800000002"));
    const DeviceModel& shared = devices->at(own);
    EXPECT_EQ(shared.deviceId, QStringLiteral("D4A1000001"));
    EXPECT_TRUE(shared.isShared);
    EXPECT_TRUE(shared.allowControl);
    EXPECT_EQ(shared.sharePhoneNumber, QStringLiteral("13800000001"));
    const DeviceModel& viewOnly = devices->at(own + 1);
    EXPECT_EQ(viewOnly.deviceId, QStringLiteral("A3A1000001"));
    EXPECT_TRUE(viewOnly.isShared);
    EXPECT_FALSE(viewOnly.allowControl);
}

TEST_F(DeviceListTest, DataAsTextIsReadLikeTheList)
{
    fake->service().addFault({ .path = "/v2/bind/query", .body = fake::Fault::Body::DataAsText });
    const auto devices = runTask(ApiService::instance().getDeviceListV2());
    ASSERT_TRUE(devices);
    EXPECT_EQ(devices->size(), testsupport::demoseed::deviceCount());
}

TEST_F(DeviceListTest, RefusalsAndBadElementsYieldNone)
{
    // A refused code gives no list and no toast, while malformed data gives no list and one toast.
    // One bad element spoils the whole answer: in the second row the good device before the 7 is
    // not handed back.
    struct Case {
        const char* name;
        const char* reply;
        bool toast;
    };
    const Case cases[] = {
        { "other code: no toast", R"({"code":5000,"data":[]})", false },
        { "element not an object", R"({"code":0,"data":[{"device_id":"D4A1000001"},7]})", true },
        { "element with a wrong type",
            R"({"code":0,"data":[{"device_id":"D4A1000001","device_online":true}]})", true },
        { "data not a list", R"({"code":0,"data":{"a":1}})", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so messages and faults of the row before are cleared.
        // Otherwise the toast count would add up over the rows and an old fault could still be in
        // place.
        toasts.shown.clear();
        fake->service().clearFaults();
        fake->service().addFault(
            { .path = "/v2/bind/query", .replyBody = nlohmann::ordered_json::parse(c.reply) });
        EXPECT_FALSE(runTask(ApiService::instance().getDeviceListV2()));
        EXPECT_EQ(toasts.shown.size(), c.toast ? 1 : 0);
    }
    // A failed HTTP status also yields no list. The toast count is not looked at for this one.
    fake->service().clearFaults();
    fake->service().addFault({ .path = "/v2/bind/query", .status = 500 });
    EXPECT_FALSE(runTask(ApiService::instance().getDeviceListV2()));
}

// An account with a list of some 50 MB (the seed's devices over and over):
// the list is read whole and alike, while the event loop keeps turning.
TEST_F(DeviceListTest, AFiftyMegabyteListIsReadWhileTheLoopKeepsTurning)
{
    const nlohmann::ordered_json seed
        = fake->service().withState([](fake::FakeState& s) { return s.deviceList("13800000001"); });
    ASSERT_FALSE(seed.empty());
    std::vector<std::string> entries;
    for (const auto& d : seed)
        entries.push_back(d.dump());
    // The body is put together as text from elements dumped once, so no JSON tree of that size is
    // built here. The loop ends as soon as the text reaches 52,428,800 bytes, and count then holds
    // the number of elements. With three entries, elements 0, 1, 2, 3 would be entries 0, 1, 2, 0.
    std::string body = R"({"code":0,"message":"success","data":[)";
    size_t count = 0;
    for (; body.size() < 50u * 1024 * 1024; ++count)
        body += (count ? "," : "") + entries[count % entries.size()];
    body += "]}";
    fake->service().addFault({ .path = "/v2/bind/query", .rawBody = std::move(body) });

    // Started only after the body is built, so the time spent building it is not counted as a gap
    // of the loop.
    testsupport::LoopProbe probe;
    probe.start();
    const auto devices = runTask(ApiService::instance().getDeviceListV2(), std::chrono::minutes(3));
    probe.stop();

    ASSERT_TRUE(devices);
    ASSERT_EQ(size_t(devices->size()), count);
    // Samples the first two elements, the last of the first round, the middle and the very last.
    // The expected device comes from the same entry by the modulo used in building, parsed here on
    // its own. entries.size() - 1 cannot wrap, as the seed was checked not to be empty.
    for (size_t i : { size_t(0), size_t(1), entries.size() - 1, count / 2, count - 1 }) {
        const auto expected = DeviceModel::fromJsonV2(nlohmann::json::parse(entries[i % entries.size()]));
        EXPECT_EQ(devices->at(qsizetype(i)).toJson(), expected.toJson()) << i;
    }
    ASSERT_EQ(toasts.shown.size(), 1);
    // Read on the loop's thread, the list held it still for seconds.
    EXPECT_GE(probe.ticks(), 3);
    // The longest pause must stay under a second however long the whole read takes. The tick count
    // above shows that the probe did run, without which a small gap would prove nothing.
    EXPECT_LT(probe.longestGapMs(), 1000);
}

}

} // namespace api_service_device_list_test
