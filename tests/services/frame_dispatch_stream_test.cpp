// The listener's path under a stream: batches routed by topic, runs of one
// device's frames and what interrupts them, the faulty frames' log lines.
#include "support/live_link_helpers.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"

#include "models/measurements.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace frame_dispatch_stream_test
{

using namespace livelink;

// The listener's path: publications handed over in one batch, as the broker
// client delivers them.
TEST(FrameDispatch, BatchOfPublicationsIsRoutedByTopicInOrder)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString a = QStringLiteral("D4A0000001");
    const QString b = QStringLiteral("D4A0000002");
    auto dc = [](const QString& id, quint32 v) {
        return frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, v) + rec(3, 0, 1) + rec(4, 0, 1));
    };
    struct Msg {
        std::string topic;
        QByteArray payload;
    };
    std::vector<Msg> msgs;
    const int kFrames = MqttMessageService::kFramesPerStamp * 2 + 10; // several time stamps
    for (int i = 0; i < kFrames; ++i)
        msgs.push_back({ "device_txd/D4A0000001", dc(a, quint32(i)) });
    msgs.push_back({ "device_txd/D4A0000002", dc(b, 7) });
    msgs.push_back({ "device_txd/D4A0000001", dc(b, 8) }); // another device's frame on a's topic
    // Not a device topic, though it differs from a's only inside the prefix.
    msgs.push_back({ "device_tXd/D4A0000001", dc(a, 5555) });
    msgs.push_back({ "app_notice/13800000001", QByteArray(R"({"message":"批量通知"})") });
    msgs.push_back({ "device_txd/D4A0000001", dc(a, 9999) });
    msgs.push_back({ "device_txd/D4A0000002", dc(b, 9) });
    std::vector<MqttIncoming> batch;
    for (const Msg& m : msgs)
        batch.push_back(
            { nullptr, m.topic, std::string_view(m.payload.constData(), size_t(m.payload.size())) });

    Collector<MeasurementPtr> ra(*service.getDeviceStream(a));
    Collector<MeasurementPtr> rb(*service.getDeviceStream(b));
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    service._receive(batch.data(), batch.size());
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    ASSERT_TRUE(ra.waitFor(size_t(kFrames) + 1));
    ASSERT_TRUE(rb.waitFor(2));
    drainEvents();
    ASSERT_EQ(ra.values.size(), size_t(kFrames) + 1);
    ASSERT_EQ(rb.values.size(), 2u);
    auto dcv = [](const MeasurementPtr& r) {
        return dynamic_cast<const DCVoltageCurrentMeasurement&>(*r).dcvValue;
    };
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(dcv(ra.values[size_t(i)]), i);
    EXPECT_EQ(dcv(ra.values.back()), 9999);
    EXPECT_EQ(dcv(rb.values[0]), 7);
    EXPECT_EQ(dcv(rb.values[1]), 9);
    for (const auto& r : ra.values) {
        EXPECT_EQ(r->deviceId, a);
        EXPECT_GE(r->timestamp, before);
        EXPECT_LE(r->timestamp, after);
    }
    EXPECT_EQ(rb.values[0]->deviceId, b);
    EXPECT_TRUE(logs.containsPart(QStringLiteral("设备ID与主题不符，丢弃: D4A0000002 / D4A0000001")));
    EXPECT_TRUE(logs.contains(QStringLiteral("批量通知")));

    // After disconnect() records go to the new stream of the same id, not the ended one.
    service.disconnect();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ra.done; }));
    Collector<MeasurementPtr> fresh(*service.getDeviceStream(a));
    const QByteArray one = dc(a, 42);
    const MqttIncoming m { nullptr, "device_txd/D4A0000001",
        std::string_view(one.constData(), size_t(one.size())) };
    service._receive(&m, 1);
    ASSERT_TRUE(fresh.waitFor(1));
    EXPECT_EQ(dcv(fresh.values[0]), 42);
    EXPECT_EQ(ra.values.size(), size_t(kFrames) + 1);
}

// A device streaming one kind of frame on its topic, with one other
// publication in the middle of the stream: the frames after it are handled as
// the ones before it, and the one in the middle as it would be alone.
struct InterruptionCase {
    const char* name;
    std::string topic; // of the publication in the middle
    QByteArray payload;
    std::vector<qint64> middleRecords; // what it adds to the device's stream
    QString logLine = {}; // a line it must write
    int onlineReports = 0;
    int parameterMessages = 0;
    int otherDeviceRecords = 0;
};

void PrintTo(const InterruptionCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray dcFrame(const QString& id, quint32 volts)
{
    return frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, volts) + rec(3, 0, 1) + rec(4, 0, 1));
}

// Hands the publications to the service as one batch, in order, and gives the
// voltages of the `count` records the device's stream then delivers.
std::vector<qint64> receivedVolts(MqttMessageService& service, const std::vector<std::string>& topics,
    const std::vector<QByteArray>& payloads, Collector<MeasurementPtr>& records, size_t count)
{
    std::vector<MqttIncoming> batch;
    for (size_t i = 0; i < payloads.size(); ++i)
        batch.push_back(
            { nullptr, topics[i], std::string_view(payloads[i].constData(), size_t(payloads[i].size())) });
    service._receive(batch.data(), batch.size());
    EXPECT_TRUE(records.waitFor(count));
    drainEvents();
    std::vector<qint64> got;
    for (const MeasurementPtr& r : records.values)
        got.push_back(dynamic_cast<const DCVoltageCurrentMeasurement&>(*r).dcvValue);
    return got;
}

std::vector<InterruptionCase> interruptionCases()
{
    const QString a = QStringLiteral("D4A0000001");
    const QString b = QStringLiteral("D4A0000002");
    const std::string topic = "device_txd/D4A0000001";
    QByteArray badSum = dcFrame(a, 500);
    badSum[20] = char(badSum[20] + 1);
    QByteArray trailing = dcFrame(a, 501);
    trailing += "tail";
    QByteArray badEnd = dcFrame(a, 502);
    badEnd[badEnd.size() - 1] = char(0xDE);
    badEnd[badEnd.size() - 2] = char(badEnd[badEnd.size() - 2] + 1); // the sum counts the end byte
    QByteArray badStart = dcFrame(a, 508);
    badStart[0] = char(0xAB);
    badStart[badStart.size() - 2] = char(badStart[badStart.size() - 2] + 1);
    QByteArray reserved = dcFrame(a, 509); // the reserved byte is ignored
    reserved[13] = char(0x5A);
    reserved[reserved.size() - 2] = char(reserved[reserved.size() - 2] + 0x5A);
    return {
        { "bad checksum", topic, badSum, {}, QStringLiteral("校验和错误") },
        { "bad end byte", topic, badEnd, {} },
        { "truncated", topic, dcFrame(a, 503).left(30), {} },
        { "bytes after the frame", topic, trailing, { 501 } },
        { "bad start byte", topic, badStart, {} },
        { "the reserved byte set", topic, reserved, { 509 } },
        { "a longer frame of the same kind", topic,
            frame(a, 0x0A05,
                hex("00 00 00 00 03") + rec(1, 0, 510) + rec(3, 0, 1) + rec(4, 0, 1) + hex("00 00")),
            { 510 } },
        { "payload too short", topic, frame(a, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, 504)), {},
            QStringLiteral("数据长度不足，无法解析0x0A05消息") },
        { "another device's frame", topic, dcFrame(b, 505), {},
            QStringLiteral("设备ID与主题不符，丢弃: D4A0000002 / D4A0000001") },
        { "the device comes online", topic, frame(a, 0x0717, {}), {}, {}, 1 },
        { "a reply", topic, frame(a, 0x0A02, {}), {}, {}, 0, 1 },
        { "another device's topic", "device_txd/D4A0000002", dcFrame(b, 506), {}, {}, 0, 0, 1 },
        { "the same frame on a topic that only contains the prefix", "x/device_txd/D4A0000001",
            dcFrame(a, 507), { 507 } },
    };
}

class StreamInterruptions : public ::testing::TestWithParam<InterruptionCase>
{
};

TEST_P(StreamInterruptions, FramesAroundTheInterruptionAreHandledAlike)
{
    const InterruptionCase& c = GetParam();
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString a = QStringLiteral("D4A0000001");
    Collector<MeasurementPtr> records(*service.getDeviceStream(a));
    Collector<MeasurementPtr> other(*service.getDeviceStream(QStringLiteral("D4A0000002")));
    Collector<QVariantMap> messages(*service.getParameterStream(a));
    QSignalSpy online(&service, &MqttMessageService::deviceOnlineStatusChanged);
    std::vector<QByteArray> payloads;
    std::vector<std::string> topics;
    std::vector<qint64> expected;
    for (int i = 0; i < 4; ++i) {
        payloads.push_back(dcFrame(a, quint32(i)));
        topics.push_back("device_txd/D4A0000001");
        expected.push_back(i);
    }
    payloads.push_back(c.payload);
    topics.push_back(c.topic);
    expected.insert(expected.end(), c.middleRecords.begin(), c.middleRecords.end());
    for (int i = 10; i < 14; ++i) {
        payloads.push_back(dcFrame(a, quint32(i)));
        topics.push_back("device_txd/D4A0000001");
        expected.push_back(i);
    }
    EXPECT_EQ(receivedVolts(service, topics, payloads, records, expected.size()), expected);
    if (!c.logLine.isEmpty()) {
        EXPECT_EQ(logs.count(c.logLine), 1) << logs.lines().join('\n').toStdString();
    }
    EXPECT_EQ(online.count(), c.onlineReports);
    EXPECT_EQ(int(messages.values.size()), c.parameterMessages);
    EXPECT_EQ(int(other.values.size()), c.otherDeviceRecords);
}

INSTANTIATE_TEST_SUITE_P(
    OneInTheMiddle, StreamInterruptions, ::testing::ValuesIn(interruptionCases()), CaseName());

// A run compares each publication's topic with its own in whole words: a
// topic of the same length that differs in any one byte ends the run, for
// topics of every length: 13, 16, 21, 32 (the most the words cover) and 37 bytes.
TEST(FrameDispatch, ATopicThatDiffersInAnyOneByteEndsTheRun)
{
    const QString id10 = QStringLiteral("D4A0000001");
    for (const QString& id : { QStringLiteral("D4"), QStringLiteral("D4A01"), id10, id10 + QString(11, u'x'),
             id10 + QString(16, u'x') }) {
        SCOPED_TRACE(id.toStdString());
        testsupport::ReadingLines readingLines;
        LogCapture logs;
        MqttMessageService service;
        Collector<MeasurementPtr> records(*service.getDeviceStream(id));
        const std::string topic = "device_txd/" + id.toStdString();
        std::vector<std::string> topics;
        std::vector<QByteArray> payloads;
        std::vector<qint64> expected;
        for (size_t k = 0; k < topic.size(); ++k) {
            topics.push_back(topic);
            payloads.push_back(dcFrame(id, quint32(k)));
            expected.push_back(qint64(k));
            std::string other = topic;
            other[k] = other[k] == 'z' ? 'y' : char(other[k] + 1);
            topics.push_back(other);
            payloads.push_back(dcFrame(id, quint32(1000 + k)));
        }
        EXPECT_EQ(receivedVolts(service, topics, payloads, records, expected.size()), expected);
    }
}

// A listener of every publication hears each frame of a stream, also those
// after the first.
TEST(FrameDispatch, EveryFrameOfAStreamReachesThePublicationSignal)
{
    MqttMessageService service;
    const QString a = QStringLiteral("D4A0000001");
    Collector<MeasurementPtr> records(*service.getDeviceStream(a));
    std::vector<QByteArray> payloads;
    for (int i = 0; i < 6; ++i)
        payloads.push_back(dcFrame(a, quint32(i)));
    std::vector<MqttIncoming> batch;
    for (const QByteArray& p : payloads)
        batch.push_back(
            { nullptr, "device_txd/D4A0000001", std::string_view(p.constData(), size_t(p.size())) });
    service._receive(batch.data(), 3); // a stream under way before anyone listens
    QSignalSpy heard(&service, &MqttMessageService::messageReceived);
    service._receive(batch.data() + 3, 3);
    ASSERT_TRUE(records.waitFor(6));
    ASSERT_EQ(heard.count(), 3);
    EXPECT_EQ(heard[2][0].toString(), QStringLiteral("device_txd/D4A0000001"));
    EXPECT_EQ(heard[2][1].toByteArray(), payloads[5]);
}

// A log line's handler may call back into the service: one that ends the
// streams while a device streams leaves the rest of the batch to the full
// path, which makes the device a new stream, as it would have without a run.
MqttMessageService* g_endOnSecondLine = nullptr;
int g_linesSeen = 0;
void endStreamsOnSecondLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.startsWith(QStringLiteral("E5设备通道数量不为2")) && ++g_linesSeen == 2)
        g_endOnSecondLine->disconnect();
}

TEST(FrameDispatch, AHandlerThatEndsTheStreamsMidStreamLeavesTheRestToTheFullPath)
{
    MqttMessageService service;
    const QString id = QStringLiteral("E5A0000001");
    Collector<MeasurementPtr> before(*service.getDeviceStream(id));
    // Three channels: a line about the count, and still a record.
    std::vector<QByteArray> payloads;
    for (quint32 t = 1; t <= 4; ++t)
        payloads.push_back(frame(id, 0x0A05, hex("00 00 00 00 03") + rec(7, 0, t) + rec(7, 0, 100 + t)));
    std::vector<MqttIncoming> batch;
    for (const QByteArray& p : payloads)
        batch.push_back(
            { nullptr, "device_txd/E5A0000001", std::string_view(p.constData(), size_t(p.size())) });
    g_endOnSecondLine = &service;
    g_linesSeen = 0;
    testsupport::ReadingLines readingLines;
    const QtMessageHandler previous = qInstallMessageHandler(endStreamsOnSecondLine);
    service._receive(batch.data(), batch.size());
    qInstallMessageHandler(previous);
    ASSERT_TRUE(service.hasDeviceStream(id)) << "the record after the end made a new stream";
    Collector<MeasurementPtr> after(*service.getDeviceStream(id));
    ASSERT_TRUE(after.waitFor(3));
    ASSERT_TRUE(testsupport::waitUntil([&] { return before.done; }));
    ASSERT_EQ(before.values.size(), 1u);
    ASSERT_EQ(after.values.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(
            dynamic_cast<const TwoChannelTemperatureMeasurement&>(*after.values[i]).temp1, qint64(i) + 2);
}

// A record is made per frame: its id text is the device's one interned text,
// shared without a reference count (copying or dropping a record touches no
// shared counter), by topic or by the frame's own id, across services.
TEST(FrameDispatch, RecordsCarryTheDevicesInternedIdText)
{
    const QString id = QStringLiteral("D4A0000003");
    const QByteArray one
        = frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, 5) + rec(3, 0, 1) + rec(4, 0, 1));
    const MqttIncoming m { nullptr, "device_txd/D4A0000003",
        std::string_view(one.constData(), size_t(one.size())) };
    std::vector<MeasurementPtr> records;
    for (bool byTopic : { true, false }) {
        MqttMessageService service;
        Collector<MeasurementPtr> got(*service.getDeviceStream(id));
        if (byTopic)
            service._receive(&m, 1);
        else
            service._dataSeparate(one);
        ASSERT_TRUE(got.waitFor(1));
        records.push_back(got.values[0]);
    }
    const QString interned = DeviceFrame::internedId(id);
    for (const MeasurementPtr& r : records) {
        EXPECT_EQ(r->deviceId, id);
        EXPECT_EQ(r->deviceId.constData(), interned.constData()) << "one text per device";
        EXPECT_FALSE(QString(r->deviceId).data_ptr().d_ptr()) << "no reference count";
    }
    // The text behaves as any other: a change makes a copy of its own.
    QString changed = records[0]->deviceId;
    changed.append(QLatin1Char('X'));
    EXPECT_EQ(records[0]->deviceId, id);
    EXPECT_EQ(DeviceFrame::internedId(QString()), QString());
}

// A stream of frames that fail their checks writes nothing while the
// per-frame lines are off (their default).
TEST(FrameDispatch, FaultyFramesWriteNoLineWhileTheirCategoryIsOff)
{
    LogCapture logs;
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000001");
    QByteArray bad = frame(id, 0x0A02, {});
    bad[16] = char(bad[16] + 1);
    const QByteArray shortReading = frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, 504));
    for (int i = 0; i < 200; ++i) {
        service._dataSeparate(bad);
        service._dataSeparate(shortReading);
    }
    EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().value(0).toStdString();
}

TEST(FrameDispatch, BadChecksumIsLoggedOtherFaultsAreSilent)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000001");
    Collector<QVariantMap> messages(*service.getParameterStream(id));
    QByteArray bad = frame(id, 0x0A02, {});
    bad[16] = char(bad[16] + 1);
    service._dataSeparate(bad);
    EXPECT_EQ(logs.count(QStringLiteral("校验和错误")), 1);
    logs.clear();
    QByteArray badEnd = frame(id, 0x0A04, hex("00 32"));
    badEnd[badEnd.size() - 1] = 0;
    // The checksum covers the end byte too: make it right so only the end byte is wrong.
    quint32 sum = 0;
    for (qsizetype i = 0; i < badEnd.size(); ++i)
        if (i != badEnd.size() - 2)
            sum += quint8(badEnd[i]);
    badEnd[badEnd.size() - 2] = char(sum & 0xFF);
    service._dataSeparate(badEnd);
    service._dataSeparate(frame(id, 0x0A02, {}).left(17));
    service._dataSeparate(QByteArray());
    EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().join('\n').toStdString();
    drainEvents();
    EXPECT_TRUE(messages.values.empty());
}

} // namespace frame_dispatch_stream_test
