// MqttMessageService against a real Mosquitto broker: connecting, decoding and sending.
#include "mqtt_connection_fixture.h"

namespace mqtt_connection_test
{

using namespace mqtt_connection_fixture;

TEST_F(MqttConnection, ConnectsSubscribesAndDecodesOnTheServiceThread)
{
    // Capturing starts before init, so the lines logged while connecting are there for the checks
    // that follow.
    LogCapture logs;
    runTask(service->init({ kDevice, QStringLiteral("E6A0000001") }));
    ASSERT_TRUE(service->isConnected()) << logs.lines().join('\n').toStdString();
    EXPECT_TRUE(logs.contains(QStringLiteral("MQTT连接成功")));
    // QStringList equality compares order too: the account's notice topic comes first, then one
    // data topic per device in the order given to init.
    EXPECT_EQ(service->subscribedTopics(),
        (QStringList {
            "app_notice/" + kPhone, "device_txd/" + kDevice, QStringLiteral("device_txd/E6A0000001") }));
    // The middle part is matched by shape, thirteen digits, because its value is not known
    // beforehand; the anchors rule out anything before or after the three parts.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^13800000001_\\d{13}_Other$"))
                    .match(service->clientId())
                    .hasMatch())
        << service->clientId().toStdString();
    EXPECT_TRUE(logs.contains(QStringLiteral("MQTT ClientId: ") + service->clientId()));

    QThread* serviceThread = service->thread();
    std::vector<bool> onServiceThread;
    QObject::connect(
        service, &MqttMessageService::messageReceived, service, [&](const QString&, const QByteArray&) {
            onServiceThread.push_back(QThread::currentThread() == serviceThread);
        });
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    // The stream carries pointers to a base type, so the cast also proves which kind of record was
    // decoded: for another kind it yields null and the next line stops the test.
    const auto* r = dynamic_cast<const DCVoltageCurrentMeasurement*>(records.values.back().get());
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->dcvValue, 1000);
    ASSERT_FALSE(onServiceThread.empty());
    for (bool b : onServiceThread)
        EXPECT_TRUE(b) << "every received publication is handled on the service's thread";

    // Account notices are only logged.
    ASSERT_TRUE(d->publish("app_notice/" + kPhone, QByteArray(R"({"message":"账户通知"})")));
    EXPECT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("账户通知")); }));
    EXPECT_TRUE(logs.contains(QStringLiteral("收到系统通知")));
    // Broken JSON on the same topic must end in a logged parse failure.
    ASSERT_TRUE(d->publish("app_notice/" + kPhone, QByteArray("{broken")));
    EXPECT_TRUE(waitUntil([&] { return logs.containsPart(QStringLiteral("解析系统通知失败: ")); }));
    // The account number directly followed by a double quote, as a topic ending in it would look
    // when printed in quotes, must not turn up in the log.
    EXPECT_FALSE(logs.containsPart(QStringLiteral("13800000001\"")));
}

TEST_F(MqttConnection, BurstArrivesCompleteAndInOrder)
{
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    // The helper above leaves at least one record in the collector, so the burst is counted and
    // indexed from this offset.
    const size_t before = records.values.size();

    // Published while the service's thread is busy here: the publications pile
    // up and are handed over in several batches.
    constexpr quint32 kBurst = 1500;
    // Each frame carries its own value, 100000 for the first and 101499 for the last, so a lost,
    // doubled or swapped record shows up as a wrong value at its index.
    for (quint32 i = 0; i < kBurst; ++i)
        ASSERT_TRUE(d->publish(QStringLiteral("device_txd/") + kDevice, dcFrame(kDevice, 100000 + i)));
    ASSERT_TRUE(records.waitFor(before + kBurst, std::chrono::seconds(30)))
        << records.values.size() - before << " of " << kBurst;
    // The wait ends as soon as enough records are there. Handling what is still queued lets a
    // surplus record arrive, which the exact count on the next line would then catch.
    drainEvents();
    ASSERT_EQ(records.values.size(), before + kBurst);
    for (quint32 i = 0; i < kBurst; ++i) {
        // Record i of the burst sits at before + i; i = 7 must therefore hold the value 100007.
        const auto* r = dynamic_cast<const DCVoltageCurrentMeasurement*>(records.values[before + i].get());
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->dcvValue, 100000 + qint64(i)) << "record " << i;
        EXPECT_EQ(r->deviceId, kDevice);
    }
}

TEST_F(MqttConnection, AStreamThatPausesAndResumesIsTakenEveryTime)
{
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    // Each round: the service drains until it finds nothing, then the next
    // publication alone has to call it back (single frames and short runs).
    for (quint32 round = 0; round < 4; ++round) {
        // Publishing before the drain has ended could let the new frame ride along with it, and
        // the round would not show that a publication restarts an idle service.
        ASSERT_TRUE(waitUntil([&] { return !service->isDrainPending(); }, std::chrono::seconds(5)));
        const size_t before = records.values.size();
        // Rounds 0 and 2 send a single frame, rounds 1 and 3 a run of 20.
        const quint32 run = round % 2 == 0 ? 1 : 20;
        for (quint32 i = 0; i < run; ++i)
            ASSERT_TRUE(d->publish(QStringLiteral("device_txd/") + kDevice, dcFrame(kDevice, 200000 + i)));
        ASSERT_TRUE(records.waitFor(before + run, std::chrono::seconds(10)))
            << "round " << round << ": " << records.values.size() - before << " of " << run;
        const auto* last = dynamic_cast<const DCVoltageCurrentMeasurement*>(records.values.back().get());
        ASSERT_NE(last, nullptr);
        // Values start again at 200000 in every round, so the last record must read 200000 after a
        // single frame and 200019 after a run of 20.
        EXPECT_EQ(last->dcvValue, 200000 + qint64(run - 1));
    }
}

TEST_F(MqttConnection, AReceiverThatSignsOutMidBatchEndsItSafely)
{
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    // A burst piles up while this thread publishes; the first publication's
    // receiver destroys the link, whose buffer holds the rest of the batch.
    int seen = 0;
    // Connected once the first record is in, so publications handled up to then do not count
    // towards seen.
    QObject::connect(
        service, &MqttMessageService::messageReceived, service, [&](const QString&, const QByteArray&) {
            // The increment comes before the comparison, so a later delivery would not disconnect
            // again but would still raise seen and fail the check for 1 below.
            if (++seen == 1)
                service->disconnect();
        });
    for (quint32 i = 0; i < 50; ++i)
        ASSERT_TRUE(d->publish(QStringLiteral("device_txd/") + kDevice, dcFrame(kDevice, 300000 + i)));
    ASSERT_TRUE(waitUntil([&] { return seen > 0; }, std::chrono::seconds(10)));
    // Anything still queued for this thread gets its chance to run here; without it, a count of 1
    // could merely mean that the check came too early.
    drainEvents();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(service->isConnected());
}

TEST_F(MqttConnection, EmptyDeviceListSubscribesTheNoticeTopicOnly)
{
    runTask(service->init({}));
    ASSERT_TRUE(service->isConnected());
    EXPECT_EQ(service->subscribedTopics(), QStringList { "app_notice/" + kPhone });
}

namespace
{
// One call of dataCombine and the payload its frame must carry. The first fields after the name
// are the call's arguments in order; expectedPayload is written out separately, because it can
// differ from the list that was passed.
struct SendCase {
    const char* name;
    QString id;
    int command;
    // One int per payload byte; nullopt stands for a command sent without a payload.
    std::optional<QList<int>> payload;
    // May be larger than the list: the last case passes one value with length 3 and expects 01 00
    // 00, so the missing bytes are filled with zeros.
    int length;
    QByteArray expectedPayload;
};

QList<int> ints(const QByteArray& b)
{
    QList<int> l;
    // char may be signed, in which case a plain conversion would turn the byte FF into -1; going
    // through quint8 gives 255.
    for (char c : b)
        l.push_back(quint8(c));
    return l;
}

std::vector<SendCase> sendCases()
{
    // Builds 47 bytes: a head of 3, four text fields of 10, one byte and the three letters of the
    // unit.
    const QByteArray rule = [] {
        QByteArray b = hex("FF FF 00");
        for (const char* f : { "0", "5000000", "0", "100" }) {
            QByteArray x(f);
            // Pads the text with zero bytes to its fixed width, so "100" becomes three digits and
            // seven zeros. The fill character matters, as a plain resize leaves added bytes
            // uninitialized.
            x.resize(10, '\0');
            b += x;
        }
        b += char(1);
        b += QByteArray("kPa");
        return b;
    }();
    // Twenty entries of 10 bytes make the 200 passed as length in the relay timers case; the first
    // entry differs from the other nineteen.
    QByteArray timers;
    for (int i = 0; i < 20; ++i)
        timers += i == 0 ? hex("FF FF FF 08 1E 00 01 01 01 01") : hex("FF FF FF FF FF FF 00 00 00 00");
    return {
        { "DC interval 5 s", kDevice, 0x0A01, QList<int> { 0x00, 0x32 }, 2, hex("00 32") },
        { "network query, empty", QStringLiteral("D3A0000001"), 0x0710, std::nullopt, 0, {} },
        { "multimeter gear only", QStringLiteral("H5A0000001"), 0x0801, QList<int> { 0xFF, 0xFF, 17 }, 3,
            hex("FF FF 11") },
        { "signal-source output", QStringLiteral("G4A0000001"), 0x0905,
            QList<int> { 0x00, 0x78, 0xFF, 0xFF, 0x01, 0x2C, 0x01, 0xFF, 0xFF }, 9,
            hex("00 78 FF FF 01 2C 01 FF FF") },
        { "DC offsets", kDevice, 0x0A0F,
            ints(hex("03") + rec(1, 1, 1500000) + rec(2, 0, 20000) + rec(3, 0, 0)), 19,
            hex("03") + rec(1, 1, 1500000) + rec(2, 0, 20000) + rec(3, 0, 0) },
        { "relay timers", QStringLiteral("R5A0000001"), 0x0B01, ints(timers), 200, timers },
        { "relay jog", QStringLiteral("R5A0000001"), 0x0B05, QList<int> { 2, 30, 0xFF }, 3, hex("02 1E FF") },
        { "serial transmit", QStringLiteral("U4A0000001"), 0x0C07, ints("hello"), 5, QByteArray("hello") },
        { "CAN transmit", QStringLiteral("H5A0000001"), 0x0D07,
            ints(hex("00 00 01 23 00 00 01 02 03 04 05 06 07 08")), 14,
            hex("00 00 01 23 00 00 01 02 03 04 05 06 07 08") },
        { "PWM outputs", QStringLiteral("H5A0000001"), 0x0E05, QList<int> { 0x03, 0xE8, 50, 0xFF, 1 }, 5,
            hex("03 E8 32 FF 01") },
        { "three-phase A9 settings", QStringLiteral("A9A0000001"), 0x0F01, ints(hex("00 32 00 64 FF 00 0A")),
            7, hex("00 32 00 64 FF 00 0A") },
        { "two-channel DC ranges only", QStringLiteral("D7A0000001"), 0x1101,
            ints(hex("FF FF 01 00 4B 00 02 00 96 00")), 10, hex("FF FF 01 00 4B 00 02 00 96 00") },
        { "two-channel DC energy reset", QStringLiteral("D7A0000001"), 0x1107, QList<int> { 0, 3, 0, 1 }, 4,
            hex("00 03 00 01") },
        { "single-voltage outage", QStringLiteral("D3A0000001"), 0x1201, QList<int> { 0xFF, 0xFF, 1, 10 }, 4,
            hex("FF FF 01 0A") },
        { "transmitter rule", QStringLiteral("D9A0000001"), 0x1301, ints(rule), int(rule.size()), rule },
        { "transmitter offsets", QStringLiteral("D9A0000001"), 0x130B, ints(sm(1, 2000000) + sm(0, 3000)), 10,
            sm(1, 2000000) + sm(0, 3000) },
        { "short list, longer length", kDevice, 0x0A09, QList<int> { 1 }, 3, hex("01 00 00") },
    };
}
}

TEST_F(MqttConnection, EachCommandIsPublishedAsItsFrame)
{
    auto d = device();
    // The wildcard takes in the topics of every device id used in the cases. Subscribing comes
    // before the first send, because a broker does not keep ordinary publications for later
    // subscribers.
    ASSERT_TRUE(d->subscribe(QStringLiteral("device_rxd/#")));
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    const auto cases = sendCases();
    for (const SendCase& c : cases)
        EXPECT_TRUE(service->dataCombine(c.id, c.command, c.payload, c.length).ok()) << c.name;
    // Waiting for the full number first makes the indexing below valid; case i is then matched
    // with arrival i, which also checks the order of sending.
    ASSERT_TRUE(waitUntil([&] { return size_t(d->received().size()) >= cases.size(); }));
    const auto got = d->received();
    for (size_t i = 0; i < cases.size(); ++i) {
        const SendCase& c = cases[i];
        const auto& [topic, bytes] = got[qsizetype(i)];
        EXPECT_EQ(topic, "device_rxd/" + c.id) << c.name;
        // Compared as spaced hex text, so a mismatch prints readable bytes.
        EXPECT_EQ(bytes.toHex(' '), DeviceFrame::build(c.id, c.command, c.expectedPayload).toHex(' '))
            << c.name;
        DeviceFrame::View v;
        ASSERT_EQ(DeviceFrame::parse(bytes, v), DeviceFrame::Check::Ok) << c.name;
        EXPECT_EQ(v.command, c.command) << c.name;
    }
    // Two frames are spelled out byte by byte, since the loop compares with DeviceFrame::build
    // itself. In the first, 00 14 is 20, the size of the whole frame; the ten id characters
    // follow, then after a zero byte the command 0A 01 and the payload 00 32. The second has no
    // payload and is two bytes shorter, 00 12.
    EXPECT_EQ(got[0].second.toHex(' '),
        hex("AA 00 14 44 34 41 30 30 30 30 30 30 31 00 0A 01 00 32 E2 DD").toHex(' '));
    EXPECT_EQ(
        got[1].second.toHex(' '), hex("AA 00 12 44 33 41 30 30 30 30 30 30 31 00 07 10 B9 DD").toHex(' '));
}

// A burst of sends (a slider stepped by keyboard, a list of commands) meets
// the library's queue faster than its thread writes it out: none is refused.
TEST_F(MqttConnection, ABurstOfSendsIsAcceptedWholeAndArrivesInOrder)
{
    auto d = device();
    ASSERT_TRUE(d->subscribe(QStringLiteral("device_rxd/#")));
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    constexpr int kSends = 900; // fewer than the broker queues for one slow subscriber (1000)
    // High byte first: i = 300 gives 1 and 44. Every send thus has its own payload, and its
    // position can be checked on arrival.
    const auto payload = [](int i) { return QList<int> { (i >> 8) & 0xFF, i & 0xFF }; };
    int refused = 0;
    for (int i = 0; i < kSends; ++i)
        refused += service->dataCombine(kDevice, 0x0A01, payload(i), 2).ok() ? 0 : 1;
    EXPECT_EQ(refused, 0);
    // Refused sends never arrive, so they are taken off the target; otherwise a refusal would also
    // cost the full 30 seconds.
    ASSERT_TRUE(
        waitUntil([&] { return d->received().size() >= kSends - refused; }, std::chrono::seconds(30)));
    const auto got = d->received();
    // After a refusal, arrival i no longer belongs to send i, so the comparison is left out and
    // the failed count above speaks for itself.
    for (int i = 0; i < kSends && refused == 0; ++i)
        ASSERT_EQ(got[i].second.toHex(' '), DeviceFrame::build(kDevice, 0x0A01, payload(i), 2).toHex(' '))
            << i;
}

namespace
{

// A link owner that only counts the calls it gets.
struct CountingSink : MqttLinkSink {
    int connected = 0;
    int messages = 0;
    void _onConnected(quint64) override { ++connected; }
    void _onConnectionLost(quint64) override { }
    void _onConnectFailed(quint64, int, const QString&) override { }
    void _onMessages(quint64) override { ++messages; }
};

}

// A backlog of long payloads (a serial port streaming kilobyte chunks) is
// handed over in parts of about kMaxBatchBytes, not 512 at once: each part is
// one turn of the owner's thread. Every publication comes, in order.
TEST_F(MqttConnection, ABacklogOfLongPayloadsIsHandedOverInBoundedParts)
{
    // Declared before the link, which is given pointers to both: locals are destroyed in reverse
    // order, so context and sink outlive it.
    QObject context;
    CountingSink sink;
    MqttClientLink link(&context, &sink, 1,
        { peers.broker().host(), peers.broker().port(), QStringLiteral("batch-test"), kPhone,
            kPhone.toUtf8() });
    ASSERT_TRUE(link.connect().ok());
    ASSERT_TRUE(waitUntil([&] { return sink.connected == 1; }));
    const QString topic = QStringLiteral("device_txd/") + kDevice;
    ASSERT_TRUE(link.subscribe(topic).ok());
    auto d = device();
    std::vector<MqttIncoming> batch;
    std::shared_ptr<const void> hold;
    // Until the subscription holds: a first publication comes back.
    ASSERT_TRUE(waitUntil([&] {
        // Published again at every poll, since the broker passes nothing on until the subscription
        // is in place. Several "ready" messages can therefore come back.
        d->publish(topic, "ready");
        link.takeMessages(batch, hold);
        return !batch.empty();
    }));
    // Empties the link before the measured part; the loop goes on while a call reports more or
    // still delivered something.
    while (link.takeMessages(batch, hold) || !batch.empty()) { }

    constexpr int kLong = 300;
    // The number is padded with dots to 1024 bytes, so splitting at the first dot gives it back:
    // "7......" reads as 7.
    for (int i = 0; i < kLong; ++i)
        ASSERT_TRUE(d->publish(topic, QByteArray::number(i).leftJustified(1024, '.')));
    ASSERT_TRUE(d->publish(topic, "end"));
    int next = 0;
    bool ended = false;
    size_t largest = 0;
    ASSERT_TRUE(waitUntil([&] {
        link.takeMessages(batch, hold);
        size_t bytes = 0;
        for (const MqttIncoming& m : batch) {
            bytes += m.payload.size();
            if (m.payload == "end")
                ended = true;
            else if (m.payload == "ready")
                continue;
            else
                EXPECT_EQ(
                    QByteArray(m.payload.data(), qsizetype(m.payload.size())).split('.').first().toInt(),
                    next++);
        }
        largest = std::max(largest, bytes);
        // Returned after the whole batch has been added up, so the batch that holds "end" is
        // measured as well.
        return ended;
    }));
    EXPECT_EQ(next, kLong);
    // The bound leaves room for one more long payload, so a part may pass the limit by the message
    // that reaches it.
    EXPECT_LE(largest, MqttClientLink::kMaxBatchBytes + 1024);
}

}
