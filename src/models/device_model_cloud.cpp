// The cloud form of the device record: one entry of the service's device list
// and the last data it carries for the device.
#include "models/device_model.h"

#include "models/json_reader.h"
#include "models/measurements.h"
#include "platform/json_depth.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace jr = json_reader;

namespace
{

void logFailure(const char16_t* line, const std::exception& e)
{
    qDebug().noquote() << QString::fromUtf16(line) + QString::fromUtf8(e.what());
}

// A date of the cloud form; any failure is logged and leaves the field none.
std::optional<QDateTime> cloudTime(const nlohmann::json& j, const char* key, const char16_t* failureLine)
{
    try {
        return jr::optTime(j, key);
    } catch (const JsonFormatError& e) {
        logFailure(failureLine, e);
        return std::nullopt;
    }
}

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == QLatin1String(c); });
}

// "voltage_value" or "voltage": an integer, a number truncated, any other type 0.
qint64 lenientVoltage(const nlohmann::json& v)
{
    if (v.is_number())
        return jr::truncatedValue(v, "voltage");
    return 0;
}

}

MeasurementPtr DeviceModel::_parseLastDataFromV2(
    const nlohmann::json& m, const QString& code, const QString& id, const std::optional<QDateTime>& time)
{
    const QDateTime ts = time ? *time : QDateTime::currentDateTime();
    auto has = [&](const char* key) { return jr::has(m, key); };
    auto num = [&](const char* key) { return jr::truncated(m, key); };
    auto integer = [&](const char* key) { return jr::integer(m, key); };

    if (code.startsWith(QLatin1Char('H'))) {
        if (!has("measured_fun") || !has("measured_value"))
            return nullptr;
        nlohmann::json copy = m;
        copy["deviceId"] = id.toStdString();
        copy["timestamp"] = jr::isoTime(ts).toStdString();
        return std::make_shared<const MultimeterNoLcdMeasurement>(MultimeterNoLcdMeasurement::fromJson(copy));
    }
    if (code == QLatin1String("D7")) {
        MultiChannelDCFields f;
        if (has("dcv1_value")) {
            f = { integer("dcv1_value"), integer("dci1_value"), integer("dcp1_value"),
                integer("dce1_forward_value"), integer("dce1_reverse_value"), integer("dcv2_value"),
                integer("dci2_value"), integer("dcp2_value"), integer("dce2_forward_value"),
                integer("dce2_reverse_value") };
        } else if (has("dcv1")) {
            f = { num("dcv1"), num("dca1"), num("dcp1"), num("forward1"), num("reverse1"), num("dcv2"),
                num("dca2"), num("dcp2"), num("forward2"), num("reverse2") };
        } else {
            return nullptr;
        }
        return std::make_shared<const MultiChannelDCMeasurement>(id, ts, f);
    }
    if (isOneOf(code, { "D3", "A3" })) {
        const auto* v = jr::find(m, "voltage_value");
        if (!v)
            v = jr::find(m, "voltage");
        if (!v)
            return nullptr;
        return std::make_shared<const SingleVoltageMeasurement>(
            id, ts, SingleVoltageFields { lenientVoltage(*v) });
    }
    if (code == QLatin1String("D9")) {
        if (!has("meas_value"))
            return nullptr;
        const qint64 converted = integer("convert_value");
        return std::make_shared<const TransmitterMeasurement>(id, ts,
            TransmitterFields { .channel = integer("channel"),
                .measuredValue = integer("meas_value"),
                .convertedRawValue = jr::magnitude(converted),
                .convertedSign = converted < 0 ? 1 : 0,
                .decimals = integer("decimals"),
                .unit = jr::text(m, "unit") });
    }
    if (isOneOf(code, { "D4", "D5", "D6" })) {
        if (!has("dcv_value"))
            return nullptr;
        return std::make_shared<const DCVoltageCurrentMeasurement>(id, ts,
            DCVoltageCurrentFields { integer("dcv_value"), integer("dcma_value"), integer("dca_value") });
    }
    if (isOneOf(code, { "A6", "A7" })) {
        if (!has("acv_value"))
            return nullptr;
        return std::make_shared<const SinglePhaseACMeasurement>(id, ts,
            SinglePhaseACFields { integer("acv_value"), integer("acc_value"), integer("acp_value"),
                integer("acs_value"), integer("accos_value"), integer("ace_value"), integer("freq_value") });
    }
    if (isOneOf(code, { "A8", "A9" })) {
        if (!has("acav") && !has("acav_value"))
            return nullptr;
        return std::make_shared<const ThreePhaseACMeasurement>(
            ThreePhaseACMeasurement::_fromCloudJson(m, id, ts));
    }
    if (code == QLatin1String("E5")) {
        if (!has("temp1") || !has("temp2"))
            return nullptr;
        return std::make_shared<const TwoChannelTemperatureMeasurement>(
            id, ts, TwoChannelTemperatureFields { num("temp1"), num("temp2") });
    }
    if (code == QLatin1String("E6")) {
        if (!has("temp") || !has("humidity"))
            return nullptr;
        return std::make_shared<const TemperatureHumidityMeasurement>(
            id, ts, TemperatureHumidityFields { num("temp"), num("humidity") });
    }
    if (code == QLatin1String("G4")) {
        if (!has("voltage") || !has("current_ma"))
            return nullptr;
        return std::make_shared<const DCSignalSourceMeasurement>(
            id, ts, DCSignalSourceFields { num("voltage"), num("current_ma") });
    }
    if (code == QLatin1String("D8")) {
        if (!has("zdy") || !has("djdy"))
            return nullptr;
        BatteryVoltageFields f;
        f.totalVoltageRaw = num("zdy");
        f.currentRaw = num("dianliu");
        f.temp1Raw = num("wendu1");
        f.temp2Raw = num("wendu2");
        f.cellCount = std::clamp<qint64>(num("pack_series"), 0, BatteryVoltageFields::kCells);
        const auto* cells = jr::find(m, "djdy");
        if (cells->is_array()) {
            const std::size_t n = std::min<std::size_t>(cells->size(), BatteryVoltageFields::kCells);
            for (std::size_t i = 0; i < n; ++i)
                f.cellVoltageRaw[qsizetype(i)] = jr::truncatedValue((*cells)[i], "djdy");
        }
        return std::make_shared<const BatteryVoltageMeasurement>(id, ts, std::move(f));
    }
    if (code == QLatin1String("R5")) {
        if (!has("state"))
            return nullptr;
        return std::make_shared<const RelayMeasurement>(id, ts, RelayFields { num("state") });
    }
    return nullptr;
}

DeviceModel DeviceModel::fromJsonV2(const nlohmann::json& j)
{
    const QString id = jr::text(j, "device_id");
    DeviceModel d(id, QString(), _extractDeviceTypeFromId(id));
    d.deviceOnline = jr::intFlag(j, "device_online");
    d.lastUpdateTime = cloudTime(j, "last_update_time", u"解析last_update_time失败: ");

    if (const auto* raw = jr::find(j, "last_data")) {
        try {
            nlohmann::json data = nlohmann::json::object();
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
