#pragma once

#include <QString>

#include <optional>

// One entry of the serial terminal's send lists: the text as typed (hex
// entries of the history upper-cased) and whether it is hex digits.
// Stored as the JSON text {"isHex": bool, "data": text}.
struct UartSendItem {
    bool isHex = false;
    QString data;

    QString toJson() const;
    // A missing "isHex" reads as false and a missing "data" as "". None for a
    // text that is not a JSON object or whose members have other types.
    static std::optional<UartSendItem> fromJson(const QString& text);
    bool operator==(const UartSendItem&) const = default;
};

// One entry of the CAN terminal's send lists: the frame kind as the
// translated label of the language active when the entry was made, the ID and
// the spaced data in hex. Stored as the JSON text {"type", "id", "data"}.
struct CanSendItem {
    QString type;
    QString id;
    QString data;

    QString toJson() const;
    // A missing or null member reads as "". None for a text that is not a
    // JSON object or whose members are not texts.
    static std::optional<CanSendItem> fromJson(const QString& text);
    bool operator==(const CanSendItem&) const = default;
};
