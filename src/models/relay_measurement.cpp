#include "models/relay_measurement.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

nlohmann::ordered_json RelayMeasurement::toJson() const
{
    auto j = baseJson();
    j["relayStatus"] = relayStatus;
    return j;
}

RelayMeasurement RelayMeasurement::fromJson(const nlohmann::json& map)
{
    RelayMeasurement m;
    m.readBase(map);
    m.relayStatus = jr::integer(map, "relayStatus");
    return m;
}
