// DeviceCommandRequest against a real Mosquitto broker: the live link sends,
// a device client in the test receives the frame and answers (or stays
// silent), and each request ends in exactly one verdict.
#include "support/live_link_helpers.h"

#include "platform/registry.h"
#include "services/device_command_request.h"
#include "support/live_peers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace device_command_request_test
{

using namespace livelink;
using testsupport::runTask;
using testsupport::waitUntil;
using Verdict = DeviceCommandRequest::Verdict;
using Options = DeviceCommandRequest::Options;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D4A0000001");
const QStringList kReply { QStringLiteral("setAcquisitionFrequencyResult") };
constexpr int kShortMs = 300;

class CommandRequest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.devices = { kDevice };
        o.deviceClient = true;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        mqtt = &peers.mqtt();
        // The service's subscription is on its way at first.
        ASSERT_TRUE(peers.deliverToService(kDevice, 0x0A02, {}));
    }
    void TearDown() override { Registry::resetInstance(); }

    void answer(int command) { ASSERT_TRUE(peers.reply(kDevice, command)); }
    // Waits until the parameter stream has delivered one more message, so a
    // test can tell that the request saw it and chose to do nothing.
    bool answerAndDeliver(int command)
    {
        int seen = 0;
        Subscription s = mqtt->getParameterStream(kDevice)->listen([&](const QVariantMap&) { ++seen; });
        answer(command);
        return waitUntil([&] { return seen > 0; });
    }
    // The frames with this command that the device received.
    int received(int command) const
    {
        int n = 0;
        for (const auto& c : peers.commandsTo(kDevice))
            n += c.code == command;
        return n;
    }
    std::optional<QByteArray> waitForCommand(int command)
    {
        const auto found = peers.waitForCommand(kDevice, command, std::chrono::seconds(10));
        return found ? std::optional<QByteArray>(found->payload) : std::nullopt;
    }

    testsupport::LivePeers peers;
    MqttMessageService* mqtt = nullptr;
};

Verdict verdictOf(const QSignalSpy& spy, int i = 0)
{
    return spy.at(i).at(0).value<Verdict>();
}

}

TEST_F(CommandRequest, TheDevicesConfirmationIsASuccessWithItsReply)
{
    DeviceCommandRequest request(kDevice);
    QSignalSpy finished(&request, &DeviceCommandRequest::finished);
    ASSERT_TRUE(request.send(0x0A01, { 0x00, 0x19 }, kReply));
    EXPECT_TRUE(request.isPending());
    EXPECT_EQ(waitForCommand(0x0A01), hex("00 19"));
    // A second command while one is pending does not leave.
    EXPECT_FALSE(request.send(0x0A01, { 0x00, 0x1E }, kReply));
    answer(0x0A0E); // a reply of another type is not this request's
    answer(0x0A02);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(verdictOf(finished), Verdict::Success);
    EXPECT_EQ(finished.at(0).at(1).toMap().value("type").toString(), kReply[0]);
    EXPECT_FALSE(request.isPending());
    EXPECT_EQ(received(0x0A01), 1);
    // Nothing more once decided: a second confirmation is not a second verdict.
    ASSERT_TRUE(answerAndDeliver(0x0A02));
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(CommandRequest, ARefusalEndsTheWaitOrIsPassedOverAsTheRequestSays)
{
    const QVariantMap refusal { { "type", kReply[0] }, { "success", false } };
    struct Case {
        const char* name;
        DeviceCommandRequest::Refusal rule;
        Verdict expected;
    } cases[] = {
        { "ends", DeviceCommandRequest::Refusal::Ends, Verdict::Refused },
        { "keeps waiting", DeviceCommandRequest::Refusal::KeepsWaiting, Verdict::Success },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceCommandRequest request(kDevice);
        QSignalSpy finished(&request, &DeviceCommandRequest::finished);
        ASSERT_TRUE(request.send(0x0A01, { 0x00, 0x0A }, kReply, { .refusal = c.rule }));
        // No decoder yields a refusal yet: it enters the stream the request listens to.
        mqtt->getParameterStream(kDevice)->add(refusal);
        answer(0x0A02);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(verdictOf(finished), c.expected);
        ASSERT_TRUE(answerAndDeliver(0x0A02));
        EXPECT_EQ(finished.size(), 1);
    }
}

TEST_F(CommandRequest, SilenceTimesOutAndALateReplyIsIgnoredByDefault)
{
    DeviceCommandRequest request(kDevice);
    QSignalSpy finished(&request, &DeviceCommandRequest::finished);
    QSignalSpy late(&request, &DeviceCommandRequest::lateSuccess);
    ASSERT_TRUE(request.send(0x0A07, {}, { QStringLiteral("zeroConfirmResult") }, { .timeoutMs = kShortMs }));
    ASSERT_TRUE(waitForCommand(0x0A07));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(verdictOf(finished), Verdict::TimedOut);
    EXPECT_FALSE(request.isPending());
    ASSERT_TRUE(answerAndDeliver(0x0A08));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(late.size(), 0);
}

TEST_F(CommandRequest, AnAcceptedLateReplyIsReportedOnceAndTheVerdictStays)
{
    const Options accept { .timeoutMs = kShortMs, .lateReply = DeviceCommandRequest::LateReply::Accept };
    DeviceCommandRequest request(kDevice);
    QSignalSpy finished(&request, &DeviceCommandRequest::finished);
    QSignalSpy late(&request, &DeviceCommandRequest::lateSuccess);
    ASSERT_TRUE(request.send(0x0A07, {}, { QStringLiteral("zeroConfirmResult") }, accept));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(verdictOf(finished), Verdict::TimedOut);
    answer(0x0A08);
    ASSERT_TRUE(late.wait(5000));
    ASSERT_TRUE(answerAndDeliver(0x0A08));
    EXPECT_EQ(late.size(), 1);
    EXPECT_EQ(finished.size(), 1);

    // A command sent after a time-out drops the earlier one's late listener:
    // only the newer command's own reply counts.
    late.clear();
    finished.clear();
    ASSERT_TRUE(request.send(0x0A07, {}, { QStringLiteral("zeroConfirmResult") }, accept));
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_TRUE(request.send(0x0A0D, {}, { QStringLiteral("zeroResetResult") }, accept));
    ASSERT_TRUE(answerAndDeliver(0x0A08));
    EXPECT_EQ(late.size(), 0);
    EXPECT_EQ(finished.size(), 1);
    answer(0x0A0E);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(verdictOf(finished, 1), Verdict::Success);
}

TEST_F(CommandRequest, WithTheBrokerDownNothingIsSentAndTheVerdictComesAtOnce)
{
    mqtt->disconnect();
    ASSERT_FALSE(mqtt->isConnected());
    DeviceCommandRequest request(kDevice);
    QSignalSpy finished(&request, &DeviceCommandRequest::finished);
    EXPECT_FALSE(request.send(0x0A01, { 0x00, 0x0A }, kReply));
    ASSERT_EQ(finished.size(), 1); // from send() itself: no page waits for nothing
    EXPECT_EQ(verdictOf(finished), Verdict::NotSent);
    EXPECT_FALSE(request.isPending());
    EXPECT_FALSE(sendDeviceCommand(kDevice, 0x0A03, {}));

    // A request that waits such a frame out: no verdict at once, then the
    // time-out's.
    DeviceCommandRequest waits(kDevice);
    QSignalSpy waited(&waits, &DeviceCommandRequest::finished);
    EXPECT_FALSE(waits.send(0x0A01, { 0x00, 0x0A }, kReply,
        { .timeoutMs = kShortMs, .unsent = DeviceCommandRequest::Unsent::TimesOut }));
    EXPECT_EQ(waited.size(), 0);
    EXPECT_TRUE(waits.isPending());
    ASSERT_TRUE(waited.wait(5000));
    EXPECT_EQ(verdictOf(waited), Verdict::TimedOut);
    EXPECT_FALSE(waits.isPending());

    // Without a live link at all the same holds.
    Registry::instance().remove<MqttMessageService>();
    mqtt = nullptr;
    EXPECT_FALSE(request.send(0x0A01, { 0x00, 0x0A }, kReply));
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(verdictOf(finished, 1), Verdict::NotSent);
    EXPECT_EQ(received(0x0A01), 0);
}

TEST_F(CommandRequest, ACancelledOrDestroyedRequestReportsNothing)
{
    auto request = std::make_unique<DeviceCommandRequest>(kDevice);
    QSignalSpy finished(request.get(), &DeviceCommandRequest::finished);
    ASSERT_TRUE(request->send(0x0A01, { 0x00, 0x0A }, kReply, { .timeoutMs = kShortMs }));
    request->cancel();
    EXPECT_FALSE(request->isPending());
    ASSERT_TRUE(answerAndDeliver(0x0A02));
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(request->send(0x0A01, { 0x00, 0x0A }, kReply));
    request.reset();
    ASSERT_TRUE(answerAndDeliver(0x0A02)); // the stream outlives the request without harm
}

} // namespace device_command_request_test
