/*
 * Pins the measurement records: which class MeasurementModel::fromJson builds for a model code,
 * what it logs on the way, and how each record is written to and read from its cached JSON form.
 * Most tests go through that factory, and some call a class's own fromJson to check its reading
 * rules alone. Wrongly typed values mostly end in JsonFormatError, but a few readers truncate or
 * fall back to zero, and those exceptions are tested one by one. The last test covers the values a
 * transmitter record derives from its raw fields.
 */
#include "models/measurements.h"
#include "support/log_capture.h"
#include "support/reading_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <typeindex>

namespace measurement_test
{

using nlohmann::json;

namespace
{

// The 10 ms part makes a lost or badly padded millisecond field visible: it has to be written as
// .010.
const QDateTime kTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::LocalTime);
const QString kId = QStringLiteral("D4A1000001");

// Does only the writing half; the caller reads the result back. The conversion to plain json sorts
// the keys, so comparisons made on it say nothing about key order.
json roundTrip(const MeasurementModel& m)
{
    return json(m.toJson());
}

}

TEST(MeasurementFactory, ChoosesTheClassByModelCode)
{
    struct Case {
        const char* code;
        json map;
        std::type_index type;
    };
    const json empty = json::object();
    // For H4 the code alone does not decide: a map with frequency gives
    // MultimeterNoLcdMeasurement, one with only gear gives MultimeterMeasurement. Unknown and
    // empty codes still yield a record, the BasicMeasurement, and not a null pointer.
    const Case cases[] = {
        { "H4", { { "frequency", 1 } }, typeid(MultimeterNoLcdMeasurement) },
        { "H5", { { "gear", 1 }, { "rawValue", 2 } }, typeid(MultimeterNoLcdMeasurement) },
        { "H4", { { "gear", 1 } }, typeid(MultimeterMeasurement) },
        { "Hx", empty, typeid(MultimeterMeasurement) },
        { "D7", empty, typeid(MultiChannelDCMeasurement) },
        { "D3", empty, typeid(SingleVoltageMeasurement) },
        { "A3", empty, typeid(SingleVoltageMeasurement) },
        { "D9", empty, typeid(TransmitterMeasurement) },
        { "D8", empty, typeid(BatteryVoltageMeasurement) },
        { "D4", empty, typeid(DCVoltageCurrentMeasurement) },
        { "D1", empty, typeid(DCVoltageCurrentMeasurement) },
        { "A6", empty, typeid(SinglePhaseACMeasurement) },
        { "A7", empty, typeid(SinglePhaseACMeasurement) },
        { "A8", empty, typeid(ThreePhaseACMeasurement) },
        { "A9", empty, typeid(ThreePhaseACMeasurement) },
        { "A1", empty, typeid(ACVoltageCurrentPowerMeasurement) },
        { "E5", empty, typeid(TwoChannelTemperatureMeasurement) },
        { "E6", empty, typeid(TemperatureHumidityMeasurement) },
        { "E1", empty, typeid(TemperatureHumidityMeasurement) },
        { "G4", empty, typeid(DCSignalSourceMeasurement) },
        { "R5", empty, typeid(RelayMeasurement) },
        { "U4", empty, typeid(BasicMeasurement) },
        { "UNKNOWN", empty, typeid(BasicMeasurement) },
        { "", empty, typeid(BasicMeasurement) },
    };
    for (const auto& c : cases) {
        const MeasurementPtr m = MeasurementModel::fromJson(c.map, QString::fromUtf8(c.code));
        ASSERT_TRUE(m) << c.code;
        // typeid applied to a reference to a polymorphic object gives its dynamic type, whereas
        // typeid(m) would only name the pointer type.
        const auto& read = *m;
        EXPECT_EQ(std::type_index(typeid(read)), c.type) << c.code << " " << c.map.dump();
    }
}

TEST(MeasurementFactory, TheCacheLinesTellTheReadingsSizeAndDeviceNotItsValues)
{
    // A remark of 1 MB: the whole reading used to be copied into the line.
    const json map = { { "deviceId", "D4A1000001" }, { "remark", std::string(1024 * 1024, 'r') } };
    for (const char* code : { "D4", "D7", "D9", "H4" }) {
        // Both helpers are created anew for each code, so the count of one line below covers a
        // single reading.
        testsupport::ReadingLines readingLines;
        LogCapture log;
        MeasurementModel::fromJson(map, QString::fromUtf8(code));
        ASSERT_EQ(log.lines().size(), 1) << code;
        // Only the end of the line is compared, since its start differs by class. The failure
        // message is cut to 80 characters so that a line holding the whole remark would not flood
        // the output.
        EXPECT_TRUE(
            log.lines()[0].endsWith(QStringLiteral("本地缓存: object of 2 members, deviceId D4A1000001")))
            << log.lines()[0].left(80).toStdString();
    }
}

// Off by default: a stream of cached readings writes no line; asked for
// through the category's rule, each reading writes its line as it stands.
TEST(MeasurementFactory, TheCacheLinesAreWrittenOnlyWhenTheirCategoryIsOn)
{
    const json map = { { "deviceId", "D4A1000001" }, { "dcv", 1 } };
    {
        // This capture lives in its own block, so it is gone before the category is switched on
        // and the second capture starts.
        LogCapture log;
        for (int i = 0; i < 1000; ++i)
            MeasurementModel::fromJson(map, QStringLiteral("D4"));
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().value(0).toStdString();
    }
    testsupport::ReadingLines readingLines;
    LogCapture log;
    for (int i = 0; i < 3; ++i)
        MeasurementModel::fromJson(map, QStringLiteral("D4"));
    // Three equal readings must give three equal lines; repeats are not merged.
    EXPECT_EQ(log.lines(),
        QStringList(3, QStringLiteral("直流采集本地缓存: object of 2 members, deviceId D4A1000001")));
}

TEST(MeasurementCache, EveryClassSurvivesItsCacheForm)
{
    // One temperature is set to kNoSensor, so the marker for a missing sensor has to survive the
    // cache as well.
    BatteryVoltageFields battery { .cellCount = 3,
        .currentRaw = -150,
        .temp1Raw = 235,
        .temp2Raw = BatteryVoltageFields::kNoSensor,
        .totalVoltageRaw = 1234 };
    // The first and last of the 32 cells are set, which catches a list that is cut short or
    // shifted. Indexing 31 relies on the field list having its full length from the start.
    battery.cellVoltageRaw[0] = 3301;
    battery.cellVoltageRaw[31] = 42;
    ThreePhaseACFields three {};
    three.acygzdl = 1;
    three.accwgdl = 25;
    three.acnc = -3;
    // Of the three optional values only acwdb is given, so a mix of set and unset ones goes
    // through the cache.
    three.acwdb = 215;
    // Each code must lead the factory back to the class of the record beside it. The two H4
    // entries can be told apart only by the keys their own toJson writes. A6 and A7 use the same
    // class, once with the frequency and once without it.
    const std::pair<const char*, std::shared_ptr<MeasurementModel>> records[] = {
        { "H4",
            std::make_shared<MultimeterNoLcdMeasurement>(
                kId, kTime, MultimeterNoLcdFields { 5, 4, 1, 2500, 5 }) },
        { "H4", std::make_shared<MultimeterMeasurement>(kId, kTime, MultimeterFields { 3, -17 }) },
        { "D4",
            std::make_shared<DCVoltageCurrentMeasurement>(kId, kTime, DCVoltageCurrentFields { -1, 2, 3 }) },
        { "D9",
            std::make_shared<TransmitterMeasurement>(
                kId, kTime, TransmitterFields { 1, 4000, 12345, 1, 2, "MPa" }) },
        { "D3", std::make_shared<SingleVoltageMeasurement>(kId, kTime, SingleVoltageFields { 230500 }) },
        { "D7",
            std::make_shared<MultiChannelDCMeasurement>(
                kId, kTime, MultiChannelDCFields { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }) },
        { "D8", std::make_shared<BatteryVoltageMeasurement>(kId, kTime, battery) },
        { "A1",
            std::make_shared<ACVoltageCurrentPowerMeasurement>(
                kId, kTime, ACVoltageCurrentPowerFields { 230.5, 1.25, 288, 50 }) },
        { "A6",
            std::make_shared<SinglePhaseACMeasurement>(
                kId, kTime, SinglePhaseACFields { 1, 2, 3, 4, 5, 6, 4999 }) },
        { "A7",
            std::make_shared<SinglePhaseACMeasurement>(
                kId, kTime, SinglePhaseACFields { 1, 2, 3, 4, 5, 6, {} }) },
        { "A9", std::make_shared<ThreePhaseACMeasurement>(kId, kTime, three) },
        { "E6",
            std::make_shared<TemperatureHumidityMeasurement>(
                kId, kTime, TemperatureHumidityFields { -5250, 45000 }) },
        { "E5",
            std::make_shared<TwoChannelTemperatureMeasurement>(
                kId, kTime, TwoChannelTemperatureFields { 1, -2 }) },
        { "G4", std::make_shared<DCSignalSourceMeasurement>(kId, kTime, DCSignalSourceFields { 120, 35 }) },
        { "R5", std::make_shared<RelayMeasurement>(kId, kTime, RelayFields { 3 }) },
        { "U4", std::make_shared<BasicMeasurement>(kId, kTime) },
    };
    for (const auto& [code, m] : records) {
        const json j = roundTrip(*m);
        // The stamp is local time, so the text has no trailing Z.
        EXPECT_EQ(j["timestamp"], "2024-05-06T07:08:09.010");
        const MeasurementPtr back = MeasurementModel::fromJson(j, QString::fromUtf8(code));
        ASSERT_TRUE(back);
        const auto& read = *back;
        const auto& written = *m;
        // Checked apart from the content, because a wrong class could still carry the right device
        // and time.
        EXPECT_EQ(std::type_index(typeid(read)), std::type_index(typeid(written))) << code;
        EXPECT_EQ(back->deviceId, kId);
        EXPECT_EQ(back->timestamp, kTime);
        // Writing the record again and comparing the JSON covers all fields that toJson writes
        // without naming them here. A field that toJson leaves out would go unnoticed, so a new
        // field needs a check of its own.
        EXPECT_EQ(json(back->toJson()), j) << code;
    }
}

TEST(MeasurementCache, CacheFormKeepsTheStatedKeyOrder)
{
    const DCVoltageCurrentMeasurement m(kId, kTime, { 1, 2, 3 });
    // Compares the dumped text, since comparing json objects with sorted keys would hide a changed
    // order.
    EXPECT_EQ(m.toJson().dump(),
        R"({"deviceId":"D4A1000001","timestamp":"2024-05-06T07:08:09.010","dcv_value":1,"dcma_value":2,)"
        R"("dca_value":3})");
    ThreePhaseACMeasurement t;
    std::vector<std::string> keys;
    const auto j = t.toJson();
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // Two common keys, 27 values and three optional ones make 32. The optional keys are written
    // even for this default-built record, where they are unset. The assertion stops the test
    // before keys[31] could be read out of range.
    ASSERT_EQ(keys.size(), 2u + 27u + 3u);
    EXPECT_EQ(keys[2], "acygzdl");
    // The block starting with acav takes seven keys, so acbv follows at 6 + 7 = 13. The 27 values
    // end at index 28 with acnc, and acwdc closes the list at 31.
    EXPECT_EQ(keys[6], "acav");
    EXPECT_EQ(keys[13], "acbv");
    EXPECT_EQ(keys[28], "acnc");
    EXPECT_EQ(keys[31], "acwdc");
}

TEST(MeasurementCache, ReadingRulesPerClass)
{
    // Absent keys give 0; the missing time stamp is the moment of reading.
    const QDateTime before = QDateTime::currentDateTime();
    const auto dc = DCVoltageCurrentMeasurement::fromJson(json::object());
    EXPECT_EQ(dc.dcvValue, 0);
    EXPECT_TRUE(dc.deviceId.isEmpty());
    // The clock cannot be fixed here, so the stamp is held between one time taken before the
    // reading and one taken after it.
    EXPECT_GE(dc.timestamp, before);
    EXPECT_LE(dc.timestamp, QDateTime::currentDateTime());

    // Truncating readers.
    EXPECT_EQ(SingleVoltageMeasurement::fromJson({ { "voltage_value", -12.9 } }).voltageValue, -12);
    EXPECT_EQ(DCSignalSourceMeasurement::fromJson({ { "voltage_raw", 99.99 } }).voltageRaw, 99);
    const auto three = ThreePhaseACMeasurement::fromJson({ { "acwda", 21.7 } });
    EXPECT_EQ(three.acwda, 21);
    // An absent optional value stays empty, so it can be told apart from a measured 0.
    EXPECT_FALSE(three.acwdb.has_value());
    // A double field also accepts a JSON integer.
    EXPECT_DOUBLE_EQ(ACVoltageCurrentPowerMeasurement::fromJson({ { "voltage", 230 } }).voltage, 230.0);

    // The old multimeter record is lenient: anything but an integer gives 0.
    const auto old = MultimeterMeasurement::fromJson({ { "measured_fun", "1" }, { "measured_value", 2.5 } });
    EXPECT_EQ(old.measuredFun, 0);
    EXPECT_EQ(old.measuredValue, 0);

    // An absent frequency stays absent; the transmitter's unit is cleaned.
    EXPECT_FALSE(SinglePhaseACMeasurement::fromJson({ { "acv_value", 1 } }).freqValue.has_value());
    // The length 7 is given explicitly because the constructor would otherwise stop at the NUL,
    // and the test would no longer show that it is stripped along with the spaces and line ends.
    EXPECT_EQ(TransmitterMeasurement::fromJson({ { "unit", std::string(" kPa\r\n\0", 7) } }).unit,
        QStringLiteral("kPa"));
}

TEST(MeasurementCache, BatteryCellsNeedAFullList)
{
    // Builds n cells counting up from 3000, so a cell's value tells its index: cell 31 must be
    // 3031.
    auto cells = [](int n) {
        json a = json::array();
        for (int i = 0; i < n; ++i)
            a.push_back(3000 + i);
        return a;
    };
    // A list that is one short is dropped whole, giving 32 zeros; the 31 values present are not
    // kept.
    const auto short31 = BatteryVoltageMeasurement::fromJson({ { "cellVoltageRaw", cells(31) } });
    EXPECT_EQ(short31.cellVoltageRaw, QList<qint64>(32, 0));
    // A longer list is cut to its first 32 entries. cellVoltages divides the raw value by 1000, so
    // 3001 becomes 3.001.
    const auto long40 = BatteryVoltageMeasurement::fromJson({ { "cellVoltageRaw", cells(40) } });
    ASSERT_EQ(long40.cellVoltageRaw.size(), 32);
    EXPECT_EQ(long40.cellVoltageRaw[0], 3000);
    EXPECT_EQ(long40.cellVoltageRaw[31], 3031);
    EXPECT_DOUBLE_EQ(long40.cellVoltages()[1], 3.001);
    // Something other than a list also gives zeros, not an error.
    EXPECT_EQ(BatteryVoltageMeasurement::fromJson({ { "cellVoltageRaw", "x" } }).cellVoltageRaw,
        QList<qint64>(32, 0));
    // A constructor given fewer cells still holds 32.
    BatteryVoltageFields f;
    f.cellVoltageRaw = { 1, 2 };
    EXPECT_EQ(BatteryVoltageMeasurement(kId, kTime, f).cellVoltages().size(), 32);
}

TEST(MeasurementCache, FormatErrorsEndTheReading)
{
    // The list has its full 32 entries, so it is not dropped for its length, and the string at
    // index 16 has to raise the error.
    json badCells = json::array();
    for (int i = 0; i < 32; ++i)
        badCells.push_back(i == 16 ? json("x") : json(1));
    // These readers are strict about type: 50.0 for freq_value and 1.0 for gear fail although
    // whole, and true does not pass as an integer. The H4 entries include frequency to reach the
    // strict multimeter class; the older one would read such values as 0.
    const std::pair<const char*, json> bad[] = {
        { "D4", { { "dcv_value", "12" } } },
        { "D4", { { "dcv_value", 1.5 } } },
        { "D4", { { "deviceId", 12 } } },
        { "D4", { { "timestamp", 12 } } },
        { "D4", { { "timestamp", "not a time" } } },
        { "D9", { { "unit", 5 } } },
        { "D8", { { "cellCount", true } } },
        { "D8", { { "cellVoltageRaw", badCells } } },
        { "A6", { { "freq_value", 50.0 } } },
        { "A8", { { "acav", "230" } } },
        { "A8", { { "acwda", "21" } } },
        { "H4", { { "frequency", 1 }, { "sign", "1" } } },
        { "H4", { { "frequency", 1 }, { "rawValue", "5" } } },
        { "H4", { { "frequency", 1 }, { "gear", 1.0 } } },
        { "G4", { { "voltage_raw", "1" } } },
        { "R5", { { "relayStatus", 1.5 } } },
        { "E5", { { "temp1", "x" } } },
        { "U4", { { "timestamp", false } } },
    };
    for (const auto& [code, map] : bad)
        EXPECT_THROW(MeasurementModel::fromJson(map, QString::fromUtf8(code)), JsonFormatError)
            << code << " " << map.dump();
    // The map itself must be an object; an empty array is not taken as a record without keys.
    EXPECT_THROW(MeasurementModel::fromJson(json::array(), QStringLiteral("D4")), JsonFormatError);
}

TEST(Transmitter, DerivedValues)
{
    // The third field is scaled by the decimal places in the fifth, and a 1 in the fourth makes it
    // negative: 12345 with two places is 123.45, shown as -123.45.
    const TransmitterMeasurement ch1(kId, kTime, { 1, 4000, 12345, 1, 2, "MPa" });
    EXPECT_DOUBLE_EQ(ch1.convertedValue(), -123.45);
    EXPECT_EQ(ch1.convertedValueDisplay(), QStringLiteral("-123.45"));
    EXPECT_EQ(ch1.measuredValueUnit(), QStringLiteral("mA"));
    const TransmitterMeasurement ch2(kId, kTime, { 2, 4000, 12345, 0, 2, "MPa" });
    // With channel 2 the display is a placeholder, although the raw value is the same 12345 as
    // above.
    EXPECT_EQ(ch2.convertedValueDisplay(), QStringLiteral("--"));
    EXPECT_EQ(ch2.measuredValueUnit(), QStringLiteral("V"));
    // A negative number of places counts as 0, so 7 stays 7 and does not become 7000. Channel 0
    // shares the unit V with channel 2; only channel 1 gave mA.
    const TransmitterMeasurement ch0(kId, kTime, { 0, 1, 7, 0, -3, "" });
    EXPECT_DOUBLE_EQ(ch0.convertedValue(), 7.0);
    EXPECT_EQ(ch0.convertedValueDisplay(), QStringLiteral("7"));
    EXPECT_EQ(ch0.measuredValueUnit(), QStringLiteral("V"));
    const TransmitterMeasurement many(kId, kTime, { 0, 1, 1, 0, 40, "" });
    // The 22 characters are "0." and 20 digits, although 40 places were asked for.
    EXPECT_EQ(many.convertedValueDisplay().size(), 22); // capped at 20 places
}

} // namespace measurement_test
