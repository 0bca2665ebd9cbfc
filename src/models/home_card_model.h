#pragma once

#include "models/json_format_error.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One card of the home page's card grid.
class HomeCardModel
{
public:
    QString deviceId;
    qint64 position = 0;

    HomeCardModel() = default;
    HomeCardModel(QString deviceId, qint64 position)
        : deviceId(std::move(deviceId))
        , position(position)
    {
    }

    // "deviceId" text or absent, "position" integer or absent; else JsonFormatError.
    static HomeCardModel fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;

    bool operator==(const HomeCardModel&) const = default;
};
