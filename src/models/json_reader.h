#pragma once

#include "models/json_format_error.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

// One set of reading rules for every record that comes from the service or the
// local cache. A key whose value is JSON null counts as absent everywhere, since
// the cache writers put null for fields without a value.
//
// Strict readers end the reading with a JsonFormatError on a value of the wrong
// type; the callers decide what survives (a whole list, one field, nothing).

namespace json_reader
{

using Json = nlohmann::json;

// The value of key in object o, or nullptr when absent or null. o itself must be
// an object, else JsonFormatError.
const Json* find(const Json& o, const char* key);
bool has(const Json& o, const char* key);

// Integer or absent (absent gives def); any other type is an error.
qint64 integer(const Json& o, const char* key, qint64 def = 0);
std::optional<qint64> optInteger(const Json& o, const char* key);

// Any number truncated toward zero (beyond the 64-bit range it saturates), or
// absent (absent gives def); any other type is an error.
qint64 truncated(const Json& o, const char* key, qint64 def = 0);
std::optional<qint64> optTruncated(const Json& o, const char* key);
// The same on a bare value (not null).
qint64 truncatedValue(const Json& v, const char* what);

// An integer is taken; anything else, absence included, gives 0.
qint64 lenientInteger(const Json& o, const char* key);

// Any number as a real, or absent (absent gives def).
double real(const Json& o, const char* key, double def = 0.0);

// Text or absent (absent gives def / none).
QString text(const Json& o, const char* key, const QString& def = QString());
std::optional<QString> optText(const Json& o, const char* key);

// A boolean or absent (absent gives def).
bool boolean(const Json& o, const char* key, bool def = false);

// Integer or absent; true exactly when the integer is 1.
bool intFlag(const Json& o, const char* key);

// Text or absent, parsed as ISO-8601; a text that does not parse is an error.
std::optional<QDateTime> optTime(const Json& o, const char* key);

// ISO-8601 date-time: date, then "T" or a blank and the time (minutes, seconds
// and a fraction optional), then an optional zone ("Z" or +hh[:mm]). Without a
// zone the time is local; with one it is held as UTC. Invalid: none.
std::optional<QDateTime> parseIsoTime(const QString& text);
// The cache form of a time: yyyy-MM-ddTHH:mm:ss.zzz, "Z" when held as UTC.
QString isoTime(const QDateTime& t);

// |v| without overflow at the lowest 64-bit value.
qint64 magnitude(qint64 v);

std::string typeName(const Json& v);

}
