/*
 * Typed access to JSON objects for the record readers. Every lookup goes through find, which
 * treats a null value like a missing key; the caller's default or none then applies, and a value
 * of the wrong type throws JsonFormatError unless the function is a lenient one. Integers are
 * range-checked and real numbers truncated in shared helpers. Times are parsed by parseIsoTime and
 * written by isoTime, which keep local and UTC times apart.
 */
#include "models/json_reader.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace json_reader
{

namespace
{

// Being noreturn, it can end a function that returns a value without a return statement after it.
[[noreturn]] void fail(const char* key, const char* expected, const Json& v)
{
    throw JsonFormatError(std::string("\"") + key + "\" must be " + expected + ", got " + typeName(v));
}

qint64 integerValue(const Json& v, const char* key)
{
    // Tested first because is_number_integer is also true for unsigned values, and reading one
    // above the qint64 maximum as signed would turn it negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonFormatError(std::string("\"") + key + "\" is out of the 64-bit range");
        return qint64(u);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    fail(key, "an integer", v);
}

qint64 truncate(double d)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (d >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (d <= -kLimit)
        return std::numeric_limits<qint64>::min();
    // Drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2.
    return qint64(std::trunc(d));
}

}

std::string typeName(const Json& v)
{
    // The library's type_name says "number" for integers and reals alike, which would make a
    // message such as "must be an integer, got number" useless.
    if (v.is_number_float())
        return "real number";
    if (v.is_number_integer())
        return "integer";
    return v.type_name();
}

const Json* find(const Json& o, const char* key)
{
    // Checked because the library's find on a non-object returns end(), which would pass for a
    // missing key.
    if (!o.is_object())
        throw JsonFormatError(std::string("expected an object, got ") + typeName(o));
    const auto it = o.find(key);
    if (it == o.end() || it->is_null())
        return nullptr;
    // Points into the object, so it is valid while that object lives unchanged.
    return &*it;
}

bool has(const Json& o, const char* key)
{
    return find(o, key) != nullptr;
}

qint64 integer(const Json& o, const char* key, qint64 def)
{
    const Json* v = find(o, key);
    return v ? integerValue(*v, key) : def;
}

std::optional<qint64> optInteger(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    if (!v)
        return std::nullopt;
    return integerValue(*v, key);
}

qint64 truncatedValue(const Json& v, const char* what)
{
    // Integers don't pass through double, which would lose precision above 2^53.
    if (v.is_number_integer())
        return integerValue(v, what);
    if (v.is_number_float())
        return truncate(v.get<double>());
    fail(what, "a number", v);
}

qint64 truncated(const Json& o, const char* key, qint64 def)
{
    const Json* v = find(o, key);
    return v ? truncatedValue(*v, key) : def;
}

std::optional<qint64> optTruncated(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    if (!v)
        return std::nullopt;
    return truncatedValue(*v, key);
}

qint64 lenientInteger(const Json& o, const char* key)
{
    const Json* v = find(o, key);
    // A wrong type counts as 0 here instead of throwing, and so does an integer too large for
    // qint64; a non-object still throws in find.
    if (!v || !v->is_number_integer())
        return 0;
    if (v->is_number_unsigned()
        && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return 0;
    return v->get<std::int64_t>();
}

double real(const Json& o, const char* key, double def)
{
    const Json* v = find(o, key);
    if (!v)
        return def;
    if (!v->is_number())
        fail(key, "a number", *v);
    return v->get<double>();
}

QString text(const Json& o, const char* key, const QString& def)
{
    const Json* v = find(o, key);
    if (!v)
        return def;
    if (!v->is_string())
        fail(key, "text", *v);
    return QString::fromStdString(v->get_ref<const std::string&>());
}

std::optional<QString> optText(const Json& o, const char* key)
{
    if (!find(o, key))
        return std::nullopt;
    return text(o, key);
}

bool boolean(const Json& o, const char* key, bool def)
{
    const Json* v = find(o, key);
    if (!v)
        return def;
    if (!v->is_boolean())
        fail(key, "a boolean", *v);
    return v->get<bool>();
}

bool intFlag(const Json& o, const char* key)
{
    // Any integer but 1 is false; a JSON boolean throws, since it is not an integer.
    return integer(o, key, 0) == 1;
}

std::optional<QDateTime> optTime(const Json& o, const char* key)
{
    const auto t = optText(o, key);
    if (!t)
        return std::nullopt;
    auto parsed = parseIsoTime(*t);
    if (!parsed)
        throw JsonFormatError(std::string("\"") + key + "\" is not an ISO-8601 time: " + t->toStdString());
    return parsed;
}

std::optional<QDateTime> parseIsoTime(const QString& text)
{
    // Groups 1 to 3 are the date, 4 to 7 the time with its fraction, 8 the "Z", and 9 to 11 the
    // sign, hours and minutes of an offset. The separators are optional, so "20240131T1200"
    // matches too. Being static, the pattern is built once.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(?:(Z|z)|([+-])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits only; a date such as 2023-02-30 is turned away here.
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    if (m.hasCaptured(7)) {
        // Pads or cuts the fraction to milliseconds: "5" becomes "500", and "123456" becomes
        // "123".
        const QString frac = (m.captured(7) + QStringLiteral("000")).left(3);
        ms = frac.toInt();
    }
    // Parts that were not captured convert to 0, so a date alone means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    if (m.hasCaptured(8))
        return QDateTime(date, time, Qt::UTC);
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "+08:00" gives 28800 seconds, so 12:00 with that offset is returned as 04:00 UTC;
        // "-05:30" gives -19800.
        const int offset = (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
        const QDateTime zoned(date, time, QTimeZone(offset));
        if (!zoned.isValid())
            return std::nullopt;
        return zoned.toUTC();
    }
    // Text without a zone is taken as local time.
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local;
}

QString isoTime(const QDateTime& t)
{
    // Local times get no suffix and others a "Z", so parseIsoTime reads each back as the same kind
    // of time.
    if (t.timeSpec() == Qt::LocalTime)
        return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

qint64 magnitude(qint64 v)
{
    // The smallest qint64 has no positive counterpart and negating it would overflow, so the
    // result is the maximum, one short of the true magnitude.
    if (v == std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::max();
    return v < 0 ? -v : v;
}

}
