// The home cards' shared model: the value sections of every family, the
// alarm evaluation and the hint texts, from records as the registry holds
// them. Both cards render what is built here.
#include "../../views/desktop/home/home_test_helpers.h"

#include "models/device_settings.h"
#include "translations/app_translations.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/device_card/device_card_section.h"

#include <gtest/gtest.h>

namespace device_card_model_test
{

using namespace hometest;

namespace
{

// Expected colours as opaque ARGB values: grey for every span of an offline card, amber for a
// value that has crossed a limit.
constexpr CardColor kGrey600 = CardColor::fixed(0xFF757575);
constexpr CardColor kAmber700 = CardColor::fixed(0xFFFFA000);

// Fixes English, since the expected labels and hints are translated texts. Some expected fragments
// stay Chinese even so, among them channel names and anchors.
class HomeCards : public ::testing::Test
{
protected:
    void SetUp() override { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); }
    // Runs the same two steps as the cards: the alarm evaluation first, then the section built
    // from its entries, flattened to plain text for searching.
    static QString sectionText(const DeviceModel& d)
    {
        return DeviceCardSection::_buildMeasurementSection(d, DeviceCardExceed::_computeExceedInfos(d))
            .text();
    }
};

struct SectionCase {
    const char* name;
    DeviceModel device;
    QStringList expected; // fragments of the section text, in order
};

TEST_F(HomeCards, EveryFamilyShowsItsValues)
{
    auto at = QDateTime::currentDateTime();
    DeviceModel h5uart = device("H5A1000001", true);
    // The function number selects the H5 section: 1 UART, 2 CAN, 3 signal source, 4 PWM. These
    // devices have no record, so what they show comes from fields of the device itself.
    h5uart.h5CurrentFunction = 1;
    h5uart.h5UartRxCumulative = 42;
    h5uart.h5UartBaud = 13;
    DeviceModel h5can = device("H5A1000001", true);
    h5can.h5CurrentFunction = 2;
    // The same code 13 means 230400 for UART above and 1M for CAN, so the two tables must stay
    // apart.
    h5can.h5CanBaudCode = 13;
    DeviceModel h5sig = device("H5A1000001", true);
    h5sig.h5CurrentFunction = 3;
    DeviceModel h5pwm = device("H5A1000001", true);
    h5pwm.h5CurrentFunction = 4;
    h5pwm.h5PwmFreq = 1000;
    h5pwm.h5Pwm1Duty = 25;
    h5pwm.h5Pwm2Duty = 75;
    DeviceModel u4 = device("U4A1000001", true);
    // Code 15 has no baud rate in the table, so the card prints the code itself.
    u4.h5UartBaud = 15;
    DeviceModel u4lower = device("u4A1000001", true);
    // The type is set by hand to U4, so the lower-case id is what this case tests. Its card has
    // the title without RS232, which the check after the loop confirms.
    u4lower.deviceType = "U4";
    BatteryVoltageFields battery;
    // Hundredths of a volt: 4812 is 48.12 V and reads 48.1 V. The current has the same scale, so
    // -150 is -1.5 A.
    battery.totalVoltageRaw = 4812;
    battery.currentRaw = -150;
    // The marker for a missing sensor must read Disconnected, while 5000 in the next field, tenths
    // of a degree, is still a valid 500.0 °C.
    battery.temp1Raw = BatteryVoltageFields::kNoSensor;
    battery.temp2Raw = 5000;
    ThreePhaseACFields three;
    three.acav = 2201;
    // The three phase currents cover three formats of one milliamp value: three decimals at 12.346
    // A, two at 150.00 A, and a change to kA at 1500 A.
    three.acac = 12346; // 12.346 A
    three.acbc = 150000; // 150 A
    three.accc = 1500000; // 1.5 kA
    three.acpl = 5000;
    // Raw scales differ by family, so the same quantity needs different numbers: 12500 is 12.50 V
    // for D3 (millivolts), 220000000 is 220.0 V for A6 (microvolts). E5 shows 2000000 as 2000.0 ℃
    // and treats one count more as disconnected; E6 does so for 100500, a humidity of 100.5 %. R5
    // status 2 is binary 10, so relay 1 is off and relay 2 on. A record of the wrong class counts
    // as no measurement.
    const SectionCase cases[] = {
        { "D3",
            device("D3A1000001", true,
                reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 12500 }, at)),
            { "12.50", "V", "Voltage" } },
        { "D7",
            device("D7A1000001", true,
                reading<MultiChannelDCMeasurement>(
                    "D7A1000001", MultiChannelDCFields { 12000, 1500, 1800 }, at)),
            { "Voltage", "Current", "Power", "Ch1", "12.00 V", "1.500 A", "18.00 W", "Ch2" } },
        { "D8 invalid and edge temperatures",
            device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", battery, at)),
            { "48.1 V", "-1.5 A", "Disconnected", "Temp1", "500.0 °C", "Temp2" } },
        { "D9 channel 1",
            device("D9A1000001", true,
                reading<TransmitterMeasurement>(
                    "D9A1000001", TransmitterFields { 1, 12000, 1250, 0, 2, "m" }, at)),
            { "12.00 mA", "12.50 m", "转换值" } },
        { "A6 without frequency",
            device("A6A1000001", true,
                reading<SinglePhaseACMeasurement>("A6A1000001",
                    SinglePhaseACFields { 220000000, 1500000000, 330000, 0, 0, 12345, std::nullopt }, at)),
            { "220.0", "Voltage", "1.500 A", "Current", "330.0 W", "Power", "12.345 kWh" } },
        { "A8 current rule",
            device("A8A1000001", true, reading<ThreePhaseACMeasurement>("A8A1000001", three, at)),
            { "A", "220.1 V", "12.346 A", "B", "150.00 A", "50.00 Hz", "C", "1.500 kA" } },
        { "E5 range",
            device("E5A1000001", true,
                reading<TwoChannelTemperatureMeasurement>(
                    "E5A1000001", TwoChannelTemperatureFields { 2000000, 2000001 }, at)),
            { "2000.0 ℃", "Temp1", "Disconnected", "Temp2" } },
        { "E6 humidity over 100",
            device("E6A1000001", true,
                reading<TemperatureHumidityMeasurement>(
                    "E6A1000001", TemperatureHumidityFields { 25500, 100500 }, at)),
            { "25.5 ℃", "Disconnected", "Humidity" } },
        { "G4",
            device("G4A1000001", true,
                reading<DCSignalSourceMeasurement>("G4A1000001", DCSignalSourceFields { 123, 45 }, at)),
            { "12.3 V", "4.5 mA" } },
        { "R5 status 2",
            device("R5A1000001", true, reading<RelayMeasurement>("R5A1000001", RelayFields { 2 }, at)),
            { "OFF", "Relay 1", "ON", "Relay 2" } },
        { "R5 without record", device("R5A1000001", true), { "OFF", "OFF" } },
        { "H5 UART", h5uart, { "42", "230400", "UART/RS485" } },
        { "H5 CAN", h5can, { "Receive", "0", "1M", "CAN" } },
        { "H5 signal without record", h5sig, { "0.0 V", "0.0 mA", "DC Signal Source" } },
        { "H5 PWM", h5pwm, { "1000", "CH1：25%    CH2：75%", "PWM" } },
        { "U4", u4, { "15", "UART/RS485/RS232" } },
        { "U4 lower-case id", u4lower, { "UART/RS485" } },
        { "wrong record class",
            device("D4A1000001", true,
                reading<SingleVoltageMeasurement>("D4A1000001", SingleVoltageFields { 1 }, at)),
            { "No measurement data" } },
        // The families that are just their quantities: A3 as D3, and the
        // record class the catalogue names.
        { "A3 in the DC value rule",
            device("A3A1000001", true,
                reading<SingleVoltageMeasurement>("A3A1000001", SingleVoltageFields { 230000 }, at)),
            { "230.0", "V", "Voltage" } },
        { "E6 with another family's record",
            device("E6A1000001", true,
                reading<SingleVoltageMeasurement>("E6A1000001", SingleVoltageFields { 1 }, at)),
            { "No measurement data" } },
        { "unknown model", device("Z9A1000001", true), { "No data" } },
    };
    for (const auto& c : cases) {
        const QString text = sectionText(c.device);
        // The search resumes at the start of the last match, so fragments must come in order but
        // may overlap, as V and Voltage can. A missing fragment leaves the position alone and the
        // rest are still checked.
        int from = 0;
        for (const QString& part : c.expected) {
            const int at = text.indexOf(part, from);
            EXPECT_GE(at, 0) << c.name << ": '" << part.toStdString() << "' missing in "
                             << text.toStdString();
            if (at >= 0)
                from = at;
        }
    }
    // A search for UART/RS485 also succeeds on the longer title, so the absence of RS232 needs its
    // own check.
    EXPECT_FALSE(sectionText(u4lower).contains("RS232"));
}

TEST_F(HomeCards, DcSettingsChooseItemsAndSize)
{
    const QString id = "D4A1000001";
    auto m
        = reading<DCVoltageCurrentMeasurement>(id, DCVoltageCurrentFields { 5000000, 2000000, 3000000000 });
    DeviceSettings s;
    s.deviceId = id;
    // Captures the settings by reference and builds afresh on each call, so every flag changed
    // below shows in the next section().
    auto section = [&] { return DeviceCardSection::_buildMeasurementSection(device(id, true, m), {}, s); };
    // Default settings give three cells, and with three the value text is 18 pixels high. A cell
    // standing alone gets 21.
    EXPECT_EQ(section().cells().size(), 3);
    EXPECT_EQ(section().cells()[0].lines[0].spans[0].pixelSize, 18);

    // Leaves the ampere cell as the only one. The anchors, not the translated labels, tell which
    // cell remained.
    s.showVoltage = false;
    s.showCurrentMa = false;
    s.showCurrentA = true;
    ASSERT_EQ(section().cells().size(), 1);
    EXPECT_EQ(section().cells()[0].anchor, "电流A");
    EXPECT_EQ(section().cells()[0].lines[0].spans[0].pixelSize, 21);

    // With every item switched off the section falls back to the voltage cell, so the card is not
    // left empty.
    s.showCurrentA = false;
    ASSERT_EQ(section().cells().size(), 1);
    EXPECT_EQ(section().cells()[0].anchor, "电压");
    EXPECT_EQ(section().cells()[0].lines[0].spans[0].pixelSize, 21);
}

TEST_F(HomeCards, ExceededAndOfflineColours)
{
    const QString id = "D4A1000001";
    // One microvolt above the 5 V limit set below, the smallest step that can exceed it.
    auto m = reading<DCVoltageCurrentMeasurement>(id, DCVoltageCurrentFields { 5000001, 0, 0 });
    // The last two arguments of channel are the upper and the lower limit; nullopt or a missing
    // argument disables that side. Voltage is tested against its upper limit, current against its
    // lower.
    const auto online = withLimits(
        device(id, true, m), { channel("电压", 1, 5000000), channel("电流mA", 2, std::nullopt, 1) });
    const auto entries = DeviceCardExceed::_computeExceedInfos(online);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].isUpperExceeded);
    // Entries carry the limit in display units: 5000000 raw becomes 5.0 V.
    EXPECT_DOUBLE_EQ(entries[0].limitValue, 5.0);
    EXPECT_TRUE(entries[1].isLowerExceeded); // 0 < 1 raw
    const auto section = DeviceCardSection::_buildMeasurementSection(online, entries);
    const CardCell* v = section.cellForAnchor("电压");
    ASSERT_TRUE(v);
    // The arrow has a span of its own in front of the value, so the value's colour is read from
    // the second span.
    EXPECT_EQ(v->lines[0].spans[0].text.trimmed(), "↑");
    EXPECT_EQ(v->lines[0].spans[1].color, kAmber700);
    EXPECT_TRUE(section.cellForAnchor("电流mA")->lines[0].text().startsWith("↓"));

    const auto hints = DeviceCardExceed::_buildExceedHints(entries, online);
    ASSERT_EQ(hints.size(), 2);
    // The decimals follow the size of the limit: 5.000V here, but 15.00V and 240V in the test
    // where both limits are crossed.
    EXPECT_EQ(hints[0].text, "Above upper limit 5.000V");
    EXPECT_EQ(hints[0].anchor, "电压");

    // Offline: grey, no arrows, and no entries in the first place.
    auto offline = online;
    offline.deviceOnline = false;
    EXPECT_TRUE(DeviceCardExceed::_computeExceedInfos(offline).isEmpty());
    // Passes the entries computed while online, so the section itself must ignore them for an
    // offline device and not rely on an empty list.
    const auto grey = DeviceCardSection::_buildMeasurementSection(offline, entries);
    for (const CardCell& c : grey.cells())
        for (const CardLine& l : c.lines)
            for (const CardSpan& s : l.spans) {
                EXPECT_EQ(s.color, kGrey600) << s.text.toStdString();
                EXPECT_FALSE(s.text.contains("↑"));
            }
}

TEST_F(HomeCards, AlarmEvaluationTable)
{
    struct Case {
        const char* name;
        DeviceModel device;
        // Order matters: it is the order of evaluation, not that of the configured channels. The
        // D9 channel 1 case lists the converted value first and still expects the current first.
        QStringList channels; // expected entry channels in order
    };
    // Only the voltage varies, in microvolts; zero currents cannot exceed anything, as these cases
    // set no current limits.
    const auto dc = [](qint64 uv) {
        return reading<DCVoltageCurrentMeasurement>("D4A1000001", DCVoltageCurrentFields { uv, 0, 0 });
    };
    BatteryVoltageFields pack;
    // Eight voltages but a count of four: cells 5 to 8 stand at 3900 mV, over the 3.5 V limit, and
    // must be ignored. Of the first four, cells 2 and 4 exceed it, which gives two entries with
    // the same channel name.
    pack.cellCount = 4;
    pack.cellVoltageRaw = QList<qint64> { 3300, 3700, 3300, 3800, 3900, 3900, 3900, 3900 };
    ThreePhaseACFields three;
    three.acnc = 5000; // 5 A neutral
    // Tenths of a degree, while the limit of 80000 is in thousandths: 90 ℃ against 80 ℃.
    three.acwdb = 900; // 90 ℃; phase A has no temperature
    ThreePhaseACFields volts;
    volts.acav = 2201;
    MultimeterNoLcdFields dmm;
    // The multimeter picks its limit by the channel number that equals the gear, whatever the
    // channel is called. With two channels for gear 1 the first one counts, and a channel numbered
    // 3 is ignored.
    dmm.gear = 1;
    dmm.rawValue = 2000000;
    // Values and limits often have different raw scales and must be converted before they are
    // compared: D3 holds 9000 mV against 5000000 µV, so 9 V exceeds 5 V. D4 also accepts the
    // English channel name but reports the Chinese one, while D3 accepts the Chinese name only.
    // For D9 the record's channel decides which quantities are evaluated at all, so limits on the
    // others have no effect.
    const Case cases[] = {
        { "equal is not exceeded",
            withLimits(device("D4A1000001", true, dc(5000000)), { channel("电压", 1, 5000000) }), {} },
        { "disabled limit",
            withLimits(device("D4A1000001", true, dc(9000000)), { channel("电压", 1, std::nullopt) }), {} },
        { "no limits", device("D4A1000001", true, dc(9000000)), {} },
        { "no measurement", withLimits(device("D4A1000001", true), { channel("电压", 1, 1) }), {} },
        { "D4 English key name",
            withLimits(device("D4A1000001", true, dc(9000000)), { channel("voltage", 1, 5000000) }),
            { "电压" } },
        { "D3 English name never matches",
            withLimits(device("D3A1000001", true,
                           reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 9000 })),
                { channel("voltage", 1, 5000000) }),
            {} },
        { "D3 Chinese name",
            withLimits(device("D3A1000001", true,
                           reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 9000 })),
                { channel("电压", 1, 5000000) }),
            { "电压" } },
        { "D8 cells 1..cellCount only",
            withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)),
                { channel("单串电压", 1, 3500000) }),
            { "单串电压", "单串电压" } },
        { "D9 channel 2: voltage only",
            withLimits(device("D9A1000001", true,
                           reading<TransmitterMeasurement>(
                               "D9A1000001", TransmitterFields { 2, 9000000, 5, 0, 0, "" })),
                { channel("电流mA", 2, 1), channel("电压", 1, 1), channel("转换值", 21, 1) }),
            { "电压" } },
        { "D9 channel 1: mA then converted",
            withLimits(device("D9A1000001", true,
                           reading<TransmitterMeasurement>(
                               "D9A1000001", TransmitterFields { 1, 12000, 5, 0, 0, "" })),
                { channel("转换值", 21, 1000000), channel("电流mA", 2, 1000000) }),
            { "电流mA", "转换值" } },
        { "D9 channel 3: mA only",
            withLimits(device("D9A1000001", true,
                           reading<TransmitterMeasurement>(
                               "D9A1000001", TransmitterFields { 3, 12000, 5, 0, 0, "" })),
                { channel("转换值", 21, 1), channel("电流mA", 2, 1) }),
            { "电流mA" } },
        { "H4 other gear ignored",
            withLimits(device("H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", dmm)),
                { channel("电流", 3, 1) }),
            {} },
        { "H4 first channel of its gear",
            withLimits(device("H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", dmm)),
                { channel("直流电压", 1, 1), channel("x", 1, std::nullopt) }),
            { "直流电压" } },
        { "A9 extras, absent temperature skipped",
            withLimits(device("A9A1000001", true, reading<ThreePhaseACMeasurement>("A9A1000001", three)),
                { channel("A相温度", 12, std::nullopt, 1), channel("零线电流", 3, 1000000000),
                    channel("B相温度", 12, 80000) }),
            { "零线电流", "B相温度" } },
        // 2201 × 0.1 is a hair above 220.1 in binary; tenths are divided,
        // so a phase voltage equal to its limit stays within it.
        { "A8 phase voltage equal to its limit",
            withLimits(device("A8A1000001", true, reading<ThreePhaseACMeasurement>("A8A1000001", volts)),
                { channel("A相电压", 2, 220100000) }),
            {} },
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const auto& e : DeviceCardExceed::_computeExceedInfos(c.device))
            got << e.channel;
        // Comparing whole lists catches extra entries and wrong order as well as missing ones.
        EXPECT_EQ(got, c.channels) << c.name;
    }
}

TEST_F(HomeCards, StackedBubbleTexts)
{
    BatteryVoltageFields pack;
    pack.cellCount = 4;
    // Millivolts, against a limit of 3500000 µV: cells 2 and 4 are over 3.5 V.
    pack.cellVoltageRaw = QList<qint64> { 3300, 3700, 3300, 3800 };
    const auto d
        = withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)),
            { channel("单串电压", 1, 3500000) });
    const auto entries = DeviceCardExceed::_computeExceedInfos(d);
    ASSERT_EQ(entries.size(), 2);
    // Cell numbers count from 1, as the bubble text shows them, whereas stackIndex counts from 0:
    // the second bubble has index 1.
    EXPECT_EQ(entries[0].cellIndex, 2);
    EXPECT_EQ(entries[1].cellIndex, 4);
    const auto hints = DeviceCardExceed::_buildCellVoltageExceedHints(entries);
    ASSERT_EQ(hints.size(), 2);
    EXPECT_EQ(hints[0].text, "Cell 2: 3.7V above upper limit 3.5V");
    EXPECT_EQ(hints[1].stackIndex, 1);
    EXPECT_TRUE(DeviceCardExceed::_buildExceedHints(entries, d).isEmpty()); // cells never anchor to a value

    // A cell just over its limit reads over it: the cell's three decimals, or
    // more where the limit is set finer than a millivolt.
    const struct {
        // The cell is in millivolts and its limit in microvolts. In the second row 3311 mV is
        // 3311000 µV, only 500 above 3310500, and the limit needs a fourth decimal to read as
        // lower than the cell.
        qint64 cellMv;
        qint64 limitUv;
        const char* text;
    } close[] = { { 3312, 3310000, "Cell 1: 3.312V above upper limit 3.31V" },
        { 3311, 3310500, "Cell 1: 3.311V above upper limit 3.3105V" },
        { 3301, 3300000, "Cell 1: 3.301V above upper limit 3.3V" } };
    for (const auto& c : close) {
        BatteryVoltageFields one;
        one.cellCount = 1;
        one.cellVoltageRaw = QList<qint64> { c.cellMv };
        const auto cell
            = withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", one)),
                { channel("单串电压", 1, c.limitUv) });
        const auto texts
            = DeviceCardExceed::_buildCellVoltageExceedHints(DeviceCardExceed::_computeExceedInfos(cell));
        // Stops before texts[0] is read from an empty list.
        ASSERT_EQ(texts.size(), 1) << c.text;
        EXPECT_EQ(texts[0].text, c.text);
    }

    ThreePhaseACFields three;
    // 5 A in milliamps, while the limit below is in nanoamps, where 1000000000 is 1 A.
    three.acnc = 5000;
    const auto a9
        = withLimits(device("A9A1000001", true, reading<ThreePhaseACMeasurement>("A9A1000001", three)),
            { channel("零线电流", 3, 1000000000) });
    const auto extras = DeviceCardExceed::_buildA9ExceedHints(DeviceCardExceed::_computeExceedInfos(a9));
    ASSERT_EQ(extras.size(), 1);
    // Only the sentence is translated; the channel name stays as configured.
    EXPECT_EQ(extras[0].text, "零线电流 above upper limit 1A");

    // This formatter rounds to two decimals and cuts trailing zeros, so 0.004 becomes 0. The cell
    // bubbles need finer text and keep at least three decimals before cutting.
    const std::pair<double, const char*> values[]
        = { { 12.5, "12.5" }, { 3.0, "3" }, { 0.004, "0" }, { -2.25, "-2.25" } };
    for (const auto& [v, text] : values)
        EXPECT_EQ(DeviceCardExceed::_formatExceedValue(v), text);
    // Without a matching entry the result reports nothing exceeded yet still carries the unit
    // passed in, so a caller can show it either way.
    EXPECT_EQ(DeviceCardExceed::_getExceedInfo({}, "电压", "电压", "V").exceeded(), false);
    EXPECT_EQ(DeviceCardExceed::_getExceedInfo({}, "电压", "电压", "V").unit, "V");
}

TEST_F(HomeCards, BothLimitsCrossedCarryTheLowerAndItsText)
{
    // A lower limit set above the upper: a value between them crosses both.
    // Every family carries the lower limit and names it, except the
    // multimeters, which carry and name the upper one.
    struct Case {
        const char* name; // the comparison form
        DeviceModel device;
        // In display units, like limitValue: the D3 row sets 15000000 raw and expects 15.0.
        double limit;
        QString hint;
    };
    ThreePhaseACFields three;
    three.acav = 2300; // 230.0 V
    MultimeterNoLcdFields dmm;
    dmm.gear = 1;
    dmm.rawValue = 2000000; // 2 V
    // In each row the upper limit is the third argument and the lower, larger one the fourth. D3
    // reads 12 V with 10 V as upper and 15 V as lower limit, so it is over one and under the
    // other, and 15 V is carried. The multimeter reads 2 V between 1 V and 3 V and carries 1 V.
    const Case cases[] = {
        { "display form (D3)",
            withLimits(device("D3A1000001", true,
                           reading<SingleVoltageMeasurement>("D3A1000001", SingleVoltageFields { 12000 })),
                { channel("电压", 1, 10000000, 15000000) }),
            15.0, "Below lower limit 15.00V" },
        { "display form (A8, by name)",
            withLimits(device("A8A1000001", true, reading<ThreePhaseACMeasurement>("A8A1000001", three)),
                { channel("A相电压", 2, 220000000, 240000000) }),
            240.0, "Below lower limit 240V" },
        { "raw form (D4)",
            withLimits(device("D4A1000001", true,
                           reading<DCVoltageCurrentMeasurement>(
                               "D4A1000001", DCVoltageCurrentFields { 12000000, 0, 0 })),
                { channel("电压", 1, 10000000, 15000000) }),
            15.0, "Below lower limit 15.00V" },
        { "multimeter (H4)",
            withLimits(device("H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", dmm)),
                { channel("直流电压", 1, 1000000, 3000000) }),
            1.0, "Above upper limit 1" }, // a gear's limits carry no unit
    };
    for (const auto& c : cases) {
        const auto entries = DeviceCardExceed::_computeExceedInfos(c.device);
        ASSERT_EQ(entries.size(), 1) << c.name;
        // Both flags stay set although the entry has room for one limit value, so the flags alone
        // do not tell which limit the hint names.
        EXPECT_TRUE(entries[0].isUpperExceeded && entries[0].isLowerExceeded) << c.name;
        EXPECT_DOUBLE_EQ(entries[0].limitValue, c.limit) << c.name;
        const auto hints = DeviceCardExceed::_buildExceedHints(entries, c.device);
        ASSERT_EQ(hints.size(), 1) << c.name;
        EXPECT_EQ(hints[0].text, c.hint) << c.name;
    }
    // The crossed multimeter reading itself stands in amber 500; the other
    // families' values in the darker amber of their value cells.
    const CardSection dmmSection = DeviceCardSection::_buildMeasurementSection(
        cases[3].device, DeviceCardExceed::_computeExceedInfos(cases[3].device));
    const CardCell* dmmReading = dmmSection.cellForAnchor("H4_value");
    // cellForAnchor returns a pointer that is null when no cell has the anchor, so the test stops
    // here before using it.
    ASSERT_TRUE(dmmReading);
    EXPECT_EQ(dmmReading->lines[0].spans[0].color, CardColor::fixed(0xFFFFC107));

    // The stacked bubbles follow the carried limit as well.
    BatteryVoltageFields pack;
    pack.cellCount = 1;
    // 3.6 V lies between the upper limit of 3.5 V and the lower limit of 3.8 V, so the bubble
    // names the lower.
    pack.cellVoltageRaw = QList<qint64> { 3600 };
    const auto d8
        = withLimits(device("D8B1000001", true, reading<BatteryVoltageMeasurement>("D8B1000001", pack)),
            { channel("单串电压", 1, 3500000, 3800000) });
    const auto cells
        = DeviceCardExceed::_buildCellVoltageExceedHints(DeviceCardExceed::_computeExceedInfos(d8));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].text, "Cell 1: 3.6V below lower limit 3.8V");
    ThreePhaseACFields neutral;
    // Between the 1 A upper and the 8 A lower limit, so again the lower is named.
    neutral.acnc = 5000; // 5 A
    const auto a9
        = withLimits(device("A9A1000001", true, reading<ThreePhaseACMeasurement>("A9A1000001", neutral)),
            { channel("零线电流", 3, 1000000000, 8000000000) });
    const auto extras = DeviceCardExceed::_buildA9ExceedHints(DeviceCardExceed::_computeExceedInfos(a9));
    ASSERT_EQ(extras.size(), 1);
    EXPECT_EQ(extras[0].text, "零线电流 below lower limit 8A");
}

TEST_F(HomeCards, BatteryAndBaudTables)
{
    struct B {
        std::optional<int> percent;
        bool charging;
        CardGlyph glyph;
        // Compared only where the row gives a valid colour; the other rows leave the colour
        // unchecked.
        CardColor color;
        QString text;
    };
    // 24 and 25 sit on either side of a step: the symbol changes from Battery1 to Battery2 and the
    // orange warning colour ends. While charging, the state replaces the percentage, so 60 does
    // not appear in the text.
    const B cases[] = { { 24, false, CardGlyph::Battery1, CardColor::fixed(0xFFFF9800), "24%" },
        { 25, false, CardGlyph::Battery2, CardColor {}, "25%" },
        { 100, false, CardGlyph::BatteryFull, CardColor {}, "100%" },
        { 60, true, CardGlyph::Charging, CardColor {}, "Charging" } };
    for (const auto& c : cases) {
        DeviceModel d = device(
            "H4A1000001", true, reading<MultimeterNoLcdMeasurement>("H4A1000001", MultimeterNoLcdFields {}));
        d.batteryPercent = c.percent;
        d.isCharging = c.charging;
        const auto s = DeviceCardSection::_buildMeasurementSection(d, {});
        const QList<CardCell> cells = s.cells(); // by value: the cell must outlive this line
        // The battery cell follows the reading cell. The test must stop if it is absent, since
        // cells[1] is read next.
        ASSERT_EQ(cells.size(), 2) << c.text.toStdString();
        const CardCell& bat = cells[1];
        EXPECT_EQ(bat.lines[0].spans[0].glyph, c.glyph);
        if (c.color.isValid()) {
            EXPECT_EQ(bat.lines[0].spans[0].color, c.color);
        }
        EXPECT_EQ(bat.lines[1].text(), c.text);
    }
    // The same device with neither battery field touched gets the reading cell alone.
    EXPECT_EQ(DeviceCardSection::_buildMeasurementSection(
                  device("H4A1000001", true,
                      reading<MultimeterNoLcdMeasurement>("H4A1000001", MultimeterNoLcdFields {})),
                  {})
                  .cells()
                  .size(),
        1);
    // Codes outside the table come back as their own number, so an unexpected code stays visible
    // on the card. A missing CAN code gives a dash.
    EXPECT_EQ(DeviceCardSection::_h5UartBaudCodeToString(3), "3");
    EXPECT_EQ(DeviceCardSection::_h5UartBaudCodeToString(13), "230400");
    EXPECT_EQ(DeviceCardSection::_h5UartBaudCodeToString(15), "15");
    EXPECT_EQ(DeviceCardSection::_h5CanBaudCodeToString(13), "1M");
    EXPECT_EQ(DeviceCardSection::_h5CanBaudCodeToString(14), "14");
    EXPECT_EQ(DeviceCardSection::_h5CanBaudCodeToString(std::nullopt), "-");
}

TEST_F(HomeCards, RelativeAge)
{
    // The same instant is the base for every age and is passed in as the current time, so the
    // results do not depend on how long the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(DeviceCardSection::_formatDateTime(now.addSecs(-59), now), "Just now");
    // The age is cut to whole units: 61 s gives 1 minute, 90 minutes 1 hour, 25 hours 1 day. The
    // expected text comes from the translation itself, so the unit and count are tested, not the
    // wording.
    EXPECT_EQ(DeviceCardSection::_formatDateTime(now.addSecs(-61), now),
        trParams("minutes_ago", { { "count", "1" } }));
    EXPECT_EQ(DeviceCardSection::_formatDateTime(now.addSecs(-90 * 60), now),
        trParams("hours_ago", { { "count", "1" } }));
    EXPECT_EQ(DeviceCardSection::_formatDateTime(now.addSecs(-25 * 3600), now),
        trParams("days_ago", { { "count", "1" } }));
    // A time ten minutes ahead, as from a device whose clock runs fast, gives a negative age and
    // must not show a negative count.
    EXPECT_EQ(DeviceCardSection::_formatDateTime(now.addSecs(600), now), "Just now");
}

} // namespace

} // namespace device_card_model_test
