#include "models/notification_contact.h"

#include "models/json_reader.h"
#include "platform/off_thread.h"

#include <nlohmann/json.hpp>

#include <exception>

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

// Below this many entries in all, the two lists are read in turn.
constexpr size_t kSideBySide = 4096;

QList<NotificationContact> contacts(const nlohmann::json& j, const char* key)
{
    QList<NotificationContact> out;
    const auto* list = jr::find(j, key);
    if (!list)
        return out;
    if (!list->is_array())
        throw JsonFormatError(std::string("\"") + key + "\" must be a list, got " + jr::typeName(*list));
    out.reserve(qsizetype(list->size()));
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
    const auto* emails = jr::find(j, "emails");
    const auto* phones = jr::find(j, "phone_numbers");
    const auto sizeOf
        = [](const nlohmann::json* list) { return list && list->is_array() ? list->size() : 0; };
    if (sizeOf(emails) + sizeOf(phones) < kSideBySide) {
        r.emails = contacts(j, "emails");
        r.phoneNumbers = contacts(j, "phone_numbers");
        return r;
    }
    // Long lists read side by side; the e-mail list's fault is the one told
    // when both have one, as when they are read in turn.
    std::exception_ptr faults[2];
    offthread::inParallel(2, [&](int part) {
        try {
            if (part == 0)
                r.emails = contacts(j, "emails");
            else
                r.phoneNumbers = contacts(j, "phone_numbers");
        } catch (...) {
            faults[part] = std::current_exception();
        }
    });
    for (const std::exception_ptr& fault : faults)
        if (fault)
            std::rethrow_exception(fault);
    return r;
}

nlohmann::ordered_json NotificationContactsResponse::toJson() const
{
    nlohmann::ordered_json j;
    j["emails"] = list(emails);
    j["phone_numbers"] = list(phoneNumbers);
    return j;
}
