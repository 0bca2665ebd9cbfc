// The cloud form of the device record: one entry of the service's device list
// and the last data it carries for the device.
#include "models/device_model.h"

#include "models/json_reader.h"
#include "models/measurements.h"
#include "platform/json_depth.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace jr = json_reader;

namespace
{

// The fixed part of the message is a UTF-16 literal and what() is read as UTF-8. The two are
// joined into one QString first, and noquote() prints it without quotation marks or escapes.
void logFailure(const char16_t* line, const std::exception& e)
{
    qDebug().noquote() << QString::fromUtf16(line) + QString::fromUtf8(e.what());
}

// A date of the cloud form; any failure is logged and leaves the field none.
std::optional<QDateTime> cloudTime(const nlohmann::json& j, const char* key, const char16_t* failureLine)
{
    // An absent or null key returns none without a log line; a value that is not text, or text
    // that is not an ISO-8601 time, ends in the catch. One bad date therefore costs its own field
    // and not the whole device entry.
    try {
        return jr::optTime(j, key);
    } catch (const JsonFormatError& e) {
        logFailure(failureLine, e);
        return std::nullopt;
    }
}

// "voltage_value" or "voltage": an integer, a number truncated, any other type 0.
qint64 lenientVoltage(const nlohmann::json& v)
{
    // truncatedValue throws on anything but a number, so the type is tested first. An unsigned
    // integer above the qint64 range still throws from there.
    if (v.is_number())
        return jr::truncatedValue(v, "voltage");
    return 0;
}

// The fields of one record's last data, with the readers of its values.
struct LastData {
    // These are references into the caller's variables, so a LastData must not outlive the map, id
    // and time it was built from.
    const nlohmann::json& m;
    const QString& id;
    const QDateTime& ts;
    bool has(const char* key) const { return jr::has(m, key); }
    // num and integer differ on real numbers: for 23.7, num gives 23 while integer throws
    // JsonFormatError. Pick the one that matches how strictly a key is to be read.
    auto num(const char* key) const { return jr::truncated(m, key); }
    auto integer(const char* key) const { return jr::integer(m, key); }
};

MeasurementPtr readMultimeterNoLcd(const LastData& d)
{
    if (!d.has("measured_fun") || !d.has("measured_value"))
        return nullptr;
    // fromJson takes a single object, while the id and time arrive separately and the map is
    // const. They are added to a copy, replacing any values the map already had under these two
    // keys.
    nlohmann::json copy = d.m;
    copy["deviceId"] = d.id.toStdString();
    copy["timestamp"] = jr::isoTime(d.ts).toStdString();
    return std::make_shared<const MultimeterNoLcdMeasurement>(MultimeterNoLcdMeasurement::fromJson(copy));
}

// Two key sets are understood, and the first voltage key alone decides which one is read; with
// both present, the "_value" set wins. That set must hold integers, while the short names also
// accept real numbers and truncate them. Both lists are positional: voltage, current, power,
// forward and reverse of channel 1, then the same for channel 2.
MeasurementPtr readMultiChannelDC(const LastData& d)
{
    MultiChannelDCFields f;
    if (d.has("dcv1_value")) {
        f = { d.integer("dcv1_value"), d.integer("dci1_value"), d.integer("dcp1_value"),
            d.integer("dce1_forward_value"), d.integer("dce1_reverse_value"), d.integer("dcv2_value"),
            d.integer("dci2_value"), d.integer("dcp2_value"), d.integer("dce2_forward_value"),
            d.integer("dce2_reverse_value") };
    } else if (d.has("dcv1")) {
        f = { d.num("dcv1"), d.num("dca1"), d.num("dcp1"), d.num("forward1"), d.num("reverse1"),
            d.num("dcv2"), d.num("dca2"), d.num("dcp2"), d.num("forward2"), d.num("reverse2") };
    } else {
        return nullptr;
    }
    return std::make_shared<const MultiChannelDCMeasurement>(d.id, d.ts, f);
}

MeasurementPtr readSingleVoltage(const LastData& d)
{
    // find treats null as absent, so { "voltage_value": null, "voltage": 1234 } falls through to
    // the second key and gives 1234. A key holding text still yields a measurement, with the value
    // 0.
    const auto* v = jr::find(d.m, "voltage_value");
    if (!v)
        v = jr::find(d.m, "voltage");
    if (!v)
        return nullptr;
    return std::make_shared<const SingleVoltageMeasurement>(
        d.id, d.ts, SingleVoltageFields { lenientVoltage(*v) });
}

MeasurementPtr readTransmitter(const LastData& d)
{
    if (!d.has("meas_value"))
        return nullptr;
    // The measurement keeps magnitude and sign apart: -1234 becomes convertedRawValue 1234 with
    // convertedSign 1, while 1234 gets sign 0.
    const qint64 converted = d.integer("convert_value");
    return std::make_shared<const TransmitterMeasurement>(d.id, d.ts,
        TransmitterFields { .channel = d.integer("channel"),
            .measuredValue = d.integer("meas_value"),
            .convertedRawValue = jr::magnitude(converted),
            .convertedSign = converted < 0 ? 1 : 0,
            .decimals = d.integer("decimals"),
            .unit = jr::text(d.m, "unit") });
}

MeasurementPtr readDCVoltageCurrent(const LastData& d)
{
    // This one key decides whether there is a measurement at all; the current keys may be missing
    // and then take the reader's default.
    if (!d.has("dcv_value"))
        return nullptr;
    return std::make_shared<const DCVoltageCurrentMeasurement>(d.id, d.ts,
        DCVoltageCurrentFields { d.integer("dcv_value"), d.integer("dcma_value"), d.integer("dca_value") });
}

MeasurementPtr readSinglePhaseAC(const LastData& d)
{
    if (!d.has("acv_value"))
        return nullptr;
    // The initialisers are positional, so their order must follow the members of
    // SinglePhaseACFields.
    return std::make_shared<const SinglePhaseACMeasurement>(d.id, d.ts,
        SinglePhaseACFields { d.integer("acv_value"), d.integer("acc_value"), d.integer("acp_value"),
            d.integer("acs_value"), d.integer("accos_value"), d.integer("ace_value"),
            d.integer("freq_value") });
}

MeasurementPtr readThreePhaseAC(const LastData& d)
{
    // Either spelling of the key is enough; the whole map is handed on, and the measurement class
    // does the reading.
    if (!d.has("acav") && !d.has("acav_value"))
        return nullptr;
    return std::make_shared<const ThreePhaseACMeasurement>(
        ThreePhaseACMeasurement::_fromCloudJson(d.m, d.id, d.ts));
}

MeasurementPtr readTwoChannelTemperature(const LastData& d)
{
    // The test is for presence, not value, so a reading of 0 counts. With just one of the two keys
    // there is no measurement.
    if (!d.has("temp1") || !d.has("temp2"))
        return nullptr;
    return std::make_shared<const TwoChannelTemperatureMeasurement>(
        d.id, d.ts, TwoChannelTemperatureFields { d.num("temp1"), d.num("temp2") });
}

MeasurementPtr readTemperatureHumidity(const LastData& d)
{
    if (!d.has("temp") || !d.has("humidity"))
        return nullptr;
    // Fractions are cut toward zero: 23.9 is stored as 23 and -0.5 as 0.
    return std::make_shared<const TemperatureHumidityMeasurement>(
        d.id, d.ts, TemperatureHumidityFields { d.num("temp"), d.num("humidity") });
}

MeasurementPtr readDCSignalSource(const LastData& d)
{
    if (!d.has("voltage") || !d.has("current_ma"))
        return nullptr;
    return std::make_shared<const DCSignalSourceMeasurement>(
        d.id, d.ts, DCSignalSourceFields { d.num("voltage"), d.num("current_ma") });
}

// Needs the total voltage and the cell list key; the other keys are optional. An exception on a
// single bad value leaves this function, so no half-filled measurement is returned.
MeasurementPtr readBatteryVoltage(const LastData& d)
{
    if (!d.has("zdy") || !d.has("djdy"))
        return nullptr;
    BatteryVoltageFields f;
    f.totalVoltageRaw = d.num("zdy");
    f.currentRaw = d.num("dianliu");
    f.temp1Raw = d.num("wendu1");
    f.temp2Raw = d.num("wendu2");
    // Keeps the count between 0 and kCells whatever the service sends, so it can't exceed the
    // number of cell slots.
    f.cellCount = std::clamp<qint64>(d.num("pack_series"), 0, BatteryVoltageFields::kCells);
    // Not null here, because has("djdy") passed above. A value that is not a list is tolerated and
    // leaves the cell voltages as initialised.
    const auto* cells = jr::find(d.m, "djdy");
    if (cells->is_array()) {
        // A longer list is cut at kCells so the index stays within the slots; a shorter one leaves
        // the remaining cells untouched. A null or text entry makes truncatedValue throw.
        const std::size_t n = std::min<std::size_t>(cells->size(), BatteryVoltageFields::kCells);
        for (std::size_t i = 0; i < n; ++i)
            f.cellVoltageRaw[qsizetype(i)] = jr::truncatedValue((*cells)[i], "djdy");
    }
    return std::make_shared<const BatteryVoltageMeasurement>(d.id, d.ts, std::move(f));
}

MeasurementPtr readRelay(const LastData& d)
{
    if (!d.has("state"))
        return nullptr;
    return std::make_shared<const RelayMeasurement>(d.id, d.ts, RelayFields { d.num("state") });
}

// The reader of each model code's last data; codes of no row give none. (The
// "H" multimeters are read by their first letter, before this table.)
struct LastDataReader {
    // Rows with fewer than three codes leave the rest of the array null, which the lookup has to
    // skip.
    std::array<const char*, 3> codes;
    MeasurementPtr (*read)(const LastData&);
};
const LastDataReader kLastDataReaders[] = {
    { { "D7" }, readMultiChannelDC },
    { { "D3", "A3" }, readSingleVoltage },
    { { "D9" }, readTransmitter },
    { { "D4", "D5", "D6" }, readDCVoltageCurrent },
    { { "A6", "A7" }, readSinglePhaseAC },
    { { "A8", "A9" }, readThreePhaseAC },
    { { "E5" }, readTwoChannelTemperature },
    { { "E6" }, readTemperatureHumidity },
    { { "G4" }, readDCSignalSource },
    { { "D8" }, readBatteryVoltage },
    { { "R5" }, readRelay },
};

}

MeasurementPtr DeviceModel::_parseLastDataFromV2(
    const nlohmann::json& m, const QString& code, const QString& id, const std::optional<QDateTime>& time)
{
    // Without an update time the measurement is stamped with the moment of reading.
    const QDateTime ts = time ? *time : QDateTime::currentDateTime();
    const LastData data { m, id, ts };
    if (code.startsWith(QLatin1Char('H')))
        return readMultimeterNoLcd(data);
    // The comparison is exact and case-sensitive. fromJsonV2 passes a code that
    // _extractDeviceTypeFromId has upper-cased, so an id starting "d7" finds the "D7" row, while
    // "UNKNOWN" matches none.
    for (const LastDataReader& reader : kLastDataReaders)
        for (const char* c : reader.codes)
            if (c && code == QLatin1String(c))
                return reader.read(data);
    return nullptr;
}

// A wrong type in a field outside the guarded dates and last data throws out of this function, so
// the caller gets no record for that entry.
DeviceModel DeviceModel::fromJsonV2(const nlohmann::json& j)
{
    const QString id = jr::text(j, "device_id");
    DeviceModel d(id, QString(), _extractDeviceTypeFromId(id));
    d.deviceOnline = jr::intFlag(j, "device_online");
    // Must be read before "last_data", because it becomes the timestamp of the measurement parsed
    // below.
    d.lastUpdateTime = cloudTime(j, "last_update_time", u"解析last_update_time失败: ");

    if (const auto* raw = jr::find(j, "last_data")) {
        try {
            nlohmann::json data = nlohmann::json::object();
            // The last data may come as an object or as text that itself contains JSON, which is
            // parsed a second time. Any other type leaves the map empty and so gives no
            // measurement and no log line.
            if (raw->is_string()) {
                data = jsondepth::parse<nlohmann::json>(raw->get_ref<const std::string&>());
                if (!data.is_object())
                    throw JsonFormatError("last_data text is not an object: " + jr::typeName(data));
            } else if (raw->is_object()) {
                data = *raw;
            }
            if (!data.empty())
                d.lastMeasurement = _parseLastDataFromV2(data, d.deviceType, id, d.lastUpdateTime);
        } catch (const std::exception& e) {
            logFailure(u"解析last_data失败: ", e);
            d.lastMeasurement = nullptr;
        }
    }

    d.deviceBindDate = cloudTime(j, "device_bind_date", u"解析device_bind_date失败: ");
    // The flags are typed differently: this one must be a JSON boolean, whereas "allow_control"
    // and "device_online" must be integers, with 1 meaning on, and throw on a boolean.
    d.isShared = jr::boolean(j, "is_shared");
    d.sharePhoneNumber = jr::optText(j, "share_phone_number");
    d.expireDate = cloudTime(j, "expire_date", u"解析expire_date失败: ");
    d.allowControl = jr::intFlag(j, "allow_control");
    d.deviceName = jr::text(j, "device_name");
    d.groupId = jr::optInteger(j, "group_id");
    d.groupName = jr::optText(j, "group_name");
    d.address = jr::optText(j, "address");
    d.alertPoints = jr::integer(j, "alert_points");
    return d;
}
