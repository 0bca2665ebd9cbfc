// The registry on a real broker with the device simulator: the subscriptions
// the broker sees, live measurements and online/offline frames, one change
// notice per frame.
#include "controllers/device_controller.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/device_client.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace device_controller_live_test
{

using testsupport::waitUntil;

namespace
{

// Seeded with D4A1000002 and E6A1000002 among its own devices, a share of
// D4A1000001 and a view-only share of A3A1000001.
const QString kPhone = QStringLiteral("13800000002");
const QString kD4 = QStringLiteral("D4A1000002");
const QString kE6 = QStringLiteral("E6A1000002");
const QString kShared = QStringLiteral("D4A1000001");
const QString kViewOnly = QStringLiteral("A3A1000001");
const QString kSimUser = QStringLiteral("simulator");
const QString kSimPassword = QStringLiteral("sim-7c1e9d");

// Topics the broker's log shows the client subscribing, in order.
QStringList subscriptionsOf(const QString& log, const QString& clientId)
{
    QStringList topics;
    bool inside = false;
    static const QRegularExpression topicLine(QStringLiteral("^\\d+: \\t(.+) \\(QoS \\d\\)$"));
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Received SUBSCRIBE from "))) {
            inside = line.endsWith(QStringLiteral("from ") + clientId);
            continue;
        }
        const auto m = topicLine.match(line);
        if (inside && m.hasMatch())
            topics << m.captured(1);
        else
            inside = inside && !line.contains(QStringLiteral("Sending SUBACK"));
    }
    return topics;
}

class LiveRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        qputenv("CORVANE_TEST_HOST", "127.0.0.1");
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        Registry::resetInstance();
        testsupport::runTask(storage.storage().init());
        fake.signIn(kPhone);
        auto service = std::make_unique<MqttMessageService>();
        service->setPortOverride(broker.port());
        mqtt = Registry::instance().put(std::move(service));
    }
    void TearDown() override
    {
        if (simulator.state() != QProcess::NotRunning) {
            simulator.write("quit\n");
            if (!simulator.waitForFinished(5000))
                simulator.kill();
        }
        Registry::resetInstance();
    }

    // The simulator plays the account's devices and one the account lacks.
    bool startSimulator()
    {
        QFile seed(broker.dir() + QStringLiteral("/sim_seed.json"));
        if (!seed.open(QIODevice::WriteOnly))
            return false;
        seed.write(R"({"accounts":[{"devices":[{"device_id":"D4A1000002"},{"device_id":"E6A1000002"},)"
                   R"({"device_id":"D4A1000099"}]}]})");
        seed.close();
        const QString program
            = QStringLiteral(CORVANE_TEST_BINARY_DIR "/tools/device_simulator/device_simulator");
        simulator.start(program,
            { QStringLiteral("--host"), broker.host(), QStringLiteral("--port"),
                QString::number(broker.port()), QStringLiteral("--user"), kSimUser,
                QStringLiteral("--password"), kSimPassword, QStringLiteral("--seed"), seed.fileName(),
                QStringLiteral("--rate"), QStringLiteral("0.01") });
        if (!simulator.waitForStarted(5000))
            return false;
        QByteArray out;
        return waitUntil([&] {
            out += simulator.readAllStandardOutput();
            return out.contains("READY");
        });
    }
    void control(const QByteArray& line) { simulator.write(line + '\n'); }

    testsupport::BrokerFixture broker { { { kPhone, kPhone }, { kSimUser, kSimPassword } } };
    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    MqttMessageService* mqtt = nullptr;
    QProcess simulator;
};

} // namespace

TEST_F(LiveRegistryTest, SignedInAccountGetsItsTopicsAndLiveValues)
{
    auto* c = Registry::instance().put(std::make_unique<DeviceController>());
    ASSERT_TRUE(
        waitUntil([&] { return mqtt->getDeviceStream(kViewOnly)->hasListener() && mqtt->isConnected(); }));
    const QStringList seeded = testsupport::demoseed::deviceIds(kPhone.toStdString());
    ASSERT_TRUE(seeded.contains(kShared) && seeded.contains(kViewOnly));
    EXPECT_EQ(c->getDevicesForView().size(), seeded.size());

    // The broker itself saw exactly the notice topic and the account's devices.
    QStringList expected { QStringLiteral("app_notice/") + kPhone };
    for (const QString& id : seeded)
        expected << QStringLiteral("device_txd/") + id;
    EXPECT_TRUE(
        waitUntil([&] { return subscriptionsOf(broker.log(), mqtt->clientId()).size() >= expected.size(); }));
    EXPECT_EQ(subscriptionsOf(broker.log(), mqtt->clientId()), expected) << broker.log().toStdString();

    ASSERT_TRUE(startSimulator()) << simulator.readAllStandardError().toStdString();
    QSignalSpy version(c, &DeviceController::devicesVersionChanged);

    // Offline, then online again: each one list-level change.
    control("offline " + kD4.toUtf8());
    ASSERT_TRUE(waitUntil([&] { return !c->getDeviceRx(kD4)->value().deviceOnline; }));
    EXPECT_EQ(c->offlineDeviceCount(), c->totalDeviceCount() - c->onlineDeviceCount());
    const int afterOffline = version.count();
    EXPECT_GE(afterOffline, 1);
    control("online " + kD4.toUtf8());
    ASSERT_TRUE(waitUntil([&] { return c->getDeviceRx(kD4)->value().deviceOnline; }));
    EXPECT_EQ(version.count(), afterOffline + 1);

    // A burst of measurements: every one reaches
    // the device's copy; the list never hears of them.
    auto rx = c->getDeviceRx(kD4);
    auto otherRx = c->getDeviceRx(kE6);
    QSignalSpy own(rx.get(), &DeviceRx::changed);
    QSignalSpy other(otherRx.get(), &DeviceRx::changed);
    version.clear();
    QByteArray burst;
    for (int i = 0; i < 100; ++i)
        burst += "measure " + kD4.toUtf8() + '\n';
    simulator.write(burst);
    ASSERT_TRUE(waitUntil([&] { return own.count() >= 100; })) << own.count();
    EXPECT_EQ(version.count(), 0);
    EXPECT_EQ(own.count(), 100);
    EXPECT_EQ(other.count(), 0);
    const MeasurementPtr last = rx->value().lastMeasurement;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->deviceId, kD4);
    EXPECT_EQ(rx->value().lastUpdateTime, last->timestamp);
}

// One frame, one change notice with the mask of what it touched: a
// signal-source reading comes to the registry by its stream only, and a
// hardware report is one change for its battery, firmware and function.
struct NoticeCase {
    const char* name;
    const char* deviceId;
    int command;
    const char* payloadHex;
    DeviceChanges mask;
};

class OneNoticeTest : public LiveRegistryTest, public ::testing::WithParamInterface<NoticeCase>
{
};

TEST_P(OneNoticeTest, AFrameGivesOneNoticeWithItsMask)
{
    const NoticeCase& c = GetParam();
    const QString id = QString::fromLatin1(c.deviceId);
    fake::Fault list;
    list.path = "/v2/bind/query";
    list.replyBody = nlohmann::ordered_json { { "code", 0 }, { "message", "ok" },
        { "data",
            nlohmann::ordered_json::array(
                { { { "device_id", c.deviceId }, { "device_name", "dev" }, { "device_online", 0 } } }) } };
    fake.service().addFault(list);
    auto* registry = Registry::instance().put(std::make_unique<DeviceController>());
    ASSERT_TRUE(waitUntil([&] { return mqtt->getDeviceStream(id)->hasListener() && mqtt->isConnected(); }));
    auto rx = registry->getDeviceRx(id);

    DeviceClient device(broker.host(), broker.port(), kSimUser, kSimPassword);
    ASSERT_TRUE(device.connect());
    const QString topic = QStringLiteral("device_txd/") + id;
    const auto send = [&](int command, const QByteArray& payload) {
        return device.publish(topic, DeviceFrame::build(id, command, payload));
    };
    // The client's subscription is on its way at first: the device goes
    // online once the client hears it.
    for (int attempt = 0; attempt < 50 && !rx->value().deviceOnline; ++attempt) {
        ASSERT_TRUE(send(0x0717, {}));
        waitUntil([&] { return rx->value().deviceOnline; }, std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(rx->value().deviceOnline);

    QSignalSpy notices(rx.get(), &DeviceRx::changed);
    ASSERT_TRUE(send(c.command, QByteArray::fromHex(c.payloadHex)));
    ASSERT_TRUE(waitUntil([&] { return notices.count() >= 1; }));
    // The marker goes out after the first notice: every further notice of
    // the frame was queued before the marker's arrival.
    ASSERT_TRUE(send(0x0718, {}));
    ASSERT_TRUE(waitUntil([&] { return !rx->value().deviceOnline; }));
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices.at(0).at(0).value<DeviceChanges>(), c.mask);
    EXPECT_EQ(notices.at(1).at(0).value<DeviceChanges>(), DeviceChanges(DeviceChange::Link));
}

INSTANTIATE_TEST_SUITE_P(LiveRegistry, OneNoticeTest,
    ::testing::Values(
        NoticeCase { "SignalSourceReading", "H5A1000009", 0x0908, "000A00000014", DeviceChange::Measurement },
        NoticeCase { "BatteryReport", "D4A1000009", 0x0702, "000000003132000050000000",
            DeviceChange::Battery | DeviceChange::Firmware },
        NoticeCase { "ColourScreenBatteryReport", "H5A1000009", 0x0702, "000000003132000050000002",
            DeviceChange::Battery | DeviceChange::Firmware | DeviceChange::Mode }),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

} // namespace device_controller_live_test
