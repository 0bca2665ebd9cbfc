// DeviceCommandRequest against a real Mosquitto broker: the live link sends,
// a device client in the test receives the frame and answers (or stays
// silent), and each request ends in exactly one verdict.
#include "support/device_client.h"
#include "support/live_link_helpers.h"

#include "platform/registry.h"
#include "services/device_command_request.h"
#include "support/broker_fixture.h"
#include "support/temp_storage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace livelink;
using testsupport::BrokerFixture;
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
        runTask(storage.storage().init());
        ASSERT_TRUE(runTask(storage.storage().saveUserPhone(kPhone)));
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
        mqtt->setTestModeProvider([] { return false; });
        mqtt->setPortOverride(broker.port());
        runTask(mqtt->init({ kDevice }));
        ASSERT_TRUE(waitUntil([&] { return mqtt->isConnected(); }));
        device = std::make_unique<DeviceClient>(
            broker.host(), broker.port(), QStringLiteral("device"), QStringLiteral("devpw"));
        ASSERT_TRUE(device->connect());
        ASSERT_TRUE(device->subscribe(QStringLiteral("device_rxd/") + kDevice));
        ASSERT_TRUE(replyReachesService());
    }
    void TearDown() override
    {
        device.reset();
        Registry::resetInstance();
    }

    void answer(int command)
    {
        ASSERT_TRUE(device->publish(QStringLiteral("device_txd/") + kDevice, frame(kDevice, command, {})));
    }
    // The service's subscription is on its way at first: answer until a reply
    // comes through the parameter stream.
    bool replyReachesService()
    {
        auto stream = mqtt->getParameterStream(kDevice);
        int seen = 0;
        Subscription s = stream->listen([&](const QVariantMap&) { ++seen; });
        for (int attempt = 0; attempt < 50 && seen == 0; ++attempt) {
            answer(0x0A02);
            waitUntil([&] { return seen > 0; }, std::chrono::milliseconds(200));
        }
        return seen > 0;
    }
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
        for (const auto& [topic, bytes] : device->received()) {
            DeviceFrame::View v;
            n += DeviceFrame::parse(bytes, v) == DeviceFrame::Check::Ok && v.command == command;
        }
        return n;
    }
    std::optional<QByteArray> waitForCommand(int command)
    {
        std::optional<QByteArray> found;
        waitUntil([&] {
            for (const auto& [topic, bytes] : device->received()) {
                DeviceFrame::View v;
                if (DeviceFrame::parse(bytes, v) == DeviceFrame::Check::Ok && v.command == command)
                    found = QByteArray(reinterpret_cast<const char*>(v.payload), v.payloadLength);
            }
            return found.has_value();
        });
        return found;
    }

    testsupport::TempStorage storage;
    BrokerFixture broker { { { kPhone, kPhone }, { QStringLiteral("device"), QStringLiteral("devpw") } } };
    MqttMessageService* mqtt = nullptr;
    std::unique_ptr<DeviceClient> device;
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
