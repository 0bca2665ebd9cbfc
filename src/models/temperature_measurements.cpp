#include "models/temperature_measurements.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

nlohmann::ordered_json TemperatureHumidityMeasurement::toJson() const
{
    auto j = baseJson();
    j["temp_value"] = tempValue;
    j["humidity_value"] = humidityValue;
    return j;
}

TemperatureHumidityMeasurement TemperatureHumidityMeasurement::fromJson(const nlohmann::json& map)
{
    TemperatureHumidityMeasurement m;
    m.readBase(map);
    m.tempValue = jr::integer(map, "temp_value");
    m.humidityValue = jr::integer(map, "humidity_value");
    return m;
}

nlohmann::ordered_json TwoChannelTemperatureMeasurement::toJson() const
{
    auto j = baseJson();
    j["temp1"] = temp1;
    j["temp2"] = temp2;
    return j;
}

TwoChannelTemperatureMeasurement TwoChannelTemperatureMeasurement::fromJson(const nlohmann::json& map)
{
    TwoChannelTemperatureMeasurement m;
    m.readBase(map);
    m.temp1 = jr::integer(map, "temp1");
    m.temp2 = jr::integer(map, "temp2");
    return m;
}
