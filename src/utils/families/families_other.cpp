/*
 * Builds the descriptors of the multimeters, the signal source, the temperature and humidity
 * collectors, the relay and the serial collector, plus a bare fallback. The multimeters are driven
 * by two tables with one row per gear: one becomes the limit channels, the other the measuring
 * functions of the stored history, and a flag drops the rows that the no-display model lacks. The
 * remaining families are written out as fixed data. The list functions at the end group them and
 * build new descriptors on each call.
 */
#include "models/dc_measurements.h"
#include "models/multimeter_measurement.h"
#include "models/relay_measurement.h"
#include "models/temperature_measurements.h"
#include "utils/families/family_parts.h"

namespace
{

// The texts are UTF-8 literals and are turned into QString only when a descriptor is built, so the
// table itself stays constant data.
struct GearRow {
    qint64 code;
    const char* name; // the limit pages' channel name, not the live gear name
    // Fills two places of the limit channel, its second and its fifth entry, so a change here
    // moves both.
    const char* labelKey;
    const char* unit;
};

// Every measuring function of the colour-screen multimeter; the no-display
// one lacks four-wire resistance (9) and temperature (14).
const GearRow kGears[] = {
    { 1, "直流电压", "dc_voltage", "V" },
    { 2, "交流电压", "ac_voltage", "V" },
    { 3, "直流电流uA", "dc_current_ua", "μA" },
    { 4, "直流电流mA", "dc_current_ma", "mA" },
    { 5, "直流电流A", "dc_current_a", "A" },
    { 6, "交流电流mA", "ac_current_ma", "mA" },
    { 7, "交流电流A", "ac_current_a", "A" },
    { 8, "二线电阻", "two_wire_resistance", "Ω" },
    { 9, "四线电阻", "four_wire_resistance", "Ω" },
    { 10, "二极管", "diode", "V" },
    { 11, "通断", "continuity", "Ω" },
    { 12, "直流功率", "dc_power", "W" },
    { 13, "交流功率", "ac_power", "W" },
    { 14, "温度测量", "temperature", "℃" },
};

// Kept apart from GearRow because the two tables word some names differently: code 8 is "两线电阻"
// here and "二线电阻" there.
struct FunctionRow {
    qint64 code;
    const char* label; // the history's name, not the limit pages' channel name
    const char* unitLabel;
    // Resistance is used only by the codes 8 and 9, whose unit varies between Ω, kΩ and MΩ; they
    // therefore have the divisor 1 and an empty suffix.
    MeasuringFunction::Text text;
    // Raw counts per display unit: with 1e3 for the µA range, a count of 2500 is 2.5 uA.
    double divisor;
    const char* suffix;
    bool overRange;
    // False for the codes 3, 9 and 14.
    bool noLcd; // the no-display meter offers it too
};

using Text = MeasuringFunction::Text;

// The measuring functions of the stored history. The no-display meter lacks
// the µA range (3), four-wire resistance (9) and temperature (14), and its
// four-wire resistance is no over-range function.
const FunctionRow kFunctions[] = {
    { 1, "直流电压", "V", Text::Scaled, 1e6, "V", false, true },
    { 2, "交流电压", "V", Text::Scaled, 1e6, "V", false, true },
    { 3, "直流电流uA", "uA", Text::Scaled, 1e3, "uA", false, false },
    { 4, "直流电流mA", "mA", Text::Scaled, 1e6, "mA", false, true },
    { 5, "直流电流A", "A", Text::Scaled, 1e9, "A", false, true },
    { 6, "交流电流mA", "mA", Text::Scaled, 1e6, "mA", false, true },
    { 7, "交流电流A", "A", Text::Scaled, 1e9, "A", false, true },
    { 8, "两线电阻", "Ω/kΩ/MΩ", Text::Resistance, 1, "", true, true },
    { 9, "四线电阻", "Ω/kΩ/MΩ", Text::Resistance, 1, "", true, false },
    { 10, "二极管", "V", Text::Scaled, 1e6, "V", false, true },
    { 11, "通断档", "Ω", Text::Scaled, 1e3, "Ω", true, true },
    { 12, "直流功率", "W", Text::Scaled, 1e6, "W", false, true },
    { 13, "交流功率", "W", Text::Scaled, 1e6, "W", false, true },
    { 14, "温度测量", "℃", Text::Scaled, 1e3, "℃", false, false },
};

// Keeps the table's order and leaves rows out without renumbering: the no-display meter gets 11 of
// the 14 functions, and each keeps its code.
QList<MeasuringFunction> measuringFunctions(bool colourScreen)
{
    QList<MeasuringFunction> out;
    for (const FunctionRow& r : kFunctions)
        if (colourScreen || r.noLcd)
            out.append({ r.code, QString::fromUtf8(r.label), QString::fromUtf8(r.unitLabel), r.text,
                r.divisor, QString::fromUtf8(r.suffix), r.overRange });
    return out;
}

// Both meters use the same record class. They differ in id and model code, in the gears they offer
// and in the signal-source quantities that only the H5 has.
DeviceFamily multimeter(bool colourScreen)
{
    using R = MultimeterNoLcdMeasurement;
    DeviceFamily f;
    f.id = colourScreen ? QStringLiteral("multimeter_colour_screen") : QStringLiteral("multimeter_no_lcd");
    f.modelCodes = { colourScreen ? "H5" : "H4" };
    f.category = QStringLiteral("万用表");
    f.recordClass = QStringLiteral("MultimeterNoLcdMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // The signed reading in the gear's base unit, which is also the unit of
    // its limits; its display scale is the gear's factor.
    f.quantities = {
        { .key = "measured_value",
            .field = "rawValue",
            .scale = 1,
            .unit = "",
            .read = FamilyParts::reader<R>([](const R& r) { return r.numericValueForLimit(); }) },
    };
    // In its signal-source mode the H5 reports as a DC signal source.
    if (colourScreen) {
        using S = DCSignalSourceMeasurement;
        // Appended, so measured_value stays first. These readers are built on the signal source's
        // record class and not on R, because in this mode the values arrive in another type of
        // record.
        f.quantities += {
            { .key = "signal_voltage",
                .field = "voltageRaw",
                .scale = 10,
                .unit = "V",
                .read = FamilyParts::reader<S>([](const S& r) { return r.voltageRaw; }) },
            { .key = "signal_current_ma",
                .field = "currentMaRaw",
                .scale = 10,
                .unit = "mA",
                .read = FamilyParts::reader<S>([](const S& r) { return r.currentMaRaw; }) },
        };
    }
    // All gears bound the same quantity, "measured_value"; what sets the channels apart is the
    // code. The µA gear (3) is kept for both meters, so the no-display one has 12 limit channels
    // against its 11 measuring functions.
    for (const GearRow& g : kGears) {
        if (!colourScreen && (g.code == 9 || g.code == 14))
            continue;
        f.limitChannels.append({ QString::fromUtf8(g.name), g.labelKey, g.code, QString::fromUtf8(g.unit),
            g.labelKey, "measured_value", R::gearDisplayName(g.code), {} });
    }
    // The whole range for both meters, including the codes 9 and 14 for which the no-display meter
    // has no channel.
    f.scaledCodes = FamilyParts::codeRange(1, 14);
    f.measuringFunctions = measuringFunctions(colourScreen);
    f.limitPageMatch = ChannelMatch::ExceedFunction;
    f.channelLabel = ChannelLabel::LabelKey;
    // The match goes by code because the channels all share one quantity. Raw comparison works
    // since the reading and its limits are in the same base unit.
    f.exceeded = { .match = ChannelMatch::ExceedFunction,
        .pick = ChannelPick::First,
        .compareRaw = true,
        .keepStoredName = true };
    // Tells which gear a reading was taken in, using the same numbering as the channel codes. A
    // record of another class, such as a signal-source reading of the H5, has no active gear.
    f.activeFunction = [](const MeasurementModel& m) -> std::optional<qint64> {
        if (const auto* r = dynamic_cast<const R*>(&m))
            return r->gear;
        return std::nullopt;
    };
    return f;
}

// Only read, never bounded: no limit channels or matching rules are set. Both fields count tenths,
// so 105 is 10.5 V or 10.5 mA. The H5 reads the same two fields under keys with the prefix
// "signal_".
DeviceFamily signalSource()
{
    using R = DCSignalSourceMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("signal_source");
    f.modelCodes = { "G4" };
    f.category = QStringLiteral("信号源");
    f.recordClass = QStringLiteral("DCSignalSourceMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    f.quantities = {
        { .key = "voltage",
            .field = "voltageRaw",
            .scale = 10,
            .unit = "V",
            .read = FamilyParts::reader<R>([](const R& r) { return r.voltageRaw; }) },
        { .key = "current_ma",
            .field = "currentMaRaw",
            .scale = 10,
            .unit = "mA",
            .read = FamilyParts::reader<R>([](const R& r) { return r.currentMaRaw; }) },
    };
    return f;
}

// Both fields count thousandths: 25300 is 25.3 ℃ and 55000 is 55 %. The valid range of the
// humidity, 0 to 100, is thus given in the display unit and not in raw counts.
DeviceFamily temperatureHumidity()
{
    using R = TemperatureHumidityMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("temperature_humidity");
    f.modelCodes = { "E6" };
    f.category = QStringLiteral("温湿度采集");
    f.recordClass = QStringLiteral("TemperatureHumidityMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    f.quantities = {
        { .key = "temperature",
            .field = "tempValue",
            .scale = 1000,
            .unit = "℃",
            .validMin = -2000,
            .validMax = 2000,
            .read = FamilyParts::reader<R>([](const R& r) { return r.tempValue; }) },
        { .key = "humidity",
            .field = "humidityValue",
            .scale = 1000,
            .unit = "%",
            .validMin = 0,
            .validMax = 100,
            .read = FamilyParts::reader<R>([](const R& r) { return r.humidityValue; }) },
    };
    f.limitChannels = {
        { "温度", "temperature", 14, "℃", "temperature", "temperature", "温度", {} },
        { "湿度", "humidity", 20, "%RH", "humidity", "humidity", "湿度", {} },
    };
    // One code per channel: 14 for the temperature and 20 for the humidity, which lies outside the
    // gears' range of 1 to 14.
    f.scaledCodes = { 14, 20 };
    f.limitPageMatch = ChannelMatch::ExactName;
    f.channelLabel = ChannelLabel::LabelKey;
    f.exceeded = { .match = ChannelMatch::ExactName, .pick = ChannelPick::Every, .compareRaw = true };
    f.cardShowsQuantities = true;
    return f;
}

// Two temperatures of the same kind, read like the temperature of the E6 in thousandths of a
// degree and with the same valid range.
DeviceFamily twoChannelTemperature()
{
    using R = TwoChannelTemperatureMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("temperature_two_channel");
    f.modelCodes = { "E5" };
    f.category = QStringLiteral("温湿度采集");
    f.recordClass = QStringLiteral("TwoChannelTemperatureMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    f.quantities = {
        { .key = "temperature_1",
            .field = "temp1",
            .scale = 1000,
            .unit = "℃",
            .validMin = -2000,
            .validMax = 2000,
            .read = FamilyParts::reader<R>([](const R& r) { return r.temp1; }) },
        { .key = "temperature_2",
            .field = "temp2",
            .scale = 1000,
            .unit = "℃",
            .validMin = -2000,
            .validMax = 2000,
            .read = FamilyParts::reader<R>([](const R& r) { return r.temp2; }) },
    };
    f.limitChannels = {
        { "温度1", "temperature_1", 14, "℃", "temperature_1", "temperature_1", "温度1", {} },
        { "温度2", "temperature_2", 14, "℃", "temperature_2", "temperature_2", "温度2", {} },
    };
    f.scaledCodes = { 14 };
    // Both channels have the code 14, so only the name tells them apart; renaming a channel would
    // cut it off from limits stored under the old name.
    f.limitPageMatch = ChannelMatch::ExactName;
    f.channelLabel = ChannelLabel::LabelKey;
    f.exceeded = { .match = ChannelMatch::ExactName, .pick = ChannelPick::Every, .compareRaw = true };
    f.cardShowsQuantities = true;
    return f;
}

// The status is passed on as a whole number of bits, not as one quantity per relay: 0 is both off,
// 2 is relay 2 alone and 3 is both on. Hence no scaling and no decimals, and no limit channels
// either.
DeviceFamily relay()
{
    using R = RelayMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("relay");
    f.modelCodes = { "R5" };
    f.category = QStringLiteral("远程开关");
    f.recordClass = QStringLiteral("RelayMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // Bit 0: relay 1 on; bit 1: relay 2 on.
    f.quantities = {
        { .key = "relay_status",
            .field = "relayStatus",
            .scale = 1,
            .unit = "",
            .decimals = 0,
            .read = FamilyParts::reader<R>([](const R& r) { return r.relayStatus; }) },
    };
    return f;
}

// The serial collector has no measurement record of its own.
DeviceFamily serial()
{
    // Only identity and category are set. Record class, acceptsRecord and quantities keep their
    // defaults, so code that walks the families has to cope with an entry that reads nothing.
    DeviceFamily f;
    f.id = QStringLiteral("serial");
    f.modelCodes = { "U4" };
    f.category = QStringLiteral("串口采集");
    return f;
}

} // namespace

namespace FamilyParts
{

// The no-display H4 comes first, then the colour-screen H5.
QList<DeviceFamily> multimeterFamilies()
{
    return { multimeter(false), multimeter(true) };
}

QList<DeviceFamily> signalSourceFamilies()
{
    return { signalSource() };
}

QList<DeviceFamily> temperatureFamilies()
{
    return { twoChannelTemperature(), temperatureHumidity() };
}

QList<DeviceFamily> switchAndSerialFamilies()
{
    return { relay(), serial() };
}

// Has an id but no model code, category or quantities, and none of the lists above contains it, so
// a caller has to ask for it explicitly.
DeviceFamily fallbackFamily()
{
    DeviceFamily f;
    f.id = QStringLiteral("unknown");
    return f;
}

}
