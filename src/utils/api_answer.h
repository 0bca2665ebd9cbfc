#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reading the envelope of a service answer ({"code", "data", "message"/"msg"}).
namespace ApiAnswer
{
// The "code" as an integer; -1 when it is missing or not an integer.
int code(const nlohmann::json& answer);
// A text member: none when missing or null; throws JsonFormatError when it is
// present but not text (callers treat that as an unreadable answer).
std::optional<QString> text(const nlohmann::json& answer, const char* key);
}
