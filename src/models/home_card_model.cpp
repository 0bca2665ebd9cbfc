/*
 * Converts a home card to and from JSON; ordered_json keeps the keys in the order they are written
 * here.
 */
#include "models/home_card_model.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

HomeCardModel HomeCardModel::fromJson(const nlohmann::json& j)
{
    return HomeCardModel(json_reader::text(j, "deviceId"), json_reader::integer(j, "position"));
}

nlohmann::ordered_json HomeCardModel::toJson() const
{
    nlohmann::ordered_json j;
    j["deviceId"] = deviceId.toStdString();
    j["position"] = position;
    return j;
}
