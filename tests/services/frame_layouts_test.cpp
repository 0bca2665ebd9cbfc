// Measurement frames of every family decoded into their records.
#include "support/live_link_helpers.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"

#include "models/measurements.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <thread>

namespace frame_layouts_test
{

using namespace livelink;

namespace
{

// One row of the table that both parameterized tests run. A row is written as a brace list, so the
// member order matters, and a row may stop after check because logLine has a default.
struct LayoutCase {
    const char* name;
    // The leading letter and digit choose the record class together with the command: 0x0A05 gives
    // a DC record for D4, a temperature pair for E5 and an AC record for A6.
    QString id;
    int command;
    QByteArray payload;
    // Checks the record; null when the frame must be dropped.
    std::function<void(const MeasurementModel&)> check;
    QString logLine = {}; // a line the decoder must write (empty: none required)
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages; without it the parameter would be dumped as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds the 0x0F05 payload. The field widths add up to 90 bytes; with a9 set, a 4-byte value
// follows, then temps, which is 9 bytes in the complete case, giving 103.
QByteArray threePhase(bool a9, const QByteArray& temps = {})
{
    QByteArray b;
    // Each value gets a distinct number: its offset + 1000.
    const int sizes[] = { 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 2, 4, 4, 2, 4, 4, 4, 2, 4, 4, 2, 4, 4, 4, 2, 2 };
    for (int size : sizes) {
        // The offset is taken before the field is appended, so a wrong expected value tells where
        // the decoder read. After six 4-byte fields the offset is 24, hence 1024 for acav; the
        // 2-byte field there puts acac at 26, hence 1026.
        const quint32 v = quint32(b.size() + 1000);
        if (size == 4)
            put32(b, v);
        else
            put16(b, v);
    }
    if (a9) {
        put32(b, 777);
        b += temps;
    }
    return b;
}

// Builds a 0x1005 payload: 15 bytes of head and 32 cells of 2 bytes make 79. All 32 cells are
// written whatever cellCount says, so the count can be tested apart from the length. A smaller
// size cuts the tail off.
QByteArray battery(int scale, int cellCount, const QByteArray& total, int size = 79)
{
    QByteArray b = hex("00");
    b += char(scale);
    b += char(0);
    b += char(cellCount);
    // The current is a sign byte and a 16-bit magnitude: 01 is negative and 0x0064 is 100. The
    // second temperature below is signed differently: 0xFFEC is 65516, and 65516 - 65536 = -20.
    b += hex("01 00 64"); // current: -100
    b += hex("01 FF FF"); // temp1: not connected
    b += hex("00 FF EC"); // temp2: -20 (two's complement)
    b += total; // total voltage
    for (int c = 0; c < 32; ++c) { // cells: 3300 + c mV
        put16(b, quint32(3300 + c));
    }
    return b.left(size);
}

// Builds a 0x0A05 payload of 4 zero bytes, the channel count and one 6-byte record per type. Each
// value is its type times 100, so a value stored in the wrong field shows up: type 9 carries 900,
// type 10 carries 1000.
QByteArray singlePhase(std::initializer_list<int> types)
{
    QByteArray b = hex("00 00 00 00");
    b += char(types.size());
    for (int t : types)
        b += rec(t, 0, quint32(t * 100));
    return b;
}

// Gives the record as the expected class. It throws because it has to return a reference and
// GoogleTest's ASSERT macros need a void function; the exception fails the running test with a
// message instead of going on with a null pointer.
template <class T> const T& as(const MeasurementModel& m)
{
    const T* t = dynamic_cast<const T*>(&m);
    if (!t)
        throw std::runtime_error("unexpected record class");
    return *t;
}

// The table of cases. Most good frames have a neighbour that is one byte short or has a bad count,
// which pins the exact limit. A new family needs a row for its record and rows for its refusals.
std::vector<LayoutCase> layoutCases()
{
    std::vector<LayoutCase> cases;
    // Nine bytes once complete: 0x0032 = 50 for the frequency, gear 4, sign 1, a 4-byte raw value
    // and the unit. The sign stays a field of its own and is not applied to rawValue, which is
    // expected as +2500.
    QByteArray mm = hex("00 32 04 01");
    put32(mm, 2500);
    mm += char(5);
    cases.push_back(
        { "multimeter H4", QStringLiteral("H4A0000001"), 0x0805, mm, [](const MeasurementModel& m) {
             const auto& r = as<MultimeterNoLcdMeasurement>(m);
             EXPECT_EQ(r.frequency, 50);
             EXPECT_EQ(r.gear, 4);
             EXPECT_EQ(r.sign, 1);
             EXPECT_EQ(r.rawValue, 2500);
             EXPECT_EQ(r.unit, 5);
         } });
    // Four FF bytes must be read as unsigned and kept in a type wider than 32 bits: 4294967295,
    // not -1.
    cases.push_back({ "multimeter overload", QStringLiteral("H5A0000001"), 0x0805,
        hex("00 00 08 00 FF FF FF FF 00"), [](const MeasurementModel& m) {
            EXPECT_EQ(as<MultimeterNoLcdMeasurement>(m).rawValue, 4294967295LL);
        } });
    cases.push_back({ "multimeter 8 bytes", QStringLiteral("H4A0000001"), 0x0805, mm.left(8), nullptr });
    // The values sit at offsets 0 and 4: 0x0078 = 120 and 0x012C = 300. The FF FF between them
    // must not leak into either.
    cases.push_back({ "signal source", QStringLiteral("G4A0000001"), 0x0908, hex("00 78 FF FF 01 2C"),
        [](const MeasurementModel& m) {
            const auto& r = as<DCSignalSourceMeasurement>(m);
            EXPECT_EQ(r.voltageRaw, 120);
            EXPECT_EQ(r.currentMaRaw, 300);
        } });
    cases.push_back({ "signal source 5 bytes", QStringLiteral("G4A0000001"), 0x0908, hex("00 78 FF FF 01"),
        nullptr, QStringLiteral("数据长度不足，无法解析0x0908消息，需要至少6字节，实际5字节") });
    // The head of 5 bytes and three records of 6 make 23 bytes, so the 22-byte case below is short
    // by one. A record is a type, a sign byte and a 4-byte value.
    const QByteArray dc = hex("00 00 00 00 03") + rec(1, 0, 1234567) + rec(3, 1, 250) + rec(4, 2, 2);
    cases.push_back(
        { "DC collector", QStringLiteral("D4A0000001"), 0x0A05, dc, [](const MeasurementModel& m) {
             const auto& r = as<DCVoltageCurrentMeasurement>(m);
             EXPECT_EQ(r.dcvValue, 1234567);
             // Type 3 is scaled by 1000 and sign byte 1 negates: 250 becomes -250000. Type 4 is
             // scaled alike, so 2 becomes 2000.
             EXPECT_EQ(r.dcmaValue, -250000);
             EXPECT_EQ(r.dcaValue, 2000) << "sign byte 2 is positive";
         } });
    cases.push_back({ "DC collector 22 bytes", QStringLiteral("D6A0000001"), 0x0A05, dc.left(22), nullptr,
        QStringLiteral("数据长度不足，无法解析0x0A05消息") });
    // Both records have type 7, so their order in the frame alone decides which is temp1 and which
    // is temp2.
    cases.push_back({ "two-channel temperature", QStringLiteral("E5A0000001"), 0x0A05,
        hex("00 00 00 00 02") + rec(7, 0, 25340) + rec(7, 1, 1500), [](const MeasurementModel& m) {
            const auto& r = as<TwoChannelTemperatureMeasurement>(m);
            EXPECT_EQ(r.temp1, 25340);
            EXPECT_EQ(r.temp2, -1500);
        } });
    cases.push_back({ "two-channel temperature 16 bytes", QStringLiteral("E5A0000001"), 0x0A05,
        (hex("00 00 00 00 02") + rec(7, 0, 1) + rec(7, 0, 2)).left(16), nullptr });
    // The payload holds two records but announces one. The count rules: the second record is not
    // read, temp2 stays null and the incomplete pair is dropped.
    cases.push_back({ "two-channel temperature, one channel", QStringLiteral("E5A0000001"), 0x0A05,
        hex("00 00 00 00 01") + rec(7, 0, 1) + rec(7, 0, 2), nullptr,
        QStringLiteral("E5温度数据不完整: temp1=1, temp2=null") });
    cases.push_back({ "single-phase AC", QStringLiteral("A6A0000001"), 0x0A05,
        singlePhase({ 2, 4, 9, 10, 11, 12, 14 }), [](const MeasurementModel& m) {
            const auto& r = as<SinglePhaseACMeasurement>(m);
            EXPECT_EQ(r.acvValue, 200);
            // Type 4 is the scaled one here: 4 * 100 = 400 is sent and 400000 is expected, while
            // the other values come through as sent.
            EXPECT_EQ(r.accValue, 400000);
            EXPECT_EQ(r.acpValue, 900);
            EXPECT_EQ(r.acsValue, 1000);
            EXPECT_EQ(r.accosValue, 1100);
            EXPECT_EQ(r.aceValue, 1200);
            EXPECT_EQ(r.freqValue, 1400);
        } });
    // Type 14 is optional: the record is still made and freqValue stays empty. The next case shows
    // that type 11 is not optional, since without it the whole frame is dropped.
    cases.push_back({ "single-phase AC without frequency", QStringLiteral("A7A0000001"), 0x0A05,
        singlePhase({ 2, 4, 9, 10, 11, 12 }),
        [](const MeasurementModel& m) { EXPECT_FALSE(as<SinglePhaseACMeasurement>(m).freqValue); } });
    cases.push_back({ "single-phase AC lacking type 11", QStringLiteral("A6A0000001"), 0x0A05,
        singlePhase({ 2, 4, 9, 10, 12, 14 }), nullptr,
        QStringLiteral(
            "单相交流采集数据不完整: acv=200, acc=400000, acp=900, acs=1000, accos=null, ace=1200") });
    // Both payloads are long enough for the count they announce (8 records need 48 bytes), so the
    // refusal must come from the count check and not from a length check.
    QByteArray zero = hex("00 00 00 00 00") + QByteArray(6, 0);
    QByteArray eight = hex("00 00 00 00 08") + QByteArray(48, 0);
    cases.push_back({ "single-phase AC, 0 channels", QStringLiteral("A6A0000001"), 0x0A05, zero, nullptr,
        QStringLiteral("通道数量无效: 0") });
    cases.push_back({ "single-phase AC, 8 channels", QStringLiteral("A6A0000001"), 0x0A05, eight, nullptr,
        QStringLiteral("通道数量无效: 8") });
    // Six records need 5 + 36 = 41 bytes. Cut at 30, four records fit (5 + 24 = 29) and the fifth
    // is broken off; the frame is dropped rather than decoded in part.
    cases.push_back({ "single-phase AC, short channel data", QStringLiteral("A6A0000001"), 0x0A05,
        singlePhase({ 2, 4, 9, 10, 11, 12 }).left(30), nullptr,
        QStringLiteral("数据长度不足，无法解析所有通道数据") });
    cases.push_back({ "temperature/humidity", QStringLiteral("E6A0000001"), 0x0A05,
        hex("00 00 00 00 02") + rec(7, 1, 5250) + rec(13, 0, 45500), [](const MeasurementModel& m) {
            const auto& r = as<TemperatureHumidityMeasurement>(m);
            EXPECT_EQ(r.tempValue, -5250);
            EXPECT_EQ(r.humidityValue, 45500);
        } });
    // Four channels are accepted as a count though two records follow. The decoder logs the first
    // channel it cannot read, counted from 0, and still delivers the record from the two it has.
    // Five channels, in the next case, are refused outright.
    cases.push_back({ "temperature/humidity announcing 4 channels", QStringLiteral("E6A0000001"), 0x0A05,
        hex("00 00 00 00 04") + rec(7, 0, 21000) + rec(13, 0, 40000),
        [](const MeasurementModel& m) { EXPECT_EQ(as<TemperatureHumidityMeasurement>(m).tempValue, 21000); },
        QStringLiteral("E6设备数据长度不足，无法解析通道 2") });
    cases.push_back({ "temperature/humidity 5 channels", QStringLiteral("E6A0000001"), 0x0A05,
        hex("00 00 00 00 05") + rec(7, 0, 1) + rec(13, 0, 2), nullptr,
        QStringLiteral("E6设备通道数量异常: 5") });
    cases.push_back({ "three-phase A8", QStringLiteral("A8A0000001"), 0x0F05, threePhase(false),
        [](const MeasurementModel& m) {
            const auto& r = as<ThreePhaseACMeasurement>(m);
            EXPECT_EQ(r.acygzdl, 1000);
            EXPECT_EQ(r.acav, 1024);
            EXPECT_EQ(r.acac, 1026);
            EXPECT_EQ(r.acae, 1038);
            EXPECT_EQ(r.acbv, 1048);
            EXPECT_EQ(r.acce, 1086);
            EXPECT_EQ(r.acpl, 1088);
            // The A8 payload ends at 90 bytes, before the A9 fields, so acnc stays 0 and the
            // temperatures stay empty.
            EXPECT_EQ(r.acnc, 0);
            EXPECT_FALSE(r.acwda);
        } });
    // Each temperature takes 3 bytes, a sign byte and a 16-bit magnitude: 01 00 0A is -10 and 00
    // 01 2C is 300. The missing sensor in the middle must not shift the one after it.
    cases.push_back({ "three-phase A9", QStringLiteral("A9A0000001"), 0x0F05,
        threePhase(true, hex("01 00 0A 00 FF FF 00 01 2C")), [](const MeasurementModel& m) {
            const auto& r = as<ThreePhaseACMeasurement>(m);
            EXPECT_EQ(r.acnc, 777);
            EXPECT_EQ(r.acwda, -10);
            EXPECT_FALSE(r.acwdb) << "00 FF FF is the missing-sensor sentinel";
            EXPECT_EQ(r.acwdc, 300);
        } });
    // A payload that is complete for an A8 device is too short for an A9: the required length
    // depends on the device family, not on the command alone.
    cases.push_back(
        { "three-phase A9 with 90 bytes", QStringLiteral("A9A0000001"), 0x0F05, threePhase(false), nullptr,
            QStringLiteral(
                "设备ID：A9A0000001，数据长度不足，无法解析0x0F05消息，需要至少103字节，实际90字节") });
    cases.push_back({ "battery pack", QStringLiteral("D8A0000001"), 0x1005, battery(2, 16, hex("FF 38")),
        [](const MeasurementModel& m) {
            const auto& r = as<BatteryVoltageMeasurement>(m);
            EXPECT_EQ(r.cellCount, 16);
            EXPECT_EQ(r.currentRaw, -100);
            // 65535 is the raw reading of a sensor that is not connected. It is passed on as it
            // is, without the sign byte 01 turning it into -65535.
            EXPECT_EQ(r.temp1Raw, 65535);
            EXPECT_EQ(r.temp2Raw, -20);
            EXPECT_EQ(r.totalVoltageRaw, -200);
            // The size is asserted before indexing, so a short list ends this check instead of
            // being read past its end. There are 32 entries although cellCount is 16.
            ASSERT_EQ(r.cellVoltageRaw.size(), 32);
            EXPECT_EQ(r.cellVoltageRaw[0], 3300);
            EXPECT_EQ(r.cellVoltageRaw[31], 3331);
        } });
    // The scale byte changes the total voltage: 0xFF38 is -200 in two's complement, kept at scale
    // 2 and multiplied by 10 at scale 3. The announced 40 cells exceed the 32 in the frame.
    cases.push_back({ "battery pack, scale 3", QStringLiteral("D8A0000001"), 0x1005,
        battery(3, 40, hex("FF 38")), [](const MeasurementModel& m) {
            const auto& r = as<BatteryVoltageMeasurement>(m);
            EXPECT_EQ(r.totalVoltageRaw, -2000);
            EXPECT_EQ(r.cellCount, 32) << "clamped";
        } });
    cases.push_back({ "battery pack 78 bytes", QStringLiteral("D8A0000001"), 0x1005,
        battery(2, 16, hex("FF 38"), 78), nullptr });
    // The head of 5 bytes is followed by two channels of 23 bytes, each with three 5-byte signed
    // values and two 4-byte energies, 51 in all. The values differ between the channels so that a
    // mix-up is caught.
    QByteArray d7 = hex("00 00 00 00 00") + sm(0, 12000) + sm(2, 1500) + sm(1, 1800);
    put32(d7, 10);
    put32(d7, 20);
    d7 += sm(0, 24000) + sm(0, 500) + sm(0, 1200);
    put32(d7, 30);
    put32(d7, 40);
    cases.push_back(
        { "two-channel DC", QStringLiteral("D7A0000001"), 0x1105, d7, [](const MeasurementModel& m) {
             const auto& r = as<MultiChannelDCMeasurement>(m);
             EXPECT_EQ(r.dcv1Value, 12000);
             EXPECT_EQ(r.dci1Value, -1500) << "sign byte 2 is negative here";
             EXPECT_EQ(r.dcp1Value, -1800);
             EXPECT_EQ(r.dce1ForwardValue, 10);
             EXPECT_EQ(r.dce1ReverseValue, 20);
             EXPECT_EQ(r.dcv2Value, 24000);
             EXPECT_EQ(r.dci2Value, 500);
             EXPECT_EQ(r.dcp2Value, 1200);
             EXPECT_EQ(r.dce2ForwardValue, 30);
             EXPECT_EQ(r.dce2ReverseValue, 40);
         } });
    cases.push_back({ "two-channel DC 50 bytes", QStringLiteral("D7A0000001"), 0x1105, d7.left(50), nullptr,
        QStringLiteral("数据长度不足，无法解析0x1105消息，需要至少51字节，实际50字节") });
    cases.push_back({ "single voltage", QStringLiteral("D3A0000001"), 0x1205, sm(1, 12500),
        [](const MeasurementModel& m) { EXPECT_EQ(as<SingleVoltageMeasurement>(m).voltageValue, -12500); } });
    // Sign byte 2 leaves the value positive for this command, unlike 0x1105 above, so the sign
    // rule cannot be shared between the two.
    cases.push_back({ "single voltage, sign byte 2", QStringLiteral("A3A0000001"), 0x1205, sm(2, 230000),
        [](const MeasurementModel& m) { EXPECT_EQ(as<SingleVoltageMeasurement>(m).voltageValue, 230000); } });
    // Channel 1 carries a conversion after the measured value: a sign, a 4-byte raw value, the
    // number of decimals and the unit text up to the end of the frame.
    QByteArray d9 = hex("00 00 00 00 01") + sm(0, 12000);
    d9 += char(1);
    put32(d9, 12345);
    d9 += char(2);
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // A would become part of the escape and the unit would lose its letter.
    d9 += QByteArray("m\x01"
                     "A");
    cases.push_back({ "transmitter with conversion", QStringLiteral("D9A0000001"), 0x1305, d9,
        [](const MeasurementModel& m) {
            const auto& r = as<TransmitterMeasurement>(m);
            EXPECT_EQ(r.channel, 1);
            EXPECT_EQ(r.measuredValue, 12000);
            EXPECT_EQ(r.convertedSign, 1);
            EXPECT_EQ(r.convertedRawValue, 12345);
            EXPECT_EQ(r.decimals, 2);
            EXPECT_EQ(r.unit, QStringLiteral("mA")) << "control characters are cleaned";
        } });
    // Ten bytes are enough for channel 2, which has no conversion part; those fields keep 0 and an
    // empty unit. Channel 1 with 12 bytes, in the next case, is refused since its conversion is
    // cut off.
    cases.push_back({ "transmitter channel 2", QStringLiteral("D9A0000001"), 0x1305,
        hex("00 00 00 00 02") + sm(1, 5), [](const MeasurementModel& m) {
            const auto& r = as<TransmitterMeasurement>(m);
            EXPECT_EQ(r.channel, 2);
            EXPECT_EQ(r.measuredValue, -5);
            EXPECT_EQ(r.convertedRawValue, 0);
            EXPECT_EQ(r.decimals, 0);
            EXPECT_EQ(r.unit, QString());
        } });
    cases.push_back({ "transmitter channel 1 with 12 bytes", QStringLiteral("D9A0000001"), 0x1305,
        d9.left(12), nullptr, QStringLiteral("数据长度不足，无法解析0x1305消息（D9 转换模式）") });
    // The payload is valid for 0x1205, but a D4 device does not use that command, so the pairing
    // alone gets the frame dropped.
    cases.push_back(
        { "measurement code of another family", QStringLiteral("D4A0000001"), 0x1205, sm(0, 1), nullptr });
    return cases;
}

class FrameLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

}

TEST_P(FrameLayouts, DecodeIntoTheFamilyRecord)
{
    const LayoutCase& c = GetParam();
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    // The collector has to listen before the frame is handed in, because a stream does not replay
    // earlier records to a later listener.
    Collector<MeasurementPtr> records(*service.getDeviceStream(c.id));
    service._dataSeparate(frame(c.id, c.command, c.payload));
    if (c.check) {
        ASSERT_TRUE(records.waitFor(1));
        ASSERT_EQ(records.values.size(), 1u);
        const MeasurementModel& m = *records.values.front();
        EXPECT_EQ(m.deviceId, c.id);
        EXPECT_LE(qAbs(m.timestamp.msecsTo(QDateTime::currentDateTime())), 5000);
        EXPECT_EQ(m.timestamp.timeSpec(), Qt::LocalTime);
        c.check(m);
    } else {
        // Pending events are run first; otherwise an empty list could just mean that a record had
        // not been delivered yet.
        drainEvents();
        EXPECT_TRUE(records.values.empty()) << "the frame is dropped";
    }
    // Checked for delivered records too: a frame can be decoded and still leave a line, as the E6
    // case announcing 4 channels does.
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(logs.contains(c.logLine)) << logs.lines().join('\n').toStdString();
    }
}

// The device's own topic, three of the same frame in one batch: those after
// the first are decoded as the first, or refused as it was.
TEST_P(FrameLayouts, FramesAfterTheFirstOnTheDeviceTopicDecodeAlike)
{
    const LayoutCase& c = GetParam();
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    Collector<MeasurementPtr> records(*service.getDeviceStream(c.id));
    // The frame needs a name of its own: the three batch entries hold views of its bytes, which
    // must stay alive through _receive.
    const QByteArray f = frame(c.id, c.command, c.payload);
    const std::string topic = "device_txd/" + c.id.toStdString();
    const std::vector<MqttIncoming> batch(
        3, MqttIncoming { nullptr, topic, std::string_view(f.constData(), size_t(f.size())) });
    service._receive(batch.data(), batch.size());
    if (c.check) {
        ASSERT_TRUE(records.waitFor(3));
        ASSERT_EQ(records.values.size(), 3u);
        for (const MeasurementPtr& r : records.values) {
            c.check(*r);
            // The case's check looks at chosen fields; comparing the JSON also catches a
            // difference in a field it leaves out.
            EXPECT_EQ(r->toJson(), records.values[0]->toJson());
        }
    } else {
        drainEvents();
        EXPECT_TRUE(records.values.empty()) << "every one is dropped";
    }
    if (!c.logLine.isEmpty()) {
        // Exactly one line per frame: a repeated frame must neither skip the message nor write it
        // twice.
        EXPECT_EQ(logs.count(c.logLine), 3) << logs.lines().join('\n').toStdString();
    }
}

// The table is built when the tests are registered, before any of them runs, and each row goes
// through both tests above.
INSTANTIATE_TEST_SUITE_P(EveryFamily, FrameLayouts, ::testing::ValuesIn(layoutCases()), CaseName());

TEST(FrameLayoutStreams, MeasurementFrameCreatesTheMissingStreamAndLaterListenersMissTheRecord)
{
    testsupport::ReadingLines readingLines;
    LogCapture logs;
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000009");
    EXPECT_FALSE(service.hasDeviceStream(id));
    // Nobody has asked for this stream, so the frame itself creates it, and its record goes out
    // without a listener.
    service._dataSeparate(
        frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, 1) + rec(3, 0, 2) + rec(4, 0, 3)));
    EXPECT_TRUE(service.hasDeviceStream(id));
    EXPECT_TRUE(logs.contains(QStringLiteral("设备 D4A0000009 的流不存在，创建新的流")));
    drainEvents();
    Collector<MeasurementPtr> late(*service.getDeviceStream(id));
    drainEvents();
    EXPECT_TRUE(late.values.empty());

    // Families other than 0x0A05, 0x1105 and 0x1305 create it without a line.
    logs.clear();
    service._dataSeparate(frame(QStringLiteral("D3A0000009"), 0x1205, sm(0, 1)));
    EXPECT_TRUE(service.hasDeviceStream(QStringLiteral("D3A0000009")));
    // The text is searched without a device id, so a line for any device would fail this. It works
    // because the log was cleared after the D4 frame had written one.
    EXPECT_FALSE(logs.containsPart(QStringLiteral("的流不存在")));
}

// Records are made from a free list of the thread that decodes and may end
// anywhere: on a thread that then ends (its list goes with it, more records
// than it keeps included), while the decoding thread goes on making records.
TEST(FrameLayoutStreams, RecordsMayEndOnAnotherThreadThatThenEnds)
{
    MqttMessageService service;
    const QString id = QStringLiteral("D4A0000010");
    Collector<MeasurementPtr> records(*service.getDeviceStream(id));
    const int kRecords = 5000; // more than a list keeps
    for (int i = 0; i < kRecords; ++i)
        service._dataSeparate(
            frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, quint32(i)) + rec(3, 0, 2) + rec(4, 0, 3)));
    ASSERT_TRUE(records.waitFor(size_t(kRecords)));
    std::vector<MeasurementPtr> made = std::move(records.values);
    // A moved-from vector has no promised content; clearing it makes sure that the second round
    // counts and indexes from 0.
    records.values.clear();
    // The records are released on a thread that ends right after. The join makes that end come
    // before the second round and keeps the captured reference valid.
    std::thread([&made] { made.clear(); }).join();
    for (int i = 0; i < kRecords; ++i)
        service._dataSeparate(
            frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, quint32(i)) + rec(3, 0, 2) + rec(4, 0, 3)));
    ASSERT_TRUE(records.waitFor(size_t(kRecords)));
    // Samples 0, 999 and so on up to 4995. Each frame carried its own index, so a record
    // overwritten through reused memory or out of order shows a different number.
    for (int i = 0; i < kRecords; i += 999)
        EXPECT_EQ(dynamic_cast<const DCVoltageCurrentMeasurement&>(*records.values[size_t(i)]).dcvValue, i);
}

// A streaming device's records share their memory in blocks; one a reader
// keeps stays whole however the others of its block end: released first, on
// another thread, with the service and its stream gone, and their memory then
// offered to the next records made.
TEST(FrameLayoutStreams, ARecordKeptOutlivesTheRestOfItsBatch)
{
    const QString id = QStringLiteral("D4A0000011");
    const std::string topic = "device_txd/" + id.toStdString();
    // Fills the caller's vector with 100 frames whose values count up from first, so the record at
    // index i must read first + i. The frames stay with the caller because the batch refers to
    // their bytes.
    auto batchOf = [&id](std::vector<QByteArray>& frames, quint32 first) {
        frames.clear();
        for (quint32 v = first; v < first + 100; ++v)
            frames.push_back(
                frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, v) + rec(3, 0, 2) + rec(4, 0, 3)));
    };
    // The entries view the bytes of frames and do not own them: frames must not be changed or
    // destroyed while the batch is in use.
    auto incoming = [&topic](const std::vector<QByteArray>& frames) {
        std::vector<MqttIncoming> batch;
        for (const QByteArray& f : frames)
            batch.push_back(
                MqttIncoming { nullptr, topic, std::string_view(f.constData(), size_t(f.size())) });
        return batch;
    };
    auto dcv = [](const MeasurementPtr& r) {
        return dynamic_cast<const DCVoltageCurrentMeasurement&>(*r).dcvValue;
    };

    std::vector<QByteArray> frames;
    MeasurementPtr kept, keptLast;
    QDateTime keptTime;
    {
        auto service = std::make_unique<MqttMessageService>();
        Collector<MeasurementPtr> records(*service->getDeviceStream(id));
        batchOf(frames, 1000);
        const std::vector<MqttIncoming> batch = incoming(frames);
        service->_receive(batch.data(), batch.size());
        ASSERT_TRUE(records.waitFor(100));
        // One record from the middle and the last one of the batch are kept, with values 1000 + 40
        // and 1000 + 99. The time is copied now, to compare after the rest is gone.
        kept = records.values[40];
        keptLast = records.values[99];
        keptTime = kept->timestamp;
        std::vector<MeasurementPtr> others = std::move(records.values);
        records.values.clear();
        std::thread([&others] { others.clear(); }).join();
        // The service ends while the two kept records and the collector still exist, so the
        // records must not depend on the service for their memory.
        service.reset();
        drainEvents();
    }
    // Records made now reuse whatever memory was given back.
    MqttMessageService service;
    Collector<MeasurementPtr> records(*service.getDeviceStream(id));
    batchOf(frames, 5000);
    const std::vector<MqttIncoming> batch = incoming(frames);
    service._receive(batch.data(), batch.size());
    ASSERT_TRUE(records.waitFor(100));
    // Shows that the second batch really was decoded. Had it been written over the kept records,
    // they would now read 5000 or more instead of 1040 and 1099.
    EXPECT_EQ(dcv(records.values[40]), 5040);

    EXPECT_EQ(dcv(kept), 1040);
    EXPECT_EQ(dcv(keptLast), 1099);
    // The id, the time and the JSON are checked besides the number, since damage to the record's
    // memory could spare dcvValue and hit its other members.
    EXPECT_EQ(kept->deviceId, id);
    EXPECT_EQ(kept->timestamp, keptTime);
    EXPECT_EQ(kept->toJson()["dcv_value"], 1040);
}

} // namespace frame_layouts_test
