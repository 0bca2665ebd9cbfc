/*
 * Reads single members of a parsed JSON answer, checking the type before each conversion so that a
 * non-object answer yields −1 or no text instead of an exception.
 */
#include "utils/api_answer.h"

#include "models/json_format_error.h"

#include <nlohmann/json.hpp>

namespace ApiAnswer
{

int code(const nlohmann::json& answer)
{
    if (!answer.is_object())
        return -1;
    const auto it = answer.find("code");
    // A quoted "0" or a 0.0 is no integer here and gives −1.
    return it != answer.end() && it->is_number_integer() ? it->get<int>() : -1;
}

std::optional<QString> text(const nlohmann::json& answer, const char* key)
{
    if (!answer.is_object())
        return std::nullopt;
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw JsonFormatError(std::string(key) + " is not text");
    return QString::fromStdString(it->get<std::string>());
}

}
