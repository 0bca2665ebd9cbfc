#pragma once

// What a log line tells of a JSON value that came from outside: its kind and
// size, a service answer's "code" and the shape of its "data", and the device
// id it names. Never its content: an answer may be tens of megabytes and may
// hold personal data, and copying it into a log line held the window still.
//
//     {"code":0,"data":[{...},{...}]}         -> "code 0, data: list of 2"
//     {"deviceId":"D4A1000001","v":1,"t":2}   -> "object of 3 members, deviceId D4A1000001"
//     "abc"                                   -> "text of 3 bytes"

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace jsonlog
{

QString summary(const nlohmann::json& value);
QString summary(const nlohmann::ordered_json& value);

}
