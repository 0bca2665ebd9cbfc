// The receiving side of the command table: parameter messages, registry
// signals, notices and the sender check.
#include "support/live_link_helpers.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"

#include "models/measurements.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace frame_dispatch_test
{

using namespace livelink;

namespace
{

QVariantMap ok(const char* type)
{
    return { { "type", QString::fromLatin1(type) }, { "success", true } };
}

struct ParamCase {
    const char* name;
    QString id;
    int command;
    QByteArray payload;
    QList<QVariantMap> expected; // in order; empty: nothing is emitted
};

void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.name;
}

QVariantList bytesList(std::initializer_list<int> v)
{
    QVariantList l;
    for (int x : v)
        l.push_back(x);
    return l;
}

QByteArray d9Rule()
{
    QByteArray b = hex("00 32 00");
    auto field = [&](const char* text) {
        QByteArray f(text);
        f.resize(10, '\0');
        b += f;
    };
    field("0");
    field("5000000");
    field(" 1.5 ");
    field("abc");
    b += char(3);
    b += QByteArray("\xE2\x84\x83", 3); // ℃
    return b;
}

std::vector<ParamCase> paramCases()
{
    const QString d4 = QStringLiteral("D4A0000001"), a6 = QStringLiteral("A6A0000001");
    QVariantList timers;
    for (int t = 0; t < 20; ++t) {
        QVariantList r;
        for (int b = 0; b < 10; ++b) {
            const int at = t * 10 + b;
            r.push_back(at < 15 ? at + 1 : 0);
        }
        timers.push_back(r);
    }
    QByteArray relay15;
    for (int i = 1; i <= 15; ++i)
        relay15 += char(i);
    QByteArray can = hex("07 01 00");
    put32(can, 0x123);
    put32(can, 0x7FF);
    can += char(1);
    QByteArray canRx;
    put32(canRx, 0x18FF50E5);
    canRx += hex("01 00 11 22 33 44 55 66 77 88");
    QByteArray offsets = hex("03") + rec(1, 1, 1500) + rec(2, 0, 20) + rec(3, 2, 7);
    return {
        { "multimeter set result", QStringLiteral("H4A0000001"), 0x0802, {}, { ok("setParamResult") } },
        { "multimeter params", QStringLiteral("H5A0000001"), 0x0804, hex("00 0A 04"),
            { { { "type", "multimeterParams" }, { "frequency", 10 }, { "gear", 4 } } } },
        { "multimeter zero", QStringLiteral("H4A0000001"), 0x0808, {}, { ok("zeroConfirmResult") } },
        { "signal-source step", QStringLiteral("G4A0000001"), 0x0902, {}, { ok("setStepResult") } },
        { "DC interval set", d4, 0x0A02, {}, { ok("setAcquisitionFrequencyResult") } },
        { "DC interval", d4, 0x0A04, hex("00 32"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 50 } } } },
        { "interval reply from a D7 is ignored", QStringLiteral("D7A0000001"), 0x0A04, hex("00 32"), {} },
        { "DC zero", d4, 0x0A08, {}, { ok("zeroConfirmResult") } },
        { "AC energy zero", a6, 0x0A08, {}, { ok("zeroConfirmResult") } },
        { "DC shunt set", d4, 0x0A0A, {}, { ok("setSampRResult") } },
        { "AC ratio set", a6, 0x0A0A, {}, { ok("setTurnsRatioResult") } },
        { "DC shunt", d4, 0x0A0C, hex("00 4B"), { { { "type", "sampR" }, { "value", 75 } } } },
        { "AC ratio", a6, 0x0A0C, hex("01 F4"), { { { "type", "turnsRatio" }, { "value", 500 } } } },
        { "DC zero reset", d4, 0x0A0E, {}, { ok("zeroResetResult") } },
        { "DC offsets set", d4, 0x0A10, {}, { ok("setMeasureOffsetResult") } },
        { "DC offsets", d4, 0x0A12, offsets,
            { { { "type", "measureOffset" },
                { "channels",
                    QVariantList {
                        QVariantMap { { "channelType", 1 }, { "sign", 1 }, { "rawValue", qint64(1500) } },
                        QVariantMap { { "channelType", 2 }, { "sign", 0 }, { "rawValue", qint64(20) } },
                        QVariantMap {
                            { "channelType", 3 }, { "sign", 2 }, { "rawValue", qint64(7) } } } } } } },
        { "DC offsets, 18 bytes", d4, 0x0A12, offsets.left(18), {} },
        { "relay timers set", QStringLiteral("R5A0000001"), 0x0B02, {}, { ok("setRelayParametersResult") } },
        { "relay timers, 15 bytes", QStringLiteral("R5A0000001"), 0x0B04, relay15,
            { { { "type", "relayParameters" }, { "relayTimers", timers } } } },
        { "relay switched", QStringLiteral("R5A0000001"), 0x0B06, {}, { ok("controlRelayResult") } },
        { "relay status", QStringLiteral("R5A0000001"), 0x0B08, hex("03"),
            { { { "type", "relayStatus" }, { "relayStatus", 3 } } } },
        { "relay status, empty", QStringLiteral("R5A0000001"), 0x0B08, {}, {} },
        { "relay init set", QStringLiteral("R5A0000001"), 0x0B0A, {}, { ok("setRelayInitStateResult") } },
        { "relay init state", QStringLiteral("R5A0000001"), 0x0B0C, hex("02"),
            { { { "type", "relayInitState" }, { "initState", 2 } } } },
        { "relay init state, empty", QStringLiteral("R5A0000001"), 0x0B0C, {}, {} },
        { "serial set", QStringLiteral("U4A0000001"), 0x0C02, {}, { ok("serialSetParamResult") } },
        { "serial params", QStringLiteral("H5A0000001"), 0x0C04, hex("0C 00 01 08"),
            { { { "type", "serialParams" }, { "baudRate", 12 }, { "parity", 0 }, { "stopBits", 1 },
                { "dataBits", 8 } } } },
        { "serial data", QStringLiteral("U4A0000001"), 0x0C05, hex("41 42 00"),
            { { { "type", "serialRxData" }, { "data", bytesList({ 0x41, 0x42, 0 }) }, { "length", 3 } } } },
        { "CAN set", QStringLiteral("H5A0000001"), 0x0D02, {}, { ok("canSetParamResult") } },
        { "CAN params", QStringLiteral("H5A0000001"), 0x0D04, can,
            { { { "type", "canParams" }, { "baudRate", 7 }, { "frameFormat", 1 }, { "frameType", 0 },
                { "filterId", qint64(0x123) }, { "maskId", qint64(0x7FF) }, { "filterEnabled", true } } } },
        { "CAN frame", QStringLiteral("H5A0000001"), 0x0D05, canRx,
            { { { "type", "canRxData" }, { "frameId", qint64(0x18FF50E5) }, { "frameFormat", 1 },
                { "frameType", 0 },
                { "data", bytesList({ 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88 }) } } } },
        { "CAN frame from a U4 is ignored", QStringLiteral("U4A0000001"), 0x0D05, canRx, {} },
        { "PWM set", QStringLiteral("H5A0000001"), 0x0E06, {}, { ok("setPwmResult") } },
        { "PWM params", QStringLiteral("H5A0000001"), 0x0E08, hex("03 E8 32 19 01"),
            { { { "type", "pwmParams" }, { "frequency", 1000 }, { "pwm1", 50 }, { "pwm2", 25 },
                { "save", 1 } } } },
        { "three-phase set: two results in order", QStringLiteral("A8A0000001"), 0x0F02, {},
            { ok("setAcquisitionFrequencyResult"), ok("setTurnsRatioResult") } },
        { "three-phase A8 params, 7 bytes", QStringLiteral("A8A0000001"), 0x0F04, hex("00 32 00 64 FF 00 0A"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 50 } },
                { { "type", "turnsRatio" }, { "value", 100 } } } },
        { "three-phase A9 params", QStringLiteral("A9A0000001"), 0x0F04, hex("00 32 00 64 FF 00 0A"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 50 } },
                { { "type", "turnsRatio" }, { "value", 100 } },
                { { "type", "nbbRatio" }, { "value", 10 } } } },
        { "three-phase zero", QStringLiteral("A9A0000001"), 0x0F08, {}, { ok("zeroConfirmResult") } },
        { "battery set", QStringLiteral("D8A0000001"), 0x1002, {}, { ok("setAcquisitionFrequencyResult") } },
        { "battery params with series", QStringLiteral("D8A0000001"), 0x1004, hex("00 14 10"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 20 } },
                { { "type", "seriesCount" }, { "series", 16 } } } },
        { "battery params, series 0", QStringLiteral("D8A0000001"), 0x1004, hex("00 14 00"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 20 } } } },
        { "battery params, 2 bytes", QStringLiteral("D8A0000001"), 0x1004, hex("00 14"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 20 } } } },
        { "two-channel DC set", QStringLiteral("D7A0000001"), 0x1102, {},
            { ok("setAcquisitionFrequencyResult") } },
        { "two-channel DC ranges", QStringLiteral("D7A0000001"), 0x1104, hex("00 0A 01 00 4B 00 02 00 96 00"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 10 } },
                { { "type", "voltageCurrentRangeParams" }, { "frequency", 10 }, { "rangeV1", 1 },
                    { "sampR1", 75 }, { "rangeV2", 2 }, { "sampR2", 150 } } } },
        { "two-channel DC zero", QStringLiteral("D7A0000001"), 0x1108, {}, { ok("zeroConfirmResult") } },
        { "single voltage set", QStringLiteral("D3A0000001"), 0x1202, {}, { ok("setParamResult") } },
        { "single voltage params", QStringLiteral("A3A0000001"), 0x1204, hex("00 32 01 0A"),
            { { { "type", "acquisitionFrequency" }, { "frequency", 50 } },
                { { "type", "outageParams" }, { "outageSwitch", 1 }, { "outageVoltage", 10 } } } },
        { "transmitter set: two results in order", QStringLiteral("D9A0000001"), 0x1302, {},
            { ok("setAcquisitionFrequencyResult"), ok("setConversionRuleResult") } },
        { "transmitter params with rule", QStringLiteral("D9A0000001"), 0x1304, d9Rule(),
            { { { "type", "d9Params" }, { "frequency", 50 }, { "channel", 0 }, { "meas1", 0.0 },
                { "meas2", 5000000.0 }, { "conv1", 1.5 }, { "conv2", 0.0 }, { "decimals", 3 },
                { "unit", QStringLiteral("℃") } } } },
        { "transmitter params without rule", QStringLiteral("D9A0000001"), 0x1304, hex("00 32 02"),
            { { { "type", "d9Params" }, { "frequency", 50 }, { "channel", 2 }, { "meas1", 0.0 },
                { "meas2", 0.0 }, { "conv1", 0.0 }, { "conv2", 0.0 }, { "decimals", 0 },
                { "unit", QString() } } } },
        { "transmitter zero", QStringLiteral("D9A0000001"), 0x1308, {}, { ok("zeroConfirmResult") } },
        { "transmitter zero reset", QStringLiteral("D9A0000001"), 0x130A, {}, { ok("zeroResetResult") } },
        { "transmitter offsets set", QStringLiteral("D9A0000001"), 0x130C, {},
            { ok("setMeasureOffsetResult") } },
        { "transmitter offsets", QStringLiteral("D9A0000001"), 0x130E, sm(1, 100) + sm(0, 200),
            { { { "type", "measureOffset" },
                { "channels",
                    QVariantList {
                        QVariantMap { { "channelType", 0 }, { "sign", 1 }, { "rawValue", qint64(100) } },
                        QVariantMap {
                            { "channelType", 1 }, { "sign", 0 }, { "rawValue", qint64(200) } } } } } } },
        { "unknown code", d4, 0x0A77, hex("01 02"), {} },
    };
}

class ParameterMessages : public ::testing::TestWithParam<ParamCase>
{
};

}

TEST_P(ParameterMessages, ReplyBecomesItsMessage)
{
    const ParamCase& c = GetParam();
    MqttMessageService service;
    Collector<QVariantMap> messages(*service.getParameterStream(c.id));
    service._dataSeparate(frame(c.id, c.command, c.payload));
    if (c.expected.isEmpty()) {
        drainEvents();
        EXPECT_TRUE(messages.values.empty());
        return;
    }
    ASSERT_TRUE(messages.waitFor(size_t(c.expected.size())));
    drainEvents();
    ASSERT_EQ(messages.values.size(), size_t(c.expected.size()));
    for (int i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(messages.values[size_t(i)], c.expected[i]) << "message " << i;
}

INSTANTIATE_TEST_SUITE_P(CommandTable, ParameterMessages, ::testing::ValuesIn(paramCases()), CaseName());

TEST(FrameDispatch, HardwareReportGivesMessageThenRegistryUpdates)
{
    MqttMessageService service;
    const QString h5 = QStringLiteral("H5A0000001");
    Collector<QVariantMap> messages(*service.getParameterStream(h5));
    QStringList order;
    std::optional<int> percent = 42;
    bool charging = false;
    QObject::connect(&service, &MqttMessageService::deviceHardwareReported,
        [&](const QString&, std::optional<int> p, bool c, const QString& v, std::optional<int> f) {
            order << "battery";
            if (f)
                order << QStringLiteral("function %1").arg(*f);
            order << "firmware " + v;
            percent = p;
            charging = c;
        });

    service._dataSeparate(frame(h5, 0x0702, hex("00 00 00 00 31 32 00 00 FE 00 00 0F")));
    EXPECT_EQ(order, (QStringList { "battery", "function 15", "firmware 12" }));
    EXPECT_FALSE(percent);
    EXPECT_TRUE(charging);
    ASSERT_TRUE(messages.waitFor(1));
    const QVariantMap m = messages.values[0];
    EXPECT_EQ(m["type"], "hardwareInfo");
    EXPECT_TRUE(m.contains("batteryPercent"));
    EXPECT_TRUE(m["batteryPercent"].isNull());
    EXPECT_EQ(m["isCharging"], true);
    EXPECT_EQ(m["soc"], 254);
    EXPECT_EQ(m["currentFunction"], 15);
    EXPECT_EQ(m["firmwareVersion"], "12");

    // Battery byte 120 is clamped; a D4 has no current function; 11 bytes are dropped.
    order.clear();
    service._dataSeparate(
        frame(QStringLiteral("D4A0000001"), 0x0702, hex("00 00 00 00 31 30 00 00 78 00 00 01")));
    EXPECT_EQ(order, (QStringList { "battery", "firmware 10" }));
    EXPECT_EQ(percent, 100);
    order.clear();
    service._dataSeparate(frame(h5, 0x0702, hex("00 00 00 00 31 32 00 00 10 00 00")));
    EXPECT_TRUE(order.isEmpty());
}

TEST(FrameDispatch, BusReportsUpdateTheRegistryAfterTheMessage)
{
    MqttMessageService service;
    std::vector<std::tuple<std::optional<int>, std::optional<int>>> uart, can;
    std::vector<std::tuple<int, int, int>> pwm;
    QObject::connect(&service, &MqttMessageService::deviceH5UartReported,
        [&](const QString&, std::optional<int> b, std::optional<int> rx) { uart.emplace_back(b, rx); });
    QObject::connect(&service, &MqttMessageService::deviceH5CanReported,
        [&](const QString&, std::optional<int> b, std::optional<int> rx) { can.emplace_back(b, rx); });
    QObject::connect(&service, &MqttMessageService::deviceH5PwmReported,
        [&](const QString&, int f, int a, int b) { pwm.emplace_back(f, a, b); });
    service._dataSeparate(frame(QStringLiteral("U4A0000001"), 0x0C05, hex("01 02 03")));
    service._dataSeparate(frame(QStringLiteral("H5A0000001"), 0x0C04, hex("08 00 01 08")));
    QByteArray canParams = hex("05 00 00 00 00 00 00 00 00 00 00 00");
    service._dataSeparate(frame(QStringLiteral("H5A0000001"), 0x0D04, canParams));
    service._dataSeparate(frame(QStringLiteral("H5A0000001"), 0x0D05, QByteArray(14, 1)));
    service._dataSeparate(frame(QStringLiteral("H5A0000001"), 0x0E08, hex("00 64 0A 14 FF")));
    ASSERT_EQ(uart.size(), 2u);
    EXPECT_EQ(uart[0], std::make_tuple(std::optional<int>(), std::optional<int>(3)));
    EXPECT_EQ(uart[1], std::make_tuple(std::optional<int>(8), std::optional<int>()));
    ASSERT_EQ(can.size(), 2u);
    EXPECT_EQ(can[0], std::make_tuple(std::optional<int>(5), std::optional<int>()));
    EXPECT_EQ(can[1], std::make_tuple(std::optional<int>(), std::optional<int>(14)));
    ASSERT_EQ(pwm.size(), 1u);
    EXPECT_EQ(pwm[0], std::make_tuple(100, 10, 20));
}

TEST(FrameDispatch, RepliesWithoutAParameterStreamAreDroppedAndSomeSaySo)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    service._dataSeparate(frame(QStringLiteral("D4A0000001"), 0x0A02, {}));
    service._dataSeparate(frame(QStringLiteral("D8A0000001"), 0x1002, {}));
    service._dataSeparate(frame(QStringLiteral("D7A0000001"), 0x1104, hex("00 0A")));
    EXPECT_TRUE(logs.contains(QStringLiteral("收到设备 D4A0000001 设置采样间隔回复 (0x0A02)")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D4A0000001 的参数流不存在")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D8A0000001 的参数流不存在 (D8 0x1002)")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D7A0000001 的参数流不存在 (D7 0x1104)")));
    EXPECT_FALSE(service.hasParameterStream(QStringLiteral("D4A0000001"))) << "the decoder never creates one";
}

TEST(FrameDispatch, FirmwareProgressIsClampedAndNeedsAStream)
{
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000001");
    service._dataSeparate(frame(id, 0x070A, hex("10"))); // no stream yet: dropped
    Collector<int> progress(*service.getOtaProgressStream(id));
    service._dataSeparate(frame(id, 0x070A, hex("32")));
    service._dataSeparate(frame(id, 0x070A, hex("96")));
    service._dataSeparate(frame(id, 0x070A, {}));
    ASSERT_TRUE(progress.waitFor(2));
    drainEvents();
    EXPECT_EQ(progress.values, (std::vector<int> { 50, 100 }));
}

TEST(FrameDispatch, NetworkInformationByConnectionLetter)
{
    MqttMessageService service;
    const QString wifi = QStringLiteral("D4A0000001"), lte = QStringLiteral("D5B0000001");
    Collector<QVariantMap> w(*service.getParameterStream(wifi));
    Collector<QVariantMap> l(*service.getParameterStream(lte));
    service._dataSeparate(frame(wifi, 0x0711, QByteArray("only-one-part")));
    service._dataSeparate(frame(wifi, 0x0711, QByteArray("  AA:BB:CC:DD:EE:FF , 192.168.1.20 ")));
    service._dataSeparate(frame(lte, 0x0711, QByteArray("860000000000001,8986000000000000000,13900000000")));
    ASSERT_TRUE(w.waitFor(1));
    ASSERT_TRUE(l.waitFor(1));
    drainEvents();
    ASSERT_EQ(w.values.size(), 1u) << "one part from a Wi-Fi device emits nothing";
    EXPECT_EQ(w.values[0]["netType"], "wifi");
    EXPECT_EQ(w.values[0]["mac"], "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(w.values[0]["ip"], "192.168.1.20");
    EXPECT_TRUE(w.values[0]["time"].toDateTime().isValid());
    EXPECT_EQ(l.values[0]["netType"], "lte4g");
    EXPECT_EQ(l.values[0]["imei"], "860000000000001");
    EXPECT_EQ(l.values[0]["iccid"], "8986000000000000000");
    EXPECT_EQ(l.values[0]["phone"], "13900000000");
}

TEST(FrameDispatch, OnlineAndOfflineFramesReachTheRegistry)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    QSignalSpy spy(&service, &MqttMessageService::deviceOnlineStatusChanged);
    service._dataSeparate(frame(QStringLiteral("E6A0000001"), 0x0717, {}));
    service._dataSeparate(frame(QStringLiteral("E6A0000001"), 0x0718, hex("01")));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][1].toBool(), true);
    EXPECT_EQ(spy[1][1].toBool(), false);
    EXPECT_TRUE(spy[0][2].toDateTime().isValid());
    EXPECT_TRUE(logs.contains(QStringLiteral("设备上线: E6A0000001")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 E6A0000001 已更新为离线状态")));
}

TEST(FrameDispatch, DeviceNoticesRaiseANotificationThroughTheHook)
{
    MqttMessageService service;
    struct Shown {
        QString title, body, tag;
    };
    std::vector<Shown> shown;
    service.setNotifier([&](const QString& t, const QString& b, const QString& tag) {
        shown.push_back({ t, b, tag });
    });
    const QString id = QStringLiteral("D4A0000001");
    auto notice = [&](const char* json) { service._dataSeparate(frame(id, 0x0719, QByteArray(json))); };
    notice(R"({"type":"system","name":"维护","id":"N1","message":"今晚升级"})");
    notice(R"({"name":"温度","message":"超限"})");
    notice(R"({"message":"no name"})");
    notice(R"(not json)");
    notice(R"(["an array"])");
    notice(R"({"message":5})");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].tag, QStringLiteral("系统通知"));
    EXPECT_EQ(shown[0].title, QStringLiteral("维护 [N1]"));
    EXPECT_EQ(shown[0].body, QStringLiteral("今晚升级"));
    EXPECT_EQ(shown[1].tag, QStringLiteral("设备通知"));
    EXPECT_EQ(shown[1].title, QStringLiteral("温度 [null]"));
    EXPECT_EQ(shown[2].title, QStringLiteral("null [null]"));
}

TEST(FrameDispatch, FrameFromAnotherDeviceOnThisTopicIsDropped)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString topicId = QStringLiteral("D4A0000001");
    Collector<QVariantMap> own(*service.getParameterStream(topicId));
    Collector<QVariantMap> other(*service.getParameterStream(QStringLiteral("D4A0000002")));
    QSignalSpy online(&service, &MqttMessageService::deviceOnlineStatusChanged);
    const QByteArray spoof = frame(QStringLiteral("D4A0000002"), 0x0A02, {});
    service._dataSeparate(spoof.constData(), spoof.size(), &topicId);
    const QByteArray spoofOnline = frame(QStringLiteral("D4A0000002"), 0x0717, {});
    service._dataSeparate(spoofOnline.constData(), spoofOnline.size(), &topicId);
    const QByteArray genuine = frame(topicId, 0x0A02, {});
    service._dataSeparate(genuine.constData(), genuine.size(), &topicId);
    ASSERT_TRUE(own.waitFor(1));
    drainEvents();
    EXPECT_EQ(own.values.size(), 1u);
    EXPECT_TRUE(other.values.empty());
    EXPECT_EQ(online.count(), 0);

    // A short id padded with zeros matches its topic.
    const QString shortId = QStringLiteral("D4A1");
    Collector<QVariantMap> padded(*service.getParameterStream(shortId));
    const QByteArray f = frame(shortId, 0x0A02, {});
    service._dataSeparate(f.constData(), f.size(), &shortId);
    EXPECT_TRUE(padded.waitFor(1));
}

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

} // namespace frame_dispatch_test
