#include "models/terminal_send_items.h"

#include "platform/json_depth.h"

#include <nlohmann/json.hpp>

namespace
{

std::optional<nlohmann::json> parseObject(const QString& text)
{
    nlohmann::json j = jsondepth::parseOrDiscarded<nlohmann::json>(text.toStdString());
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    return j;
}

// A text member: absent or null gives "", any other type fails.
bool readText(const nlohmann::json& j, const char* key, QString& out)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string())
        return false;
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

}

QString UartSendItem::toJson() const
{
    nlohmann::ordered_json j;
    j["isHex"] = isHex;
    j["data"] = data.toStdString();
    return QString::fromStdString(j.dump());
}

std::optional<UartSendItem> UartSendItem::fromJson(const QString& text)
{
    const auto j = parseObject(text);
    if (!j)
        return std::nullopt;
    UartSendItem item;
    const auto hex = j->find("isHex");
    if (hex != j->end() && !hex->is_null()) {
        if (!hex->is_boolean())
            return std::nullopt;
        item.isHex = hex->get<bool>();
    }
    if (!readText(*j, "data", item.data))
        return std::nullopt;
    return item;
}

QString CanSendItem::toJson() const
{
    nlohmann::ordered_json j;
    j["type"] = type.toStdString();
    j["id"] = id.toStdString();
    j["data"] = data.toStdString();
    return QString::fromStdString(j.dump());
}

std::optional<CanSendItem> CanSendItem::fromJson(const QString& text)
{
    const auto j = parseObject(text);
    if (!j)
        return std::nullopt;
    CanSendItem item;
    if (!readText(*j, "type", item.type) || !readText(*j, "id", item.id) || !readText(*j, "data", item.data))
        return std::nullopt;
    return item;
}
