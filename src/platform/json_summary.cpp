#include "platform/json_summary.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace jsonlog
{

namespace
{

// An id longer than any real one is cut: it is only there to tell devices apart.
constexpr qsizetype kIdShown = 32;

template <class Json> QString shape(const Json& v)
{
    if (v.is_string())
        return QStringLiteral("text of %1 bytes").arg(v.template get_ref<const std::string&>().size());
    if (v.is_array())
        return QStringLiteral("list of %1").arg(v.size());
    if (v.is_object())
        return QStringLiteral("object of %1 members").arg(v.size());
    return QString::fromStdString(v.dump()); // a number, a flag or null: a few characters
}

template <class Json> QString summaryOf(const Json& v)
{
    if (!v.is_object())
        return shape(v);
    QStringList parts;
    const auto code = v.find("code");
    const auto data = v.find("data");
    if (code != v.end() && code->is_primitive() && !code->is_string())
        parts << QStringLiteral("code ") + QString::fromStdString(code->dump());
    if (data != v.end())
        parts << QStringLiteral("data: ") + shape(*data);
    if (parts.isEmpty())
        parts << shape(v);
    for (const char* key : { "deviceId", "device_id" }) {
        const auto id = v.find(key);
        if (id != v.end() && id->is_string()) {
            // Cut before it is converted: the id may be as long as the answer.
            const std::string_view text(id->template get_ref<const std::string&>());
            const std::string_view head = text.substr(0, size_t(kIdShown) * 4);
            parts << QLatin1String(key) + QLatin1Char(' ')
                    + QString::fromUtf8(head.data(), qsizetype(head.size())).left(kIdShown);
            break;
        }
    }
    return parts.join(QStringLiteral(", "));
}

}

QString summary(const nlohmann::json& value)
{
    return summaryOf(value);
}

QString summary(const nlohmann::ordered_json& value)
{
    return summaryOf(value);
}

}
