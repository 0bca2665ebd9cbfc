#pragma once

#include "models/json_format_error.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One alarm contact of the account: an e-mail address or a phone number.
struct NotificationContact {
    qint64 id = 0;
    QString value;

    // "id" (integer) and "value" (text) are required; else JsonFormatError.
    static NotificationContact fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;

    bool operator==(const NotificationContact&) const = default;
};

// The account's contacts as the contact query returns them.
struct NotificationContactsResponse {
    QList<NotificationContact> emails;
    QList<NotificationContact> phoneNumbers;

    // Absent lists are empty; a list must hold objects, each a valid contact,
    // or the whole reading throws JsonFormatError.
    static NotificationContactsResponse fromJson(const nlohmann::json& j);
    // {"emails": [...], "phone_numbers": [...]}
    nlohmann::ordered_json toJson() const;

    bool operator==(const NotificationContactsResponse&) const = default;
};
