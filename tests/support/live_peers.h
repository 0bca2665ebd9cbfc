#pragma once

#include "support/broker_fixture.h"
#include "support/device_client.h"
#include "support/fake_service_fixture.h"
#include "support/simulator_process.h"
#include "support/temp_storage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class MqttMessageService;

namespace testsupport
{

// The peers a live test talks to, each a real one: a private store with the
// account signed in, optionally the service stand-in, a Mosquitto broker, the
// client's broker service connected to it, and the devices (a device client the
// test publishes through, or the device simulator process).
//
//   testsupport::LivePeers peers;
//   testsupport::LivePeers::Options o;
//   o.devices = { "D4A1000001" };
//   o.deviceClient = true;
//   ASSERT_TRUE(peers.start(o)) << peers.error();
//   ASSERT_TRUE(peers.deliverToService("D4A1000001", 0x0A05, payload));
//   peers.reply("D4A1000001", 0x0A02);
//   auto sent = peers.commandsTo("D4A1000001");
//
// Broker users: the account (its phone as password), "device" / "devpw" for
// the device client and the simulator. The destructor stops everything, the
// devices first; a broker service it registered is removed from the Registry
// unless the test reset the Registry already.
class LivePeers
{
public:
    struct Options {
        QString phone = QStringLiteral("13800000001");
        bool fakeService = false; // the stand-in in this process, the account signed in on it
        // The broker service: registered in the Registry (else owned here) and,
        // with connect, init()ed for these devices and connected.
        bool registerMqtt = true;
        bool connect = true;
        QStringList devices = {};
        bool deviceClient = false; // subscribed to every device's command topic
        std::optional<double> simulatorRate = {}; // the simulator, frames per second per device
        QString simulatorSeed = {}; // its seed file (empty: one device of every family)
        bool simulatorSeedAccount = false; // it signs in with the seed's account, not as "device"
        QList<BrokerFixture::User> extraUsers = {};
        QString brokerAcl = {}; // the broker's access list (empty: every user may use every topic)
    };

    LivePeers();
    ~LivePeers();
    LivePeers(const LivePeers&) = delete;
    LivePeers& operator=(const LivePeers&) = delete;

    // Starts what the options name, in the order they need each other; false,
    // with error() saying what failed, when one of them did not come up.
    bool start(const Options& options);
    const std::string& error() const { return m_error; }

    TempStorage& storage() { return *m_storage; }
    BrokerFixture& broker() { return *m_broker; }
    MqttMessageService& mqtt() { return *m_mqtt; }
    DeviceClient& device() { return *m_device; }
    SimulatorProcess& simulator() { return m_simulator; }
    FakeServiceFixture& fake() { return *m_fake; }

    // Starts the simulator (as start() does with simulatorRate), for a test
    // that needs it only once the client is ready for its frames.
    bool startSimulator(double rate);

    // A frame on the device's reply topic, as the device.
    bool reply(const QString& deviceId, int command, const QByteArray& payload = {});
    // Publishes the frame until the broker service delivers something for the
    // device on its measurement or parameter stream: its subscription is on
    // its way at first.
    bool deliverToService(const QString& deviceId, int command, const QByteArray& payload);
    // True once every frame published as the device so far has been handled
    // by the broker service: a marker frame published after them came through
    // within the bound. What those frames must not have done can then be
    // checked at once.
    bool settleReplies(const QString& deviceId, std::chrono::milliseconds bound = std::chrono::seconds(5));
    // The same for what the simulator published as the device: a hardware
    // report asked of it goes out after them on its one connection.
    bool settleSimulator(const QString& deviceId, std::chrono::milliseconds bound = std::chrono::seconds(5));

    struct Command {
        int code = 0;
        QByteArray payload;
    };
    // The well-formed frames the device client received for the device so far.
    QList<Command> commandsTo(const QString& deviceId) const;
    // The payloads of those with this code, in order.
    QList<QByteArray> payloadsTo(const QString& deviceId, int code) const;
    // True once every command sent to the device so far has reached the device
    // client: a marker frame sent after them through the broker service arrived
    // within the bound (frames on one connection keep their order). The
    // marker's code is one no page sends, so a late query cannot pass for it.
    bool settle(const QString& deviceId, std::chrono::milliseconds bound = std::chrono::seconds(5));
    // Every command the device client received for the device once settled,
    // the markers left out. Empty when the marker does not arrive in time.
    QList<Command> settledCommandsTo(
        const QString& deviceId, std::chrono::milliseconds bound = std::chrono::seconds(5));
    static constexpr int kMarkerCommand = 0x7F7F; // a code no device knows
    // The last command with the code, waited for within the bound.
    std::optional<Command> waitForCommand(
        const QString& deviceId, int code, std::chrono::milliseconds bound = std::chrono::seconds(5)) const;

    static constexpr const char* kDeviceUser = "device";
    static constexpr const char* kDevicePassword = "devpw";

private:
    bool fail(std::string what);

    Options m_options;
    std::string m_error;
    std::unique_ptr<TempStorage> m_storage;
    std::unique_ptr<FakeServiceFixture> m_fake;
    std::unique_ptr<BrokerFixture> m_broker;
    MqttMessageService* m_mqtt = nullptr;
    std::unique_ptr<MqttMessageService> m_ownMqtt;
    std::unique_ptr<DeviceClient> m_device;
    SimulatorProcess m_simulator;
};

}
