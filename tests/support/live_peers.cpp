#include "support/live_peers.h"

#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/device_marker.h"

namespace testsupport
{

LivePeers::LivePeers()
    : m_storage(std::make_unique<TempStorage>())
{
}

LivePeers::~LivePeers()
{
    m_simulator.stop();
    m_device.reset();
    if (m_mqtt && !m_ownMqtt && Registry::instance().find<MqttMessageService>() == m_mqtt)
        Registry::instance().remove<MqttMessageService>();
    m_ownMqtt.reset();
    m_mqtt = nullptr;
    m_fake.reset();
    m_broker.reset();
}

bool LivePeers::fail(std::string what)
{
    m_error = std::move(what);
    return false;
}

bool LivePeers::start(const Options& options)
{
    m_options = options;
    m_error.clear();
    runTask(m_storage->storage().init());
    if (!runTask(m_storage->storage().saveUserPhone(options.phone)))
        return fail("the store did not keep the phone number");
    if (options.fakeService) {
        m_fake = std::make_unique<FakeServiceFixture>();
        m_fake->signIn(options.phone);
    }

    QList<BrokerFixture::User> users { { options.phone, options.phone },
        { QString::fromLatin1(kDeviceUser), QString::fromLatin1(kDevicePassword) } };
    users << options.extraUsers;
    m_broker = std::make_unique<BrokerFixture>(users);
    if (!options.brokerAcl.isEmpty())
        m_broker->setAcl(options.brokerAcl);
    if (!m_broker->start())
        return fail("the broker did not start: " + m_broker->log().toStdString());

    // The broker service takes its host from the environment and the port from here.
    qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
    auto service = std::make_unique<MqttMessageService>();
    service->setTestModeProvider([] { return false; });
    service->setPortOverride(m_broker->port());
    if (options.registerMqtt) {
        m_mqtt = Registry::instance().put(std::move(service));
    } else {
        m_ownMqtt = std::move(service);
        m_mqtt = m_ownMqtt.get();
    }
    if (options.connect) {
        runTask(m_mqtt->init(options.devices));
        if (!waitUntil([&] { return m_mqtt->isConnected(); }))
            return fail("the broker service did not connect: " + m_broker->log().toStdString());
    }

    if (options.deviceClient) {
        m_device = std::make_unique<DeviceClient>(m_broker->host(), m_broker->port(),
            QString::fromLatin1(kDeviceUser), QString::fromLatin1(kDevicePassword));
        if (!m_device->connect())
            return fail("the device client did not connect");
        for (const QString& id : options.devices)
            if (!m_device->subscribe(QStringLiteral("device_rxd/") + id))
                return fail("the device client did not subscribe to " + id.toStdString());
    }

    if (options.simulatorRate && !startSimulator(*options.simulatorRate))
        return false;
    return true;
}

bool LivePeers::startSimulator(double rate)
{
    SimulatorProcess::Options devices;
    devices.port = m_broker->port();
    devices.user = m_options.simulatorSeedAccount ? QString() : QString::fromLatin1(kDeviceUser);
    devices.password = m_options.simulatorSeedAccount ? QString() : QString::fromLatin1(kDevicePassword);
    devices.rate = rate;
    devices.seedFile = m_options.simulatorSeed;
    if (!m_simulator.start(devices))
        return fail("the simulator did not start: " + m_simulator.output().toStdString());
    return true;
}

bool LivePeers::reply(const QString& deviceId, int command, const QByteArray& payload)
{
    return m_device
        && m_device->publish(
            QStringLiteral("device_txd/") + deviceId, DeviceFrame::build(deviceId, command, payload));
}

bool LivePeers::deliverToService(const QString& deviceId, int command, const QByteArray& payload)
{
    int seen = 0;
    Subscription readings = m_mqtt->getDeviceStream(deviceId)->listen([&](const MeasurementPtr&) { ++seen; });
    Subscription replies = m_mqtt->getParameterStream(deviceId)->listen([&](const QVariantMap&) { ++seen; });
    for (int attempt = 0; attempt < 50 && seen == 0; ++attempt) {
        reply(deviceId, command, payload);
        waitUntil([&] { return seen > 0; }, std::chrono::milliseconds(200));
    }
    return seen > 0;
}

bool LivePeers::settleReplies(const QString& deviceId, std::chrono::milliseconds bound)
{
    return m_mqtt && m_device && markDeviceFrames(*m_mqtt, *m_device, deviceId, bound);
}

bool LivePeers::settleSimulator(const QString& deviceId, std::chrono::milliseconds bound)
{
    constexpr int kHardwareReport = 0x0702;
    return m_mqtt && m_simulator.isRunning()
        && awaitFrameAfter(
            *m_mqtt, deviceId, kHardwareReport,
            [&] { return m_simulator.control(QByteArrayLiteral("hardware ") + deviceId.toUtf8()); }, bound);
}

QList<LivePeers::Command> LivePeers::commandsTo(const QString& deviceId) const
{
    QList<Command> out;
    if (!m_device)
        return out;
    const QString topic = QStringLiteral("device_rxd/") + deviceId;
    for (const auto& [received, bytes] : m_device->received()) {
        DeviceFrame::View v;
        if (received == topic && DeviceFrame::parse(bytes, v) == DeviceFrame::Check::Ok)
            out.append({ v.command, QByteArray(reinterpret_cast<const char*>(v.payload), v.payloadLength) });
    }
    return out;
}

QList<QByteArray> LivePeers::payloadsTo(const QString& deviceId, int code) const
{
    QList<QByteArray> out;
    for (const Command& c : commandsTo(deviceId))
        if (c.code == code)
            out << c.payload;
    return out;
}

bool LivePeers::settle(const QString& deviceId, std::chrono::milliseconds bound)
{
    const qsizetype before = payloadsTo(deviceId, kMarkerCommand).size();
    return m_mqtt && m_mqtt->dataCombine(deviceId, kMarkerCommand, QList<int>(), 0).ok()
        && waitUntil([&] { return payloadsTo(deviceId, kMarkerCommand).size() > before; }, bound);
}

QList<LivePeers::Command> LivePeers::settledCommandsTo(
    const QString& deviceId, std::chrono::milliseconds bound)
{
    if (!settle(deviceId, bound))
        return {};
    QList<Command> out;
    for (const Command& c : commandsTo(deviceId))
        if (c.code != kMarkerCommand)
            out << c;
    return out;
}

std::optional<LivePeers::Command> LivePeers::waitForCommand(
    const QString& deviceId, int code, std::chrono::milliseconds bound) const
{
    std::optional<Command> found;
    waitUntil(
        [&] {
            for (const Command& c : commandsTo(deviceId))
                if (c.code == code)
                    found = c;
            return found.has_value();
        },
        bound);
    return found;
}

}
