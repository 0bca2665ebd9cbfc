#pragma once

#include "controllers/panel/panel_core_family.h"

#include <nlohmann/json.hpp>

#include <optional>

// The members of a sign body that families share.
namespace PanelSign
{

// The value as it is, or null when the reading does not have it.
template <typename T> nlohmann::ordered_json orNull(const std::optional<T>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

}
