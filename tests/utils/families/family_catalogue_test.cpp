/*
 * Pins down the catalogue that maps a model code to its device family, and what each family then
 * does with readings and limits. A code leads to a family, whose quantities read and scale record
 * fields and whose limit channels tie stored limits to those quantities. evaluate joins the two:
 * it takes a record and a set of limits and returns the limits that are broken. The tables spell
 * out expected values by hand, so a change to a family needs the matching row changed here. One
 * test switches the global locale and resets it before it ends.
 */
#include "utils/families/family_catalogue.h"

#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "models/relay_measurement.h"
#include "models/temperature_measurements.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <memory>

namespace family_catalogue_test
{

namespace
{

// Record is named by the caller and Fields is deduced from the argument. The result is held as the
// base class, the type evaluate and display are given, so a test can hand a family a record of the
// wrong kind.
template <class Record, class Fields> std::unique_ptr<MeasurementModel> record(Fields f)
{
    return std::make_unique<Record>(QStringLiteral("X0A0000001"), QDateTime::currentDateTime(), f);
}

// An absent bound turns its switch off and leaves the value at 0; a present one turns it on, even
// when it is 0. Callers write {} for an absent bound, so limit("电压", 1, 5000000, {}) tests the
// upper side only. Values are raw integers, not display units.
ExceedLimitChannel limit(
    const char* name, qint64 fun, std::optional<qint64> upper, std::optional<qint64> lower)
{
    ExceedLimitChannel c;
    c.channelName = QString::fromUtf8(name);
    c.exceedFun = fun;
    c.exceedUpperB = upper.has_value();
    c.exceedUpperValue = upper.value_or(0);
    c.exceedLowerB = lower.has_value();
    c.exceedLowerValue = lower.value_or(0);
    return c;
}

// The list is taken by value and moved in, so callers can pass a braced list directly. Other
// fields of the limit set keep their defaults.
ExceedLimitV2 limits(QList<ExceedLimitChannel> channels)
{
    ExceedLimitV2 l;
    l.channels = std::move(channels);
    return l;
}

// "name@fun" of each broken limit, with "#cell" for battery cells.
QStringList broken(const QString& code, const MeasurementModel& r, const ExceedLimitV2& l)
{
    // The arrow records which side broke, up for the upper bound and down for the lower, so one
    // string checks channel, side and cell at once. The strings keep the order evaluate returned,
    // and the comparisons depend on it.
    QStringList out;
    // The family comes from the code alone and not from the record, which lets the tests pair a
    // code with a foreign record.
    for (const ChannelExceed& e : FamilyCatalogue::forModel(code).evaluate(r, l)) {
        QString s = e.stored->channelName + (e.verdict.upper ? "↑" : "↓");
        // Only hits that carry a cell index get the suffix; the number is printed as it is, and
        // the battery test below shows that it counts from 1.
        if (e.cellIndex)
            s += "#" + QString::number(*e.cellIndex);
        out << s;
    }
    return out;
}

} // namespace

TEST(FamilyCatalogue, EveryModelCodeHasItsCategoryAndRecord)
{
    struct Row {
        const char* code;
        const char* category;
        const char* record;
    };
    // The order of the rows matters as well: the codes are collected from this table and compared
    // with modelCodes() as a list.
    const Row table[] = {
        { "H4", "万用表", "MultimeterNoLcdMeasurement" },
        { "H5", "万用表", "MultimeterNoLcdMeasurement" },
        { "G4", "信号源", "DCSignalSourceMeasurement" },
        { "D3", "直流采集", "SingleVoltageMeasurement" },
        { "D4", "直流采集", "DCVoltageCurrentMeasurement" },
        { "D5", "直流采集", "DCVoltageCurrentMeasurement" },
        { "D6", "直流采集", "DCVoltageCurrentMeasurement" },
        { "D7", "直流采集", "MultiChannelDCMeasurement" },
        { "D8", "直流采集", "BatteryVoltageMeasurement" },
        { "D9", "直流采集", "TransmitterMeasurement" },
        { "A3", "交流采集", "SingleVoltageMeasurement" },
        { "A6", "交流采集", "SinglePhaseACMeasurement" },
        { "A7", "交流采集", "SinglePhaseACMeasurement" },
        { "A8", "交流采集", "ThreePhaseACMeasurement" },
        { "A9", "交流采集", "ThreePhaseACMeasurement" },
        { "E5", "温湿度采集", "TwoChannelTemperatureMeasurement" },
        { "E6", "温湿度采集", "TemperatureHumidityMeasurement" },
        { "R5", "远程开关", "RelayMeasurement" },
        { "U4", "串口采集", "" },
    };
    QStringList codes;
    for (const Row& r : table) {
        const DeviceFamily* f = FamilyCatalogue::find(r.code);
        // The pointer is dereferenced below, so a missing code has to end the test here.
        ASSERT_TRUE(f) << r.code;
        EXPECT_FALSE(f->isFallback());
        EXPECT_EQ(f->category, QString::fromUtf8(r.category)) << r.code;
        EXPECT_EQ(f->recordClass, QString::fromUtf8(r.record)) << r.code;
        // Compares addresses: both lookups must return the same family object, not equal copies.
        EXPECT_EQ(&FamilyCatalogue::forModel(r.code), f);
        codes << r.code;
    }
    // Fails on a code that is missing, extra or out of order, so a new model needs a row at its
    // place in the table.
    EXPECT_EQ(FamilyCatalogue::modelCodes(), codes);

    // Exact and case-sensitive; anything else gets the fallback, which has
    // no category, quantities or limits of its own.
    for (const char* other : { "h4", "D1", "UNKNOWN", "", "D", "D44" }) {
        // "D" and "D44" rule out a match on part of a code in either direction.
        EXPECT_FALSE(FamilyCatalogue::find(other)) << other;
        const DeviceFamily& f = FamilyCatalogue::forModel(other);
        EXPECT_TRUE(f.isFallback()) << other;
        EXPECT_TRUE(f.quantities.isEmpty() && f.limitChannels.isEmpty());
        // Code 1 has the factor 1000000 in the shared code table, yet the fallback leaves it
        // unscaled.
        EXPECT_EQ(f.factor(1), 1.0);
    }
}

TEST(FamilyCatalogue, LimitChannelsOfEveryFamily)
{
    struct Channel {
        const char* name;
        qint64 fun;
        const char* unit;
    };
    // Codes listed together must have identical channels. The lists are compared by position, so
    // order counts. H4 is H5 without codes 9 and 14, and A9 is A8 followed by the neutral current
    // and three phase temperatures. D8 uses code 1 twice, which is why a code alone does not
    // identify a channel there.
    const std::pair<QStringList, QList<Channel>> table[] = {
        { { "D4", "D5", "D6" }, { { "电压", 1, "V" }, { "电流mA", 4, "mA" }, { "电流A", 5, "A" } } },
        { { "D3", "A3" }, { { "电压", 1, "V" } } },
        { { "D9" }, { { "电压", 1, "V" }, { "电流mA", 4, "mA" }, { "转换值", 21, "" } } },
        { { "D7" },
            { { "电压1", 1, "V" }, { "电流1", 5, "A" }, { "功率1", 12, "W" }, { "电压2", 1, "V" },
                { "电流2", 5, "A" }, { "功率2", 12, "W" } } },
        { { "D8" }, { { "总电压", 1, "V" }, { "单串电压", 1, "V" }, { "电流", 5, "A" } } },
        { { "A6", "A7" }, { { "电压", 2, "V" }, { "电流", 7, "A" }, { "功率", 13, "W" } } },
        { { "A8" },
            { { "A相电压", 2, "V" }, { "B相电压", 2, "V" }, { "C相电压", 2, "V" }, { "A相电流", 7, "A" },
                { "B相电流", 7, "A" }, { "C相电流", 7, "A" }, { "A相功率", 13, "W" }, { "B相功率", 13, "W" },
                { "C相功率", 13, "W" } } },
        { { "A9" },
            { { "A相电压", 2, "V" }, { "B相电压", 2, "V" }, { "C相电压", 2, "V" }, { "A相电流", 7, "A" },
                { "B相电流", 7, "A" }, { "C相电流", 7, "A" }, { "A相功率", 13, "W" }, { "B相功率", 13, "W" },
                { "C相功率", 13, "W" }, { "零线电流", 7, "A" }, { "A相温度", 14, "℃" },
                { "B相温度", 14, "℃" }, { "C相温度", 14, "℃" } } },
        { { "E6" }, { { "温度", 14, "℃" }, { "湿度", 20, "%RH" } } },
        { { "E5" }, { { "温度1", 14, "℃" }, { "温度2", 14, "℃" } } },
        { { "H5" },
            { { "直流电压", 1, "V" }, { "交流电压", 2, "V" }, { "直流电流uA", 3, "μA" },
                { "直流电流mA", 4, "mA" }, { "直流电流A", 5, "A" }, { "交流电流mA", 6, "mA" },
                { "交流电流A", 7, "A" }, { "二线电阻", 8, "Ω" }, { "四线电阻", 9, "Ω" },
                { "二极管", 10, "V" }, { "通断", 11, "Ω" }, { "直流功率", 12, "W" }, { "交流功率", 13, "W" },
                { "温度测量", 14, "℃" } } },
        { { "H4" },
            { { "直流电压", 1, "V" }, { "交流电压", 2, "V" }, { "直流电流uA", 3, "μA" },
                { "直流电流mA", 4, "mA" }, { "直流电流A", 5, "A" }, { "交流电流mA", 6, "mA" },
                { "交流电流A", 7, "A" }, { "二线电阻", 8, "Ω" }, { "二极管", 10, "V" }, { "通断", 11, "Ω" },
                { "直流功率", 12, "W" }, { "交流功率", 13, "W" } } },
        { { "G4", "R5", "U4" }, {} },
    };
    for (const auto& [codes, channels] : table)
        for (const QString& code : codes) {
            const DeviceFamily& f = FamilyCatalogue::forModel(code);
            // The loop below indexes both lists with one counter, so unequal sizes must stop the
            // test before an index runs past the end.
            ASSERT_EQ(f.limitChannels.size(), channels.size()) << code.toStdString();
            for (int i = 0; i < channels.size(); ++i) {
                const LimitChannel& c = f.limitChannels[i];
                EXPECT_EQ(c.name, QString::fromUtf8(channels[i].name)) << code.toStdString();
                EXPECT_EQ(c.exceedFun, channels[i].fun) << c.name.toStdString();
                EXPECT_EQ(c.unit, QString::fromUtf8(channels[i].unit)) << c.name.toStdString();
                // Every channel bounds a quantity of its own family.
                EXPECT_TRUE(f.quantity(c.quantity)) << c.name.toStdString();
            }
        }
}

TEST(FamilyCatalogue, FactorsOfEachFamily)
{
    // Each family scales only the codes its own channels use.
    const std::tuple<const char*, qint64, double> table[] = {
        // The full table of the DC collectors and the multimeters: 1, 2, 4,
        // 8–11 → 10^6; 3, 5–7 → 10^9; 12–14 → 10^3; else 1.
        { "D4", 1, 1e6 },
        { "D5", 2, 1e6 },
        { "D6", 3, 1e9 },
        { "D4", 4, 1e6 },
        { "D4", 5, 1e9 },
        { "D4", 6, 1e9 },
        { "D4", 7, 1e9 },
        { "D4", 8, 1e6 },
        { "D4", 11, 1e6 },
        { "D4", 12, 1e3 },
        { "D4", 14, 1e3 },
        { "D4", 21, 1 },
        { "D4", 0, 1 },
        { "H4", 3, 1e9 },
        { "H4", 9, 1e6 },
        { "H4", 14, 1e3 },
        { "H4", 20, 1 },
        { "H5", 10, 1e6 },
        { "H5", 13, 1e3 },
        // The transmitter adds its converted value.
        { "D9", 21, 1e6 },
        { "D9", 5, 1e9 },
        { "D9", 20, 1 },
        // Single voltage converts its voltage only.
        { "D3", 1, 1e6 },
        { "D3", 2, 1 },
        { "A3", 5, 1 },
        { "D7", 1, 1e6 },
        { "D7", 5, 1e9 },
        { "D7", 12, 1e3 },
        { "D7", 4, 1 },
        { "D8", 1, 1e6 },
        { "D8", 5, 1e9 },
        { "D8", 4, 1 },
        { "A6", 2, 1e6 },
        { "A7", 7, 1e9 },
        { "A6", 13, 1e3 },
        { "A6", 1, 1 },
        { "A8", 2, 1e6 },
        { "A8", 7, 1e9 },
        { "A8", 13, 1e3 },
        { "A8", 14, 1 },
        { "A9", 14, 1e3 },
        { "E6", 14, 1e3 },
        { "E6", 20, 1e3 },
        { "E5", 14, 1e3 },
        { "E5", 20, 1 },
        { "G4", 1, 1 },
        { "R5", 1, 1 },
    };
    // The exact comparison of doubles holds because these powers of ten have exact binary forms. A
    // factor can exist without a channel: H4 scales code 14 by 1000 though it has no such channel,
    // while D3 leaves code 2 at 1.
    for (const auto& [code, fun, factor] : table)
        EXPECT_EQ(FamilyCatalogue::forModel(code).factor(fun), factor) << code << " " << fun;

    // The code table over all families.
    const std::pair<qint64, double> all[] = { { 1, 1e6 }, { 2, 1e6 }, { 3, 1e9 }, { 4, 1e6 }, { 5, 1e9 },
        { 6, 1e9 }, { 7, 1e9 }, { 8, 1e6 }, { 9, 1e6 }, { 10, 1e6 }, { 11, 1e6 }, { 12, 1e3 }, { 13, 1e3 },
        { 14, 1e3 }, { 20, 1e3 }, { 21, 1e6 }, { 0, 1 }, { 15, 1 }, { -1, 1 } };
    // This lookup is wider than a single family's: code 20 gives 1000 here, but 1 on H4 and D9.
    for (const auto& [fun, factor] : all)
        EXPECT_EQ(FamilyCatalogue::exceedFactor(fun), factor) << fun;
}

TEST(FamilyCatalogue, LimitConversionTruncatesAndDivides)
{
    // H4 carries the full multimeter table, so one family covers all three scales. Code 20 is not
    // in that table, so 77 stays 77, just as it does for code 0.
    const DeviceFamily& h4 = FamilyCatalogue::forModel("H4");
    const std::tuple<qint64, qint64, double> toDisplay[] = {
        { 12500000, 1, 12.5 },
        { 1500000, 2, 1.5 },
        { 2000000, 4, 2.0 },
        { 3000000, 11, 3.0 },
        { 1500000000, 3, 1.5 },
        { 1500000000, 7, 1.5 },
        { 25340, 14, 25.34 },
        { 1000, 12, 1.0 },
        { 77, 0, 77.0 },
        { 77, 20, 77.0 },
        { -5000000, 1, -5.0 },
    };
    // Raw is divided by the family's factor: 25340 at code 14 is 25340 / 1000 = 25.34. The sign is
    // kept.
    for (const auto& [raw, code, shown] : toDisplay)
        EXPECT_DOUBLE_EQ(h4.rawLimitToDisplay(raw, code), shown) << code;
    // On the single-voltage page only the voltage code is scaled.
    EXPECT_DOUBLE_EQ(FamilyCatalogue::forModel("D3").rawLimitToDisplay(5000000, 2), 5000000.0);

    // The display value is multiplied by the factor and cut towards zero: 1.9999999 at code 12 is
    // 1999.9999 and becomes 1999, and -1.9999999 at code 1 becomes -1999999. NaN has to be caught
    // before the cast, since converting it to an integer is undefined in C++; the expected result
    // is 0.
    const std::tuple<const char*, double, qint64, qint64> toRaw[] = {
        { "D4", 12.5, 1, 12500000 },
        { "E6", -10.25, 14, -10250 },
        { "D4", 0.0000009, 1, 0 }, // truncated, never rounded
        { "H5", 250, 3, 250000000000 },
        { "H5", 1.9999999, 12, 1999 },
        { "H5", -1.9999999, 1, -1999999 },
        { "D4", std::numeric_limits<double>::quiet_NaN(), 1, 0 },
    };
    for (const auto& [code, shown, fun, raw] : toRaw)
        EXPECT_EQ(FamilyCatalogue::forModel(code).displayLimitToRaw(shown, fun), raw) << code << " " << shown;
    // Far beyond the service's integer the value saturates, keeping its sign.
    EXPECT_GT(FamilyCatalogue::forModel("D4").displayLimitToRaw(1e300, 1), 0);
    // Only the sign is checked, not the exact bound. An unchecked cast of so large a double would
    // be undefined and could flip the sign.
    EXPECT_LT(FamilyCatalogue::forModel("D4").displayLimitToRaw(-1e300, 1), 0);
}

TEST(FamilyCatalogue, ChannelNamesNormalise)
{
    // A stored name may be the Chinese name, the key, or a key with an underscore before the
    // number; all lead to one key. The underscore is not simply stripped: voltage_1 becomes
    // voltage1 on D7, but current_a stays as it is on D4. D7 has only two channels of each kind,
    // so 电压3 matches nothing.
    const std::tuple<const char*, const char*, const char*> table[] = {
        { "D7", "电压1", "voltage1" },
        { "D7", "voltage_1", "voltage1" },
        { "D7", "voltage1", "voltage1" },
        { "D7", "current_2", "current2" },
        { "D7", "功率2", "power2" },
        { "D8", "总电压", "total_voltage" },
        { "D8", "单串电压", "single_cell_voltage" },
        { "D8", "电流", "current" },
        { "D4", "电压", "voltage" },
        { "D4", "电流mA", "current_ma" },
        { "D4", "current_a", "current_a" },
        { "D9", "转换值", "converted_value" },
        { "A6", "电流", "current" },
        { "A6", "power", "power" },
        { "D4", "温度", "温度" }, // nothing matches: unchanged
        { "D7", "电压3", "电压3" },
    };
    for (const auto& [code, stored, key] : table)
        EXPECT_EQ(FamilyCatalogue::forModel(code).normalizeChannelName(QString::fromUtf8(stored)),
            QString::fromUtf8(key))
            << code << " " << stored;

    // A key's text counts only while its language is selected.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    // English is selected at this point, so the translated label is recognised and turned back
    // into its key.
    EXPECT_EQ(FamilyCatalogue::forModel("D7").normalizeChannelName("Voltage 1"), "voltage1");
    EXPECT_EQ(FamilyCatalogue::forModel("D8").normalizeChannelName("Total Voltage"), "total_voltage");
    // The same label is now foreign text and comes back unchanged, so a name stored under one
    // language may not match under another.
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(FamilyCatalogue::forModel("D7").normalizeChannelName("Voltage 1"), "Voltage 1");
    // The locale is shared by the whole process, so the choice made above must not reach later
    // tests. The checks since it was set are EXPECTs, which do not leave the function, so a
    // failure among them cannot skip this line.
    AppTranslations::setLocale(std::nullopt);

    // Single voltage pairs the exact stored name only; the DC collectors
    // recognise the key as well.
    const auto* d3
        = FamilyCatalogue::forModel("D3").pair(limit("voltage", 1, 1, {}), ChannelMatch::ExactName);
    // "voltage" is the key, while D3's channel is named 电压, so the exact comparison finds no
    // partner.
    EXPECT_FALSE(d3);
    const DeviceFamily& d4 = FamilyCatalogue::forModel("D4");
    // Uses the match mode the family itself holds for exceeded limits, so this follows what D4 is
    // configured to do. The result is dereferenced next, hence the ASSERT.
    ASSERT_TRUE(d4.pair(limit("voltage", 1, 1, {}), d4.exceeded.match));
    EXPECT_EQ(d4.pair(limit("voltage", 1, 1, {}), d4.exceeded.match)->name, "电压");
    // By exceed function the first channel of a shared code answers.
    EXPECT_EQ(FamilyCatalogue::forModel("D8").channelByFunction(1)->name, "总电压");
    // H4 has a factor for code 14 but no channel, so the lookup by function gives a null pointer
    // that callers must check.
    EXPECT_EQ(FamilyCatalogue::forModel("H4").channelByFunction(14), nullptr);
}

TEST(FamilyCatalogue, QuantitiesScaleTheirRecordFields)
{
    // Raw voltage, mA and A in that order. Their scales differ: 12345678 / 1000000 = 12.345678 V,
    // 2500000 / 1000000 = 2.5 mA and 1500000000 / 1000000000 = 1.5 A.
    const auto dc
        = record<DCVoltageCurrentMeasurement>(DCVoltageCurrentFields { 12345678, 2500000, 1500000000 });
    const DeviceFamily& d4 = FamilyCatalogue::forModel("D4");
    // display gives an optional, dereferenced here because the record is of D4's own kind.
    EXPECT_DOUBLE_EQ(*d4.quantity("voltage")->display(*dc), 12.345678);
    EXPECT_DOUBLE_EQ(*d4.quantity("current_ma")->display(*dc), 2.5);
    EXPECT_DOUBLE_EQ(*d4.quantity("current_a")->display(*dc), 1.5);
    // format takes the display value, not the raw one, and returns the number and its unit as two
    // strings.
    EXPECT_EQ(d4.quantity("voltage")->format(12.345678), (QStringList { "12.35", "V" }));
    // A quantity of another family's record reads nothing.
    EXPECT_FALSE(FamilyCatalogue::forModel("D3").quantity("voltage")->display(*dc));

    // Only two fields are set; the others stay as the struct leaves them. These readings are in
    // tenths, 2205 for 220.5 and 315 for 31.5, unlike the factor of 1000 that temperature limits
    // use.
    ThreePhaseACFields a9;
    a9.acav = 2205;
    a9.acwdb = 315;
    const auto three = record<ThreePhaseACMeasurement>(a9);
    const DeviceFamily& f = FamilyCatalogue::forModel("A9");
    EXPECT_DOUBLE_EQ(*f.quantity("phase_a_voltage")->display(*three), 220.5);
    EXPECT_DOUBLE_EQ(*f.quantity("phase_b_temperature")->display(*three), 31.5);
    EXPECT_FALSE(f.quantity("phase_a_temperature")->display(*three)); // not sent
    // A8 uses the same record class as A9 but has no such quantity, so here the lookup itself
    // fails. On A9 the quantity exists and only its value is absent.
    EXPECT_FALSE(FamilyCatalogue::forModel("A8").quantity("phase_a_temperature"));

    const auto e6 = record<TemperatureHumidityMeasurement>(TemperatureHumidityFields { 21500, 101000 });
    const FamilyQuantity* humidity = FamilyCatalogue::forModel("E6").quantity("humidity");
    // 101000 / 1000 = 101.0: display hands out an impossible humidity unchanged. Range checking is
    // a separate step through isValid, whose upper end of 100 is included.
    EXPECT_DOUBLE_EQ(*humidity->display(*e6), 101.0);
    EXPECT_FALSE(humidity->isValid(101.0));
    EXPECT_TRUE(humidity->isValid(100.0));
}

TEST(FamilyCatalogue, ExceededIsStrictAndHonoursTheSwitches)
{
    // The voltage is exactly 5000000, so limits one unit either side show where the comparison
    // turns. Both currents are 0, which is below the lower limit of 1 on 电流mA.
    const auto dc = record<DCVoltageCurrentMeasurement>(DCVoltageCurrentFields { 5000000, 0, 0 });
    const struct {
        ExceedLimitChannel channel;
        QStringList expected;
    } table[] = {
        { limit("电压", 1, 5000000, {}), {} }, // equal is not above
        { limit("电压", 1, 4999999, {}), { "电压↑" } }, { limit("电压", 1, {}, 5000000), {} },
        { limit("电压", 1, {}, 5000001), { "电压↓" } }, { limit("电流mA", 4, {}, 1), { "电流mA↓" } },
        { limit("电压", 1, std::nullopt, std::nullopt), {} }, // switched off
        { limit("温度", 14, 0, {}), {} }, // not a channel of the family
    };
    // Each row is evaluated alone, so a hit can only come from the channel named in the failure
    // text.
    for (const auto& row : table)
        EXPECT_EQ(broken("D4", *dc, limits({ row.channel })), row.expected)
            << row.channel.channelName.toStdString();

    // Limits divided into display units; the limit value is the broken one.
    const auto hits = FamilyCatalogue::forModel("D4").evaluate(*dc, limits({ limit("电压", 1, 4000000, 1) }));
    // Both bounds are on, but 5000000 is only above the upper one, so a single hit is expected.
    // Its limit is 4000000 / 1000000 = 4.0.
    ASSERT_EQ(hits.size(), 1);
    EXPECT_DOUBLE_EQ(hits[0].verdict.limitValue, 4.0);
    // A reading of another family is never exceeded.
    const auto relay = record<RelayMeasurement>(RelayFields { 3 });
    // If an unreadable value counted as 0, the lower limit of 1 would break; the empty list shows
    // that it is skipped instead.
    EXPECT_TRUE(broken("D4", *relay, limits({ limit("电压", 1, {}, 1) })).isEmpty());
}

TEST(FamilyCatalogue, WhichChannelsCount)
{
    // The multimeters: only the first channel of the reading's gear.
    const auto h4 = record<MultimeterNoLcdMeasurement>(MultimeterNoLcdFields { 0, 1, 0, 5000, 0 });
    // The reading's gear selects function code 1. The 交流电压 limit has code 2 and is passed over,
    // and of the two limits with code 1 only the earlier one is tested, though both would break.
    // The match goes by code, as the names "first" and "second" are not channel names.
    EXPECT_EQ(
        broken("H4", *h4,
            limits({ limit("交流电压", 2, 1, {}), limit("first", 1, 1, {}), limit("second", 1, 1, {}) })),
        QStringList { "first↑" });
    // With no limit for the gear in use, the check does not fall back to another channel.
    EXPECT_TRUE(broken("H4", *h4, limits({ limit("交流电压", 2, 1, {}) })).isEmpty());

    // The transmitter: input 2 is a voltage without a converted value; input
    // 1 a current (µA against nA limits) with one; input 3 a current only.
    const ExceedLimitV2 d9 = limits({ limit("转换值", 21, 1, {}), limit("电压", 1, 1, {}),
        limit("电流mA", 4, 1, {}), limit("电流mA", 4, {}, 1) });
    // Only the input selector changes between the three cases; the measured numbers stay the same,
    // so any difference in the hits comes from which channels that input enables.
    const auto onInput = [](qint64 input) {
        return record<TransmitterMeasurement>(TransmitterFields { input, 2, 5, 0, 0, "" });
    };
    EXPECT_EQ(broken("D9", *onInput(2), d9), QStringList { "电压↑" });
    // The current comes before the converted value, as in D9's channel table, although the limit
    // list names the converted value first. The second 电流mA limit is a lower bound and is not
    // broken.
    EXPECT_EQ(broken("D9", *onInput(1), d9), (QStringList { "电流mA↑", "转换值↑" }));
    EXPECT_EQ(broken("D9", *onInput(3), d9), QStringList { "电流mA↑" });

    // The battery pack tests each counted cell, in cell order.
    BatteryVoltageFields pack;
    // The record has 32 cell slots but only the first 4 count.
    pack.cellCount = 4;
    pack.cellVoltageRaw = QList<qint64>(32, 3300);
    // Three slots exceed the limit of 3600000, which is 3.6 V. Indexes 1 and 3 are reported as
    // cells 2 and 4; index 5 lies beyond the count of 4 and must not appear.
    pack.cellVoltageRaw[1] = pack.cellVoltageRaw[3] = pack.cellVoltageRaw[5] = 3700;
    const auto d8 = record<BatteryVoltageMeasurement>(pack);
    EXPECT_EQ(broken("D8", *d8, limits({ limit("单串电压", 1, 3600000, {}) })),
        (QStringList { "单串电压↑#2", "单串电压↑#4" }));

    // The A9 skips a phase temperature the meter did not send.
    ThreePhaseACFields ac;
    // Sets phase B only. Both phases get the same very low limit below, so only the missing phase
    // A reading explains why it is not reported.
    ac.acwdb = 500;
    const auto a9 = record<ThreePhaseACMeasurement>(ac);
    EXPECT_EQ(broken("A9", *a9, limits({ limit("A相温度", 14, 1, {}), limit("B相温度", 14, 1, {}) })),
        QStringList { "B相温度↑" });
    // The A8 has no temperature channels at all.
    EXPECT_TRUE(broken("A8", *a9, limits({ limit("B相温度", 14, 1, {}) })).isEmpty());
}

} // namespace family_catalogue_test
