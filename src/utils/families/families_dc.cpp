/*
 * Builds the descriptors of the DC meters, from the single-voltage D3 to the D9 transmitter, and
 * supplies two helpers that other families use as well: singleVoltage and codeRange. A builder
 * binds readers to one record class, lists the channels that can be limited and sets how stored
 * limits are matched to them. A reader may return an empty optional, which is how a missing sensor
 * or an input that is not in use yields no value instead of a false number. The builders keep no
 * state between calls.
 */
#include "models/dc_measurements.h"
#include "utils/families/family_parts.h"

namespace
{

const QString kDc = QStringLiteral("直流采集");

// Each of the three quantities has a field of its own in the record. Both currents count nA and
// differ only in the display unit: 20000000 is 20 mA through the scale 10^6 and 0.02 A through
// 10^9.
DeviceFamily dcVoltageCurrent()
{
    using R = DCVoltageCurrentMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("dc");
    f.modelCodes = { "D4", "D5", "D6" };
    f.category = kDc;
    f.recordClass = QStringLiteral("DCVoltageCurrentMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    f.quantities = {
        { .key = "voltage",
            .field = "dcvValue",
            .scale = 1e6,
            .unit = "V",
            .rule = DecimalRule::DcValue,
            .read = FamilyParts::reader<R>([](const R& r) { return r.dcvValue; }) },
        { .key = "current_ma",
            .field = "dcmaValue",
            .scale = 1e6,
            .unit = "mA",
            .rule = DecimalRule::DcValue,
            .read = FamilyParts::reader<R>([](const R& r) { return r.dcmaValue; }) },
        { .key = "current_a",
            .field = "dcaValue",
            .scale = 1e9,
            .unit = "A",
            .rule = DecimalRule::DcValue,
            .read = FamilyParts::reader<R>([](const R& r) { return r.dcaValue; }) },
    };
    // The codes 1, 4 and 5 are distinct, so the limit page can find a channel by its code; a
    // second row with one of these codes would make that match ambiguous.
    f.limitChannels = {
        { "电压", "voltage", 1, "V", "voltage", "voltage", "电压", {} },
        { "电流mA", "current_ma", 4, "mA", "current_ma", "current_ma", "电流mA", {} },
        { "电流A", "current_a", 5, "A", "current_a", "current_a", "电流A", {} },
    };
    // Wider than the rows above need: all the gear codes are included, not just 1, 4 and 5.
    f.scaledCodes = FamilyParts::codeRange(1, 14);
    f.limitPageMatch = ChannelMatch::ExceedFunction;
    f.channelLabel = ChannelLabel::StoredName;
    f.limitRule = DecimalRule::DcValue;
    f.exceeded = { .match = ChannelMatch::NormalisedName, .pick = ChannelPick::Every, .compareRaw = true };
    return f;
}

// Two identical circuits in one record. Voltage, current and power of each circuit can be limited;
// the energy counters are only read.
DeviceFamily multiChannelDc()
{
    using R = MultiChannelDCMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("multi_channel_dc");
    f.modelCodes = { "D7" };
    f.category = kDc;
    f.recordClass = QStringLiteral("MultiChannelDCMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // The limits are stored in µV, nA and mW (factors 10^6, 10^9, 10^3 of
    // the display unit): rawToLimit takes a raw reading there.
    const auto q = [](const char* key, const char* field, double scale, const char* unit, double rawToLimit,
                       auto get) {
        return FamilyQuantity { .key = key,
            .field = field,
            .scale = scale,
            .unit = unit,
            .rule = DecimalRule::MultiChannelDc,
            .rawToLimit = rawToLimit,
            .read = FamilyParts::reader<R>(get) };
    };
    // Energies have no limit channel, so rawToLimit is left at its default, and they show three
    // fixed decimals instead of following the meter's own rule.
    const auto energy = [](const char* key, const char* field, auto get) {
        return FamilyQuantity { .key = key,
            .field = field,
            .scale = 1000,
            .unit = "kWh",
            .rule = DecimalRule::Fixed,
            .decimals = 3,
            .read = FamilyParts::reader<R>(get) };
    };
    f.quantities = {
        q("voltage_1", "dcv1Value", 1000, "V", 1e3, [](const R& r) { return r.dcv1Value; }),
        q("current_1", "dci1Value", 1000, "A", 1e6, [](const R& r) { return r.dci1Value; }),
        q("power_1", "dcp1Value", 100, "W", 10, [](const R& r) { return r.dcp1Value; }),
        energy("forward_energy_1", "dce1ForwardValue", [](const R& r) { return r.dce1ForwardValue; }),
        energy("reverse_energy_1", "dce1ReverseValue", [](const R& r) { return r.dce1ReverseValue; }),
        q("voltage_2", "dcv2Value", 1000, "V", 1e3, [](const R& r) { return r.dcv2Value; }),
        q("current_2", "dci2Value", 1000, "A", 1e6, [](const R& r) { return r.dci2Value; }),
        q("power_2", "dcp2Value", 100, "W", 10, [](const R& r) { return r.dcp2Value; }),
        energy("forward_energy_2", "dce2ForwardValue", [](const R& r) { return r.dce2ForwardValue; }),
        energy("reverse_energy_2", "dce2ReverseValue", [](const R& r) { return r.dce2ReverseValue; }),
    };
    // The names the limit pages wrote over time: the Chinese name, the key
    // with and without its underscore, and either key's text in the current
    // language.
    f.limitChannels = {
        { "电压1", "voltage1", 1, "V", "voltage_1", "voltage_1", "第一路电压", { "voltage_1" } },
        { "电流1", "current1", 5, "A", "current_1", "current_1", "第一路电流", { "current_1" } },
        { "功率1", "power1", 12, "W", "power_1", "power_1", "第一路功率", { "power_1" } },
        { "电压2", "voltage2", 1, "V", "voltage_2", "voltage_2", "第二路电压", { "voltage_2" } },
        { "电流2", "current2", 5, "A", "current_2", "current_2", "第二路电流", { "current_2" } },
        { "功率2", "power2", 12, "W", "power_2", "power_2", "第二路功率", { "power_2" } },
    };
    f.scaledCodes = { 1, 5, 12 };
    // Both circuits use the codes 1, 5 and 12, so only the name tells circuit 1 from circuit 2.
    // Several spellings are in use, hence the normalised comparison and not the exact one.
    f.limitPageMatch = ChannelMatch::NormalisedName;
    f.channelLabel = ChannelLabel::TranslatedStoredName;
    f.limitRule = DecimalRule::MultiChannelDc;
    f.exceeded = { .match = ChannelMatch::NormalisedName, .pick = ChannelPick::Every, .compareRaw = false };
    return f;
}

// Besides single values this family has a list quantity, the cell voltages, which is filled
// through readEach instead of read.
DeviceFamily batteryPack()
{
    using R = BatteryVoltageMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("battery_pack");
    f.modelCodes = { "D8" };
    f.category = kDc;
    f.recordClass = QStringLiteral("BatteryVoltageMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // A temperature sensor that is missing reads kNoSensor: no value.
    const auto temperature = [](qint64 raw) -> std::optional<qint64> {
        if (raw == BatteryVoltageFields::kNoSensor)
            return std::nullopt;
        return raw;
    };
    FamilyQuantity cells {
        .key = "cell_voltage", .field = "cellVoltageRaw", .scale = 1000, .unit = "V", .decimals = 3
    };
    // Only the cells the pack reports count.
    cells.readEach = [](const MeasurementModel& m) {
        QList<double> out;
        if (const auto* r = dynamic_cast<const R*>(&m)) {
            // Bounds the loop by both numbers: with 24 cells reported but 20 stored, only 20 are
            // read, and with 16 reported the last 4 are left out. A count of zero or less gives an
            // empty list. The explicit qint64 is there because std::min needs both arguments in
            // one type.
            const qint64 n = std::min<qint64>(r->cellCount, r->cellVoltageRaw.size());
            for (qint64 i = 0; i < n; ++i)
                out.append(double(r->cellVoltageRaw[i]));
        }
        return out;
    };
    // The list takes a copy of cells, so its readEach has to be set before this point. The
    // temperature lambda is captured by value because the readers outlive this function; a
    // reference would dangle.
    f.quantities = {
        { .key = "total_voltage",
            .field = "totalVoltageRaw",
            .scale = 100,
            .unit = "V",
            .read = FamilyParts::reader<R>([](const R& r) { return r.totalVoltageRaw; }) },
        { .key = "current",
            .field = "currentRaw",
            .scale = 100,
            .unit = "A",
            .read = FamilyParts::reader<R>([](const R& r) { return r.currentRaw; }) },
        { .key = "temperature_1",
            .field = "temp1Raw",
            .scale = 10,
            .unit = "°C",
            .validMin = -100,
            .validMax = 500,
            .read = FamilyParts::reader<R>([temperature](const R& r) { return temperature(r.temp1Raw); }) },
        { .key = "temperature_2",
            .field = "temp2Raw",
            .scale = 10,
            .unit = "°C",
            .validMin = -100,
            .validMax = 500,
            .read = FamilyParts::reader<R>([temperature](const R& r) { return temperature(r.temp2Raw); }) },
        cells,
    };
    // The channel key and the quantity key differ for the single cell: the limit
    // "single_cell_voltage" is held against the quantity "cell_voltage". The last list of each row
    // adds the name in traditional characters.
    f.limitChannels = {
        { "总电压", "total_voltage", 1, "V", "total_voltage", "total_voltage", "总电压", {},
            CardHint::Anchored, { "總電壓" } },
        { "单串电压", "single_cell_voltage", 1, "V", "single_cell_voltage", "cell_voltage", "单串电压", {},
            CardHint::CellList, { "單串電壓" } },
        { "电流", "current", 5, "A", "current", "current", "电流", {}, CardHint::Anchored, { "電流" } },
    };
    // Kept apart from the limit page's list below, which covers more codes; merging the two would
    // change one of the uses.
    f.scaledCodes = { 1, 5 };
    // The limit page converts with the gears' whole table: a current stored
    // with code 12 is in mA.
    f.limitPageScaledCodes = FamilyParts::codeRange(1, 14);
    // Total and single-cell voltage share the code 1, so the match has to go by name.
    f.limitPageMatch = ChannelMatch::NormalisedName;
    f.channelLabel = ChannelLabel::StoredName;
    f.exceeded = { .match = ChannelMatch::NormalisedName, .pick = ChannelPick::Every, .compareRaw = false };
    return f;
}

// Voltage and current come from the same field, measuredValue, and the input mode decides which of
// the two quantities has a value. Since both readers test the same condition, exactly one of them
// yields a number for a reading.
DeviceFamily transmitter()
{
    using R = TransmitterMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("transmitter");
    f.modelCodes = { "D9" };
    f.category = kDc;
    f.recordClass = QStringLiteral("TransmitterMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // The reading's input mode says whether it measures a voltage or a
    // current and whether it carries a converted value.
    const auto voltageInput = [](const R& r) { return R::measuresVoltage(r.channel); };
    const auto converts = [](const R& r) { return R::carriesConversion(r.channel); };
    // The lambdas are captured by value, as the readers live on in the returned descriptor.
    // Voltage counts µV, so 5000000 is 5 V. A current count of 12500 µA is 12.5 mA, and × 1000
    // gives 12500000 nA. A converted value of 3.25 becomes 3250000 through its rawToLimit of 10^6.
    f.quantities = {
        { .key = "voltage",
            .field = "measuredValue",
            .scale = 1e6,
            .unit = "V",
            .rule = DecimalRule::DcValue,
            .read = FamilyParts::reader<R>([voltageInput](const R& r) {
                // The optional is spelled out because a plain number and nullopt have no common
                // type in a conditional expression.
                return voltageInput(r) ? std::optional<qint64>(r.measuredValue) : std::nullopt;
            }) },
        // The current input reads µA; its limits are stored in nA.
        { .key = "current_ma",
            .field = "measuredValue",
            .scale = 1000,
            .unit = "mA",
            .rule = DecimalRule::DcValue,
            .rawToLimit = 1000,
            .read = FamilyParts::reader<R>([voltageInput](const R& r) {
                return voltageInput(r) ? std::nullopt : std::optional<qint64>(r.measuredValue);
            }) },
        // Already signed and divided by 10^decimals; the unit and the decimal
        // places come with each reading.
        { .key = "converted_value",
            .field = "convertedRawValue",
            .scale = 1,
            .unit = "",
            .rawToLimit = 1e6,
            .read = FamilyParts::reader<R>([converts](const R& r) {
                // A double, unlike the integer counts above, because the converted value may have
                // decimals.
                return converts(r) ? std::optional<double>(r.convertedValue()) : std::nullopt;
            }) },
    };
    // The codes are distinct, which the match by code on the limit page needs.
    f.limitChannels = {
        { "电压", "voltage", 1, "V", "voltage", "voltage", "电压", {} },
        { "电流mA", "current_ma", 4, "mA", "current_ma", "current_ma", "电流mA", {} },
        { "转换值", "converted_value", 21, "", "converted_value", "converted_value", "转换值", {} },
    };
    // The gear codes end at 14, so the converted value's 21 is appended by hand.
    f.scaledCodes = FamilyParts::codeRange(1, 14) << 21;
    f.limitPageMatch = ChannelMatch::ExceedFunction;
    f.channelLabel = ChannelLabel::StoredName;
    f.limitRule = DecimalRule::DcValue;
    // Takes the first matching limit, where the other DC families take every one.
    f.exceeded = { .match = ChannelMatch::NormalisedName, .pick = ChannelPick::First, .compareRaw = true };
    return f;
}

} // namespace

namespace FamilyParts
{

// Single voltage: the DC D3 and the AC A3 differ only in their category.
DeviceFamily singleVoltage(const QString& modelCode, const QString& category)
{
    using R = SingleVoltageMeasurement;
    DeviceFamily f;
    // Lower case keeps the id in the style of the others: "D3" gives "single_voltage_d3".
    f.id = QStringLiteral("single_voltage_") + modelCode.toLower();
    f.modelCodes = { modelCode };
    f.category = category;
    f.recordClass = QStringLiteral("SingleVoltageMeasurement");
    f.acceptsRecord = acceptsRecord<R>();
    f.quantities = {
        { .key = "voltage",
            .field = "voltageValue",
            .scale = 1000,
            .unit = "V",
            .rule = DecimalRule::DcValue,
            .read = reader<R>([](const R& r) { return r.voltageValue; }) },
    };
    f.limitChannels = { { "电压", "voltage", 1, "V", "voltage", "voltage", "电压", {} } };
    f.scaledCodes = { 1 };
    f.limitPageMatch = ChannelMatch::ExactName;
    f.channelLabel = ChannelLabel::LabelKey;
    f.limitRule = DecimalRule::DcValue;
    f.exceeded = { .match = ChannelMatch::ExactName, .pick = ChannelPick::Every, .compareRaw = false };
    f.cardShowsQuantities = true;
    return f;
}

// Builds new descriptors on each call, in the order of the model codes D3 to D9.
QList<DeviceFamily> dcFamilies()
{
    return { singleVoltage(QStringLiteral("D3"), kDc), dcVoltageCurrent(), multiChannelDc(), batteryPack(),
        transmitter() };
}

// Both ends are included, so codeRange(1, 14) has 14 entries; a first code above the last gives an
// empty list.
QList<qint64> codeRange(qint64 first, qint64 last)
{
    QList<qint64> out;
    for (qint64 c = first; c <= last; ++c)
        out.append(c);
    return out;
}

}
