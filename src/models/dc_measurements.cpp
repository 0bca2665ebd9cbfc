/*
 * Converts the DC records to and from JSON and derives the display values of some of them. Records
 * hold raw integers in the units noted in the header, and the JSON carries those same integers;
 * scaling happens only in helpers such as convertedValue and cellVoltages. fromJson fills a
 * default record directly and does not go through the field constructors, so whatever such a
 * constructor normalises has to be handled in fromJson as well.
 */
#include "models/dc_measurements.h"

#include "models/json_reader.h"
#include "models/unit_text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace jr = json_reader;

nlohmann::ordered_json DCVoltageCurrentMeasurement::toJson() const
{
    auto j = baseJson();
    j["dcv_value"] = dcvValue;
    j["dcma_value"] = dcmaValue;
    j["dca_value"] = dcaValue;
    return j;
}

DCVoltageCurrentMeasurement DCVoltageCurrentMeasurement::fromJson(const nlohmann::json& map)
{
    DCVoltageCurrentMeasurement m;
    m.readBase(map);
    m.dcvValue = jr::integer(map, "dcv_value");
    m.dcmaValue = jr::integer(map, "dcma_value");
    m.dcaValue = jr::integer(map, "dca_value");
    return m;
}

TransmitterMeasurement::TransmitterMeasurement(
    const QString& deviceId, const QDateTime& timestamp, TransmitterFields fields)
    : MeasurementModel(deviceId, timestamp)
    , TransmitterFields(std::move(fields))
{
    // Done here for fresh readings and again in fromJson for cached ones, so both ways of building
    // a record give a cleaned unit.
    unit = cleanUnitString(unit);
}

nlohmann::ordered_json TransmitterMeasurement::toJson() const
{
    auto j = baseJson();
    j["channel"] = channel;
    j["measuredValue"] = measuredValue;
    j["convertedRawValue"] = convertedRawValue;
    j["convertedSign"] = convertedSign;
    j["decimals"] = decimals;
    // nlohmann cannot store a QString; toStdString gives the UTF-8 text it expects.
    j["unit"] = unit.toStdString();
    return j;
}

TransmitterMeasurement TransmitterMeasurement::fromJson(const nlohmann::json& map)
{
    TransmitterMeasurement m;
    m.readBase(map);
    m.channel = jr::integer(map, "channel");
    m.measuredValue = jr::integer(map, "measuredValue");
    m.convertedRawValue = jr::integer(map, "convertedRawValue");
    m.convertedSign = jr::integer(map, "convertedSign");
    m.decimals = jr::integer(map, "decimals");
    m.unit = cleanUnitString(jr::text(map, "unit"));
    return m;
}

// The device's number is a magnitude, a sign flag and a decimal count. With 12345, sign 1 and 2
// decimals, the divisor is 100 and the result is -123.45.
double TransmitterMeasurement::convertedValue() const
{
    const double divisor = decimals <= 0 ? 1.0 : std::pow(10.0, double(decimals));
    const double v = double(convertedRawValue) / divisor;
    // Only the exact value 1 negates; any other flag leaves the number positive.
    return convertedSign == 1 ? -v : v;
}

QString TransmitterMeasurement::convertedValueDisplay() const
{
    // Modes other than 0 and 1 have no converted value, so a placeholder is shown instead of a
    // misleading 0.
    if (!carriesConversion(channel))
        return QStringLiteral("--");
    // Clamped while still 64 bits wide, so a huge count cannot be mangled by the cast to int. A
    // count of -1 gives 0 places, which agrees with convertedValue dividing by 1.
    const int places = int(std::clamp<qint64>(decimals, 0, 20));
    return QString::number(convertedValue(), 'f', places);
}

QString TransmitterMeasurement::measuredValueUnit() const
{
    return measuresVoltage(channel) ? QStringLiteral("V") : QStringLiteral("mA");
}

nlohmann::ordered_json SingleVoltageMeasurement::toJson() const
{
    auto j = baseJson();
    j["voltage_value"] = voltageValue;
    return j;
}

SingleVoltageMeasurement SingleVoltageMeasurement::fromJson(const nlohmann::json& map)
{
    SingleVoltageMeasurement m;
    m.readBase(map);
    // jr::truncated accepts a number with a fraction and drops the fraction, so this key is read
    // more leniently than the integer keys above.
    m.voltageValue = jr::truncated(map, "voltage_value");
    return m;
}

// The order of the assignments is the order of the keys in the output: channel 1 complete, then
// channel 2.
nlohmann::ordered_json MultiChannelDCMeasurement::toJson() const
{
    auto j = baseJson();
    j["dcv1_value"] = dcv1Value;
    j["dci1_value"] = dci1Value;
    j["dcp1_value"] = dcp1Value;
    j["dce1_forward_value"] = dce1ForwardValue;
    j["dce1_reverse_value"] = dce1ReverseValue;
    j["dcv2_value"] = dcv2Value;
    j["dci2_value"] = dci2Value;
    j["dcp2_value"] = dcp2Value;
    j["dce2_forward_value"] = dce2ForwardValue;
    j["dce2_reverse_value"] = dce2ReverseValue;
    return j;
}

MultiChannelDCMeasurement MultiChannelDCMeasurement::fromJson(const nlohmann::json& map)
{
    MultiChannelDCMeasurement m;
    m.readBase(map);
    m.dcv1Value = jr::integer(map, "dcv1_value");
    m.dci1Value = jr::integer(map, "dci1_value");
    m.dcp1Value = jr::integer(map, "dcp1_value");
    m.dce1ForwardValue = jr::integer(map, "dce1_forward_value");
    m.dce1ReverseValue = jr::integer(map, "dce1_reverse_value");
    m.dcv2Value = jr::integer(map, "dcv2_value");
    m.dci2Value = jr::integer(map, "dci2_value");
    m.dcp2Value = jr::integer(map, "dcp2_value");
    m.dce2ForwardValue = jr::integer(map, "dce2_forward_value");
    m.dce2ReverseValue = jr::integer(map, "dce2_reverse_value");
    return m;
}

BatteryVoltageMeasurement::BatteryVoltageMeasurement(
    const QString& deviceId, const QDateTime& timestamp, BatteryVoltageFields fields)
    : MeasurementModel(deviceId, timestamp)
    , BatteryVoltageFields(std::move(fields))
{
    // A list of 14 readings gets 18 zeros after it. The fixed length matters for the cache:
    // fromJson ignores a cell array with fewer than 32 entries, so a shorter one would be lost on
    // reading. cellCount is left as given.
    cellVoltageRaw.resize(kCells, 0);
}

nlohmann::ordered_json BatteryVoltageMeasurement::toJson() const
{
    auto j = baseJson();
    j["cellCount"] = cellCount;
    j["currentRaw"] = currentRaw;
    j["temp1Raw"] = temp1Raw;
    j["temp2Raw"] = temp2Raw;
    j["totalVoltageRaw"] = totalVoltageRaw;
    auto cells = nlohmann::ordered_json::array();
    for (qint64 c : cellVoltageRaw)
        cells.push_back(c);
    j["cellVoltageRaw"] = std::move(cells);
    return j;
}

BatteryVoltageMeasurement BatteryVoltageMeasurement::fromJson(const nlohmann::json& map)
{
    BatteryVoltageMeasurement m;
    m.readBase(map);
    m.cellCount = jr::integer(map, "cellCount");
    m.currentRaw = jr::integer(map, "currentRaw");
    m.temp1Raw = jr::integer(map, "temp1Raw");
    m.temp2Raw = jr::integer(map, "temp2Raw");
    m.totalVoltageRaw = jr::integer(map, "totalVoltageRaw");
    const auto* cells = jr::find(map, "cellVoltageRaw");
    // If the array is missing, too short or not an array, the cells keep the 32 zeros of the
    // default record and the other fields are still used. Entries past the 32nd are not read.
    if (cells && cells->is_array() && cells->size() >= std::size_t(kCells)) {
        // Assigns in place, which relies on the field initialiser having already made the list
        // kCells long.
        for (int i = 0; i < kCells; ++i)
            m.cellVoltageRaw[i] = jr::truncatedValue((*cells)[std::size_t(i)], "cellVoltageRaw");
    }
    return m;
}

// Scales millivolts to volts, so 3312 becomes 3.312. Positions past cellCount are included,
// usually as the padding zeros, and would distort a minimum or an average taken over the whole
// list.
QList<double> BatteryVoltageMeasurement::cellVoltages() const
{
    QList<double> out;
    out.reserve(kCells);
    for (qint64 c : cellVoltageRaw)
        out << double(c) / 1000.0;
    return out;
}

nlohmann::ordered_json DCSignalSourceMeasurement::toJson() const
{
    auto j = baseJson();
    j["voltage_raw"] = voltageRaw;
    j["current_ma_raw"] = currentMaRaw;
    return j;
}

DCSignalSourceMeasurement DCSignalSourceMeasurement::fromJson(const nlohmann::json& map)
{
    DCSignalSourceMeasurement m;
    m.readBase(map);
    // Fractions are dropped here too, for both outputs, as with the single voltage record.
    m.voltageRaw = jr::truncated(map, "voltage_raw");
    m.currentMaRaw = jr::truncated(map, "current_ma_raw");
    return m;
}
