// The live link against a broker that misbehaves: a packet the library
// refuses, bytes that are no packets, half a packet, publications longer
// than any device sends, more than the window takes.
#include "hostile_broker.h"
#include "mqtt_connection_fixture.h"

#include <QFile>

#include <random>

namespace mqtt_hostile_broker_test
{

using namespace mqtt_connection_fixture;
using namespace hostile_broker;

namespace
{

// Counts what a link reports; takes nothing unless asked.
class Sink : public QObject, public MqttLinkSink
{
public:
    int connected = 0;
    int lost = 0;
    int messages = 0;

    void _onConnected(quint64) override { ++connected; }
    void _onConnectionLost(quint64) override { ++lost; }
    void _onConnectFailed(quint64, int, const QString&) override { }
    void _onMessages(quint64) override { ++messages; }
};

MqttClientLink::Options fakeOptions(const FakeBroker& broker)
{
    MqttClientLink::Options o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = broker.port();
    o.clientId = QStringLiteral("hostile-test");
    o.userName = kPhone;
    o.password = "pw";
    return o;
}

QByteArray randomBytes(qsizetype n)
{
    std::mt19937 random(86);
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random());
    return bytes;
}

// Every publication the link holds, taken until `last` is among them.
QList<QByteArray> takeUntil(MqttClientLink& link, const QByteArray& last)
{
    QList<QByteArray> payloads;
    std::vector<MqttIncoming> batch;
    std::shared_ptr<const void> hold;
    waitUntil([&] {
        link.takeMessages(batch, hold);
        for (const MqttIncoming& m : batch)
            payloads.push_back(QByteArray(m.payload.data(), qsizetype(m.payload.size())));
        return payloads.contains(last);
    });
    return payloads;
}

// What the lines that start with `what` count in all ("<what>: <n> 条 ...").
qint64 counted(const LogCapture& logs, const QString& what)
{
    qint64 sum = 0;
    const QRegularExpression line(QRegularExpression::escape(what) + QStringLiteral(": (\\d+) 条"));
    for (const QString& l : logs.lines())
        if (const auto m = line.match(l); m.hasMatch())
            sum += m.captured(1).toLongLong();
    return sum;
}

// The peak of this process's resident size since the last reset, in KiB.
qint64 residentPeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak afresh from the resident size now; returns that.
qint64 resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return residentPeakKiB();
}

}

// After the CONNACK the broker sends a packet of the reserved type 0, a
// megabyte of noise, half a packet before it closes, a malformed remaining
// length or the header of a packet longer than a broker sends a client: that
// connection ends, and the link connects again by itself.
TEST(MqttHostileBroker, TheLinkConnectsAgainAfterAnyEndOfItsConnection)
{
    const QByteArray halfPublish = packet(0x30, QByteArray(100, 'x')).left(52);
    const struct {
        const char* name;
        QByteArray bytes;
        bool close;
    } cases[] = {
        { "reserved type", QByteArray::fromHex("0000"), false },
        { "noise", randomBytes(1 << 20), false },
        { "half a packet", halfPublish, true },
        { "a remaining length of five bytes", QByteArray::fromHex("30ffffffff7f"), false },
        // No broker sends a client anything of another type this long: the
        // connection ends at its header, not once 100 MiB have come.
        { "a SUBACK of 100 MiB", fixedHeader(0x90, qint64(100) << 20) + QByteArray::fromHex("0001"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBroker broker;
        broker.afterFirstConnack = c.bytes;
        broker.closeAfter = c.close;
        ASSERT_TRUE(broker.listen());
        Sink sink;
        MqttClientLink link(&sink, &sink, 1, fakeOptions(broker));
        ASSERT_TRUE(link.connect());
        ASSERT_TRUE(waitUntil([&] { return sink.connected >= 1; }));
        EXPECT_TRUE(
            waitUntil([&] { return sink.connected == 2 && link.isConnected(); }, std::chrono::seconds(15)))
            << "connections " << broker.connections << ", lost " << sink.lost;
        EXPECT_EQ(sink.lost, 1);
    }
}

// A publication whose topic or payload is longer than any device or the
// service sends is dropped before it is copied, each drop counted in a line
// that names its topic cut short; the next one arrives as usual.
TEST(MqttHostileBroker, AnOversizedPublicationIsDroppedAndCountedInABoundedLine)
{
    LogCapture logs;
    FakeBroker broker;
    ASSERT_TRUE(broker.listen());
    Sink sink;
    {
        MqttClientLink link(&sink, &sink, 1, fakeOptions(broker));
        ASSERT_TRUE(link.connect());
        ASSERT_TRUE(waitUntil([&] { return sink.connected == 1; }));
        const QByteArray device = "device_txd/" + kDevice.toLatin1();
        broker.send(publish(device + QByteArray(65535 - device.size(), 'x'), "long topic"));
        broker.send(publish(device, QByteArray(qsizetype(MqttClientLink::kMaxPayloadBytes) + 1, 'p')));
        broker.send(publish(device, QByteArray(qsizetype(MqttClientLink::kMaxPayloadBytes), 'q')));
        broker.send(publish(device, "last"));
        const QList<QByteArray> taken = takeUntil(link, "last");
        ASSERT_EQ(taken.size(), 2);
        EXPECT_EQ(taken[0].size(), qsizetype(MqttClientLink::kMaxPayloadBytes));
    }
    // The link's end tells what its last line had not.
    EXPECT_EQ(counted(logs, QStringLiteral("MQTT丢弃超长消息")), 2);
    for (const QString& line : logs.lines())
        EXPECT_LT(line.size(), 200) << line.left(200).toStdString();
}

// A publication far longer than the link takes (64 MiB; a broker takes up to
// 256 MB) streams past the library without being held: this process's peak
// resident size grows by a fraction of it, the drop is counted once, the
// broker gets the acknowledgement it waits for in its turn (after the one of
// the publication before, before the one after; a PUBREL for it is answered),
// and the next publication arrives.
TEST(MqttHostileBroker, AFarTooLongPublicationNeverReachesTheLibraryWhole)
{
    constexpr qint64 kPayload = qint64(64) << 20;
    const QByteArray device = "device_txd/" + kDevice.toLatin1();
    for (const int qos : { 0, 1, 2 }) {
        SCOPED_TRACE(qos);
        LogCapture logs;
        FakeBroker broker;
        ASSERT_TRUE(broker.listen());
        Sink sink;
        auto link = std::make_unique<MqttClientLink>(&sink, &sink, 1, fakeOptions(broker));
        ASSERT_TRUE(link->connect());
        ASSERT_TRUE(waitUntil([&] { return sink.connected == 1; }));
        // A publication of QoS 2 reaches the client on the PUBREL after it.
        const auto release = [&](quint16 id) {
            if (qos == 2)
                broker.send(ack(0x62, id));
        };
        broker.send(publishAt(qos, 1, device, "before"));
        release(1);
        ASSERT_EQ(takeUntil(*link, "before"), QList<QByteArray> { "before" });

        const qint64 base = resetResidentPeak();
        ASSERT_GT(base, 0);
        ASSERT_TRUE(broker.sendLongPublication(device + "/long", kPayload, qos, 2));
        release(2);
        broker.send(publishAt(qos, 3, device, "after"));
        release(3);
        EXPECT_EQ(takeUntil(*link, "after"), QList<QByteArray> { "after" });
        EXPECT_LT(residentPeakKiB() - base, kPayload / 4 / 1024);

        if (qos > 0) {
            const quint8 first = qos == 1 ? 0x40 : 0x50;
            const QList<QByteArray> acks { ack(first, 1), ack(first, 2), ack(first, 3) };
            const auto acksReceived = [&] {
                QList<QByteArray> got;
                for (const QByteArray& p : broker.received)
                    if (quint8(p[0]) == first)
                        got.push_back(p);
                return got;
            };
            EXPECT_TRUE(waitUntil([&] { return acksReceived().size() >= 3; }));
            EXPECT_EQ(acksReceived(), acks);
            if (qos == 2) {
                EXPECT_TRUE(waitUntil([&] { return broker.received.contains(ack(0x70, 2)); }));
            }
        }
        link.reset();
        EXPECT_EQ(counted(logs, QStringLiteral("MQTT丢弃超长消息")), 1);
    }
}

// A window that does not take what arrives keeps the inbox at its bound: the
// oldest publications go first, each counted; the rest arrive in order.
TEST(MqttHostileBroker, AnInboxNobodyTakesDropsItsOldestPublicationsFirst)
{
    LogCapture logs;
    FakeBroker broker;
    ASSERT_TRUE(broker.listen());
    Sink sink;
    auto link = std::make_unique<MqttClientLink>(&sink, &sink, 1, fakeOptions(broker));
    ASSERT_TRUE(link->connect());
    ASSERT_TRUE(waitUntil([&] { return sink.connected == 1; }));
    constexpr int kCount = 300; // of 60 KiB: twice the bound
    for (int i = 0; i < kCount; ++i) {
        QByteArray payload(60 * 1024, 'a');
        payload.replace(0, 8, QByteArray::number(i).rightJustified(8, '0'));
        broker.send(publish("device_txd/D4A0000001", payload));
    }
    broker.send(publish("device_txd/D4A0000001", "last"));
    const QString what = QStringLiteral("MQTT接收积压已满，丢弃最早的消息");
    ASSERT_TRUE(waitUntil([&] { return counted(logs, what) > 0; }, std::chrono::seconds(20)));

    // What the inbox held when it was first taken, then the rest.
    std::vector<MqttIncoming> batch;
    std::shared_ptr<const void> hold;
    QList<QByteArray> payloads;
    size_t held = 0;
    for (bool more = true; more;) {
        more = link->takeMessages(batch, hold);
        for (const MqttIncoming& m : batch) {
            held += m.topic.size() + m.payload.size();
            payloads.push_back(QByteArray(m.payload.data(), qsizetype(m.payload.size())));
        }
    }
    EXPECT_LE(held, MqttClientLink::kMaxInboxBytes);
    if (!payloads.contains("last"))
        payloads += takeUntil(*link, "last");
    ASSERT_EQ(payloads.last(), "last");
    payloads.removeLast();
    QList<int> taken;
    for (const QByteArray& p : payloads)
        taken.push_back(p.left(8).toInt());
    ASSERT_FALSE(taken.isEmpty());
    EXPECT_GT(taken.first(), 0) << "the oldest went first";
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
    EXPECT_EQ(taken.last(), kCount - 1);
    link.reset();
    EXPECT_EQ(counted(logs, what), kCount - taken.size()) << "every drop counted";
}

// Through a real broker: the service's connection ends on a packet the
// library refuses, comes back by itself, subscribes again, and the device's
// values arrive again.
TEST_F(MqttConnection, APacketTheLibraryRefusesEndsTheConnectionAndValuesFlowAgain)
{
    DamagingRelay relay(peers.broker().host(), peers.broker().port());
    relay.damage = QByteArray::fromHex("0000");
    ASSERT_TRUE(relay.listen());
    service->setPortOverride(relay.port());
    LogCapture logs;
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(
        waitUntil([&] { return relay.connections >= 2 && service->isConnected(); }, std::chrono::seconds(15)))
        << logs.lines().join('\n').toStdString();
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    EXPECT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
}

// A topic whose id part is far longer than a device id is no device's: its
// frame makes no stream, and the line that says so is short.
TEST_F(MqttConnection, ATopicWithALongIdIsNoDevicesAndItsLineIsBounded)
{
    LogCapture logs;
    const QByteArray frameBytes = dcFrame(kDevice, 1000);
    for (const int extra : { 200, 65000 }) {
        const std::string topic = "device_txd/" + kDevice.toStdString() + std::string(size_t(extra), 'x');
        const MqttIncoming message { nullptr, topic,
            std::string_view(frameBytes.constData(), frameBytes.size()) };
        service->_receive(&message, 1);
        drainEvents();
        EXPECT_FALSE(service->hasDeviceStream(QString::fromStdString(topic.substr(11)))) << extra;
    }
    EXPECT_TRUE(logs.containsPart(QStringLiteral("MQTT主题中的设备ID过长")));
    for (const QString& line : logs.lines())
        EXPECT_LT(line.size(), 200) << line.left(200).toStdString();
    // A device's own topic still makes its stream.
    const std::string own = "device_txd/" + kDevice.toStdString();
    const MqttIncoming message { nullptr, own, std::string_view(frameBytes.constData(), frameBytes.size()) };
    service->_receive(&message, 1);
    EXPECT_TRUE(service->hasDeviceStream(kDevice));
}

}
