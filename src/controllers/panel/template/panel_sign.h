#pragma once

#include "controllers/panel/template/panel_core_family.h"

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

// A number of the reading sent as it is, an optional one null when absent.
// Record is the reading's class: the panel only gets readings of it.
template <typename Record, typename Fields, typename T>
PanelSignField member(const char* key, T Fields::*field)
{
    return PanelSignField { key, [field](const MeasurementModel& m) -> nlohmann::ordered_json {
                               const T& v = static_cast<const Record&>(m).*field;
                               if constexpr (requires { v.has_value(); })
                                   return orNull(v);
                               else
                                   return v;
                           } };
}

}
