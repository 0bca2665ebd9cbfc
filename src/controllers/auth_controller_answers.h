#pragma once

// Reading the service's answers, shared by the parts of AuthController.

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace AuthAnswers
{

// The text under `key` of an answer object; none when absent or not a text.
inline std::optional<QString> textOf(const nlohmann::json& o, const char* key)
{
    if (!o.is_object())
        return std::nullopt;
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}
