#include "models/measurement_model.h"

#include "models/json_reader.h"
#include "models/measurements.h"
#include "platform/json_summary.h"
#include "platform/log_categories.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

nlohmann::ordered_json MeasurementModel::baseJson() const
{
    nlohmann::ordered_json j;
    j["deviceId"] = deviceId.toStdString();
    j["timestamp"] = jr::isoTime(timestamp).toStdString();
    return j;
}

void MeasurementModel::readBase(const nlohmann::json& map)
{
    deviceId = jr::text(map, "deviceId");
    const auto t = jr::optTime(map, "timestamp");
    timestamp = t ? *t : QDateTime::currentDateTime();
}

BasicMeasurement::BasicMeasurement(const QString& deviceId, const QDateTime& timestamp)
    : MeasurementModel(deviceId, timestamp)
{
}

nlohmann::ordered_json BasicMeasurement::toJson() const
{
    return baseJson();
}

BasicMeasurement BasicMeasurement::fromJson(const nlohmann::json& map)
{
    BasicMeasurement m;
    m.readBase(map);
    return m;
}

namespace
{

template <class T> MeasurementPtr read(const nlohmann::json& map)
{
    return std::make_shared<const T>(T::fromJson(map));
}

// The reading by its size and device id: every reading passes here, so the
// line is written (and its summary made) only when its category is on.
void logCache(const char16_t* prefix, const nlohmann::json& map)
{
    qCDebug(lcReadings).noquote() << QString::fromUtf16(prefix) + jsonlog::summary(map);
}

}

MeasurementPtr MeasurementModel::fromJson(const nlohmann::json& map, const QString& modelCode)
{
    const QChar family = modelCode.isEmpty() ? QChar() : modelCode.at(0);
    if (family == QLatin1Char('H')) {
        if (jr::has(map, "frequency") || (jr::has(map, "gear") && jr::has(map, "rawValue")))
            return read<MultimeterNoLcdMeasurement>(map);
        logCache(u"万用表本地缓存: ", map);
        return read<MultimeterMeasurement>(map);
    }
    if (modelCode == QLatin1String("D7")) {
        logCache(u"多路直流采集本地缓存: ", map);
        return read<MultiChannelDCMeasurement>(map);
    }
    if (modelCode == QLatin1String("D3") || modelCode == QLatin1String("A3"))
        return read<SingleVoltageMeasurement>(map);
    if (modelCode == QLatin1String("D9")) {
        logCache(u"变送器采集本地缓存: ", map);
        return read<TransmitterMeasurement>(map);
    }
    if (modelCode == QLatin1String("D8"))
        return read<BatteryVoltageMeasurement>(map);
    if (family == QLatin1Char('D')) {
        logCache(u"直流采集本地缓存: ", map);
        return read<DCVoltageCurrentMeasurement>(map);
    }
    if (modelCode == QLatin1String("A6") || modelCode == QLatin1String("A7"))
        return read<SinglePhaseACMeasurement>(map);
    if (modelCode == QLatin1String("A8") || modelCode == QLatin1String("A9"))
        return read<ThreePhaseACMeasurement>(map);
    if (family == QLatin1Char('A'))
        return read<ACVoltageCurrentPowerMeasurement>(map);
    if (modelCode == QLatin1String("E5"))
        return read<TwoChannelTemperatureMeasurement>(map);
    if (family == QLatin1Char('E'))
        return read<TemperatureHumidityMeasurement>(map);
    if (modelCode == QLatin1String("G4"))
        return read<DCSignalSourceMeasurement>(map);
    if (modelCode == QLatin1String("R5"))
        return read<RelayMeasurement>(map);
    return read<BasicMeasurement>(map);
}
