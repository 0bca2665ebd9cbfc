#include "models/notification_contact.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

NotificationContact NotificationContact::fromJson(const nlohmann::json& j)
{
    if (!jr::has(j, "id"))
        throw JsonFormatError("a contact lacks \"id\"");
    if (!jr::has(j, "value"))
        throw JsonFormatError("a contact lacks \"value\"");
    return NotificationContact { jr::integer(j, "id"), jr::text(j, "value") };
}

nlohmann::ordered_json NotificationContact::toJson() const
{
    nlohmann::ordered_json j;
    j["id"] = id;
    j["value"] = value.toStdString();
    return j;
}

namespace
{

QList<NotificationContact> contacts(const nlohmann::json& j, const char* key)
{
    QList<NotificationContact> out;
    const auto* list = jr::find(j, key);
    if (!list)
        return out;
    if (!list->is_array())
        throw JsonFormatError(std::string("\"") + key + "\" must be a list, got " + jr::typeName(*list));
    for (const auto& e : *list) {
        if (!e.is_object())
            throw JsonFormatError(std::string("a \"") + key + "\" entry must be an object");
        out << NotificationContact::fromJson(e);
    }
    return out;
}

nlohmann::ordered_json list(const QList<NotificationContact>& contacts)
{
    auto a = nlohmann::ordered_json::array();
    for (const auto& c : contacts)
        a.push_back(c.toJson());
    return a;
}

}

NotificationContactsResponse NotificationContactsResponse::fromJson(const nlohmann::json& j)
{
    NotificationContactsResponse r;
    r.emails = contacts(j, "emails");
    r.phoneNumbers = contacts(j, "phone_numbers");
    return r;
}

nlohmann::ordered_json NotificationContactsResponse::toJson() const
{
    nlohmann::ordered_json j;
    j["emails"] = list(emails);
    j["phone_numbers"] = list(phoneNumbers);
    return j;
}
