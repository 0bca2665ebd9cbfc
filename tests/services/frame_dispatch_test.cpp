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

// Builds the map expected for a bare acknowledgement: the type and success = true, nothing else.
// Whole maps are compared, so a decoder that added a third key to such a reply would fail its
// case.
QVariantMap ok(const char* type)
{
    return { { "type", QString::fromLatin1(type) }, { "success", true } };
}

// One row of the command table. The id does double duty: it goes into the frame, where its leading
// characters decide how a code is read, and it names the parameter stream the test listens on.
struct ParamCase {
    const char* name;
    QString id;
    int command;
    QByteArray payload;
    QList<QVariantMap> expected; // in order; empty: nothing is emitted
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ParamCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.name;
}

// Spells received bytes as the list of ints a message carries. A zero is an element like the
// others: { 0x41, 0x42, 0 } gives three entries, which is what the serial data case needs to show
// that a NUL does not end the data.
QVariantList bytesList(std::initializer_list<int> v)
{
    QVariantList l;
    for (int x : v)
        l.push_back(x);
    return l;
}

// Payload of a 0x1304 reply that carries a conversion rule, 47 bytes in all: frequency 00 32 (50),
// channel 00, four text fields of 10 bytes, one byte of decimals and the unit in UTF-8. The fields
// stand in the order meas1, meas2, conv1, conv2.
QByteArray d9Rule()
{
    QByteArray b = hex("00 32 00");
    auto field = [&](const char* text) {
        QByteArray f(text);
        // Short text is filled up with NULs to the fixed width, so "0" takes 10 bytes as "5000000"
        // does. Text longer than 10 characters would be cut here without a word.
        f.resize(10, '\0');
        b += f;
    };
    // The four texts cover the ways a number can arrive: plain digits, blanks around it (" 1.5 "
    // is read as 1.5) and text that is no number ("abc" is read as 0.0). The rest of the rule is
    // still used after the bad field.
    field("0");
    field("5000000");
    field(" 1.5 ");
    field("abc");
    b += char(3);
    // The unit is one character but three bytes; the expected message holds it as decoded text, so
    // reading it as Latin-1 would fail the case.
    b += QByteArray("\xE2\x84\x83", 3); // ℃
    return b;
}

// The rows pair codes with device kinds, because the same code can mean different things: 0x0A0A
// is setSampRResult from a D4 and setTurnsRatioResult from an A6, and 0x0A04 from a D7 gives
// nothing. Two-byte numbers have the high byte first, so 01 F4 is 500. The A8 and A9 rows share
// one 7-byte payload: 50, 100, a byte that shows up in no message, then 10, which becomes nbbRatio
// for the A9 alone.
std::vector<ParamCase> paramCases()
{
    const QString d4 = QStringLiteral("D4A0000001"), a6 = QStringLiteral("A6A0000001");
    // The reply always becomes 20 rows of 10 values, even when the payload holds just 15 bytes:
    // what was not sent reads as 0.
    QVariantList timers;
    for (int t = 0; t < 20; ++t) {
        QVariantList r;
        for (int b = 0; b < 10; ++b) {
            // Position in the payload, counted across rows. Row 0 is 1 to 10; row 1 starts at 10
            // and gives 11 to 15, then five zeros; rows 2 to 19 are zeros throughout.
            const int at = t * 10 + b;
            r.push_back(at < 15 ? at + 1 : 0);
        }
        // push_back() stores the row as a single element. QList::append() has an overload for
        // lists that would splice the ten values in and leave a flat list of 200.
        timers.push_back(r);
    }
    // Each byte holds its own position counted from 1, so a timer read from the wrong place shows
    // up, and no sent value can be mistaken for the 0 of a missing one.
    QByteArray relay15;
    for (int i = 1; i <= 15; ++i)
        relay15 += char(i);
    // Twelve bytes: baud rate 7, frame format 1, frame type 0, the filter id, the mask id and the
    // filter switch. The two ids differ, so swapping them would be noticed.
    QByteArray can = hex("07 01 00");
    put32(can, 0x123);
    put32(can, 0x7FF);
    can += char(1);
    // Fourteen bytes: a four-byte frame id, format, type and eight data bytes. The table sends it
    // twice, from an H5 that reports it and from a U4 whose frame is ignored, so the device kind
    // alone makes the difference.
    QByteArray canRx;
    put32(canRx, 0x18FF50E5);
    canRx += hex("01 00 11 22 33 44 55 66 77 88");
    // A count of 3 and then three records of channel type, sign and value. The signs 1, 0 and 2
    // must come through as sent, not reduced to a yes or no. The 18-byte row cuts the last record
    // short, and then the two whole records before it are not reported either.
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

// Has no state of its own: the test makes a new service for each row, so no stream or setting is
// carried from one case to the next.
class ParameterMessages : public ::testing::TestWithParam<ParamCase>
{
};

}

// Sends one reply frame and compares what the device's parameter stream delivers with the row, in
// content, number and order.
TEST_P(ParameterMessages, ReplyBecomesItsMessage)
{
    const ParamCase& c = GetParam();
    MqttMessageService service;
    // The stream has to be opened before the frame is handed over, as decoding a reply does not
    // create one and the message would be dropped.
    Collector<QVariantMap> messages(*service.getParameterStream(c.id));
    service._dataSeparate(frame(c.id, c.command, c.payload));
    // Nothing can be waited for when no message is due, so pending events are run first; checking
    // at once would pass even if a message were still on its way.
    if (c.expected.isEmpty()) {
        drainEvents();
        EXPECT_TRUE(messages.values.empty());
        return;
    }
    // Waiting alone shows that enough messages came. The drain after it lets a surplus one arrive,
    // so the size check catches too many as well as too few, and being an ASSERT it also keeps the
    // loop below inside the vector.
    ASSERT_TRUE(messages.waitFor(size_t(c.expected.size())));
    drainEvents();
    ASSERT_EQ(messages.values.size(), size_t(c.expected.size()));
    for (int i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(messages.values[size_t(i)], c.expected[i]) << "message " << i;
}

// The rows are built when the tests are registered, not while one runs, so paramCases() must not
// rely on anything a test sets up.
INSTANTIATE_TEST_SUITE_P(CommandTable, ParameterMessages, ::testing::ValuesIn(paramCases()), CaseName());

// Follows one 12-byte hardware report into both its outlets, the parameter stream and the signal.
// Counted from 0, bytes 4 and 5 (31 32) are the firmware text "12", byte 8 is the battery and byte
// 11 the current function.
TEST(FrameDispatch, HardwareReportGivesMessageThenRegistryUpdates)
{
    MqttMessageService service;
    const QString h5 = QStringLiteral("H5A0000001");
    Collector<QVariantMap> messages(*service.getParameterStream(h5));
    QStringList order;
    // Both start with values the first report must change: 42 has to become empty and false has to
    // become true. A handler that never ran could not pass.
    std::optional<int> percent = 42;
    bool charging = false;
    // One signal carries all the values, and the handler writes its entries in a fixed order,
    // leaving out the function when there is none. With no context object the connection is
    // direct, so the entries are there as soon as _dataSeparate() returns; the stream's message
    // has to be waited for.
    QObject::connect(&service, &MqttMessageService::deviceHardwareReported,
        [&](const QString&, std::optional<int> p, bool c, const QString& v, std::optional<int> f) {
            order << "battery";
            if (f)
                order << QStringLiteral("function %1").arg(*f);
            order << "firmware " + v;
            percent = p;
            charging = c;
        });

    // Battery byte FE (254) is not a level: the percentage is empty and the device counts as
    // charging, while the message still passes on the raw 254 as soc.
    service._dataSeparate(frame(h5, 0x0702, hex("00 00 00 00 31 32 00 00 FE 00 00 0F")));
    EXPECT_EQ(order, (QStringList { "battery", "function 15", "firmware 12" }));
    EXPECT_FALSE(percent);
    EXPECT_TRUE(charging);
    ASSERT_TRUE(messages.waitFor(1));
    const QVariantMap m = messages.values[0];
    EXPECT_EQ(m["type"], "hardwareInfo");
    // On a const map a missing key also reads as a null value, so contains() is needed to tell
    // "sent as null" from "left out".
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
    // Byte 11 is 01 here and still no function is reported, since the sender is a D4. No parameter
    // stream is open for this device, so the signal does not depend on one.
    EXPECT_EQ(order, (QStringList { "battery", "firmware 10" }));
    EXPECT_EQ(percent, 100);
    order.clear();
    service._dataSeparate(frame(h5, 0x0702, hex("00 00 00 00 31 32 00 00 10 00 00")));
    EXPECT_TRUE(order.isEmpty());
}

// No parameter stream is opened here: the bus signals have to come from the frames alone. Each
// signal has its own vector, so a report sent to the wrong bus changes two counts.
TEST(FrameDispatch, BusReportsUpdateTheRegistryAfterTheMessage)
{
    MqttMessageService service;
    // Each pair is baud rate and received bytes. A parameter reply fills the first and a data
    // frame the second; the other stays empty, which is not the same as 0.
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
    // The count reported for a CAN frame is the whole payload, 14 bytes with id, format and type,
    // not the eight data bytes. For the serial frame above, the three bytes are all data.
    service._dataSeparate(frame(QStringLiteral("H5A0000001"), 0x0D05, QByteArray(14, 1)));
    // 00 64 is frequency 100, 0A and 14 are the duty values 10 and 20; the last byte, FF, has no
    // place in the signal.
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
    // The per-frame lines are off by default, so this has to be in place before the first frame
    // for the lines below to be written.
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    service._dataSeparate(frame(QStringLiteral("D4A0000001"), 0x0A02, {}));
    service._dataSeparate(frame(QStringLiteral("D8A0000001"), 0x1002, {}));
    // The line about the missing stream is written even for this two-byte payload, though the row
    // with ranges in the table above has ten.
    service._dataSeparate(frame(QStringLiteral("D7A0000001"), 0x1104, hex("00 0A")));
    EXPECT_TRUE(logs.contains(QStringLiteral("收到设备 D4A0000001 设置采样间隔回复 (0x0A02)")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D4A0000001 的参数流不存在")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D8A0000001 的参数流不存在 (D8 0x1002)")));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D7A0000001 的参数流不存在 (D7 0x1104)")));
    // hasParameterStream() asks without side effects; getParameterStream() would open the stream
    // and defeat the check.
    EXPECT_FALSE(service.hasParameterStream(QStringLiteral("D4A0000001"))) << "the decoder never creates one";
}

// The payload is one byte of percent: 32 is 50 and passes unchanged, 96 is 150 and is held to 100,
// and an empty payload adds nothing.
TEST(FrameDispatch, FirmwareProgressIsClampedAndNeedsAStream)
{
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000001");
    service._dataSeparate(frame(id, 0x070A, hex("10"))); // no stream yet: dropped
    // Opening the stream does not replay the 10 (16 percent) sent before it, so the expected
    // values start at 50.
    Collector<int> progress(*service.getOtaProgressStream(id));
    service._dataSeparate(frame(id, 0x070A, hex("32")));
    service._dataSeparate(frame(id, 0x070A, hex("96")));
    service._dataSeparate(frame(id, 0x070A, {}));
    ASSERT_TRUE(progress.waitFor(2));
    drainEvents();
    EXPECT_EQ(progress.values, (std::vector<int> { 50, 100 }));
}

// The same code 0x0711 carries comma-separated text with two layouts: address and IP from the
// Wi-Fi device; IMEI, ICCID and phone number from the 4G one.
TEST(FrameDispatch, NetworkInformationByConnectionLetter)
{
    MqttMessageService service;
    const QString wifi = QStringLiteral("D4A0000001"), lte = QStringLiteral("D5B0000001");
    Collector<QVariantMap> w(*service.getParameterStream(wifi));
    Collector<QVariantMap> l(*service.getParameterStream(lte));
    service._dataSeparate(frame(wifi, 0x0711, QByteArray("only-one-part")));
    // The blanks around both parts are deliberate: the expected values have none, so each part
    // must be trimmed after the split.
    service._dataSeparate(frame(wifi, 0x0711, QByteArray("  AA:BB:CC:DD:EE:FF , 192.168.1.20 ")));
    service._dataSeparate(frame(lte, 0x0711, QByteArray("860000000000001,8986000000000000000,13900000000")));
    ASSERT_TRUE(w.waitFor(1));
    ASSERT_TRUE(l.waitFor(1));
    drainEvents();
    ASSERT_EQ(w.values.size(), 1u) << "one part from a Wi-Fi device emits nothing";
    EXPECT_EQ(w.values[0]["netType"], "wifi");
    EXPECT_EQ(w.values[0]["mac"], "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(w.values[0]["ip"], "192.168.1.20");
    // The payload has no time in it, so the exact value cannot be known here and the test asks
    // just for a valid one.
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
    // The spy sees the signal during the call, so the counts can be read without waiting. Argument
    // 1 is the new state and argument 2 the time.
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

// Six notices go in and three come out. Title and tag are built from optional fields: without
// "type" the tag is the device one, and a missing name or id appears in the title as the word
// null.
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
    // The last three must raise nothing: text that does not parse, an array instead of an object,
    // and a message that is a number instead of a string. The count of 3 below proves it for all
    // of them.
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

// The overload with a topic id compares it with the id inside the frame and drops the frame if
// they differ, before it can reach a stream or the online signal.
TEST(FrameDispatch, FrameFromAnotherDeviceOnThisTopicIsDropped)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString topicId = QStringLiteral("D4A0000001");
    Collector<QVariantMap> own(*service.getParameterStream(topicId));
    // The stream of the id inside the frame is open as well; otherwise a frame let through by
    // mistake would be dropped for want of a stream and the test would not notice.
    Collector<QVariantMap> other(*service.getParameterStream(QStringLiteral("D4A0000002")));
    QSignalSpy online(&service, &MqttMessageService::deviceOnlineStatusChanged);
    // Kept in a named variable because the call below takes a bare pointer and a length, which are
    // good only while the array lives.
    const QByteArray spoof = frame(QStringLiteral("D4A0000002"), 0x0A02, {});
    service._dataSeparate(spoof.constData(), spoof.size(), &topicId);
    const QByteArray spoofOnline = frame(QStringLiteral("D4A0000002"), 0x0717, {});
    service._dataSeparate(spoofOnline.constData(), spoofOnline.size(), &topicId);
    // Sent last, after both foreign frames, to show that a dropped frame does not stop the
    // device's own next one from being handled.
    const QByteArray genuine = frame(topicId, 0x0A02, {});
    service._dataSeparate(genuine.constData(), genuine.size(), &topicId);
    ASSERT_TRUE(own.waitFor(1));
    drainEvents();
    EXPECT_EQ(own.values.size(), 1u);
    EXPECT_TRUE(other.values.empty());
    EXPECT_EQ(online.count(), 0);

    // A short id padded with zeros matches its topic.
    const QString shortId = QStringLiteral("D4A1");
    // The frame's id field is wider than these four characters, so the comparison has to leave out
    // the padding; otherwise devices with short ids would never be heard on their own topics.
    Collector<QVariantMap> padded(*service.getParameterStream(shortId));
    const QByteArray f = frame(shortId, 0x0A02, {});
    service._dataSeparate(f.constData(), f.size(), &shortId);
    EXPECT_TRUE(padded.waitFor(1));
}

} // namespace frame_dispatch_test
