#pragma once

#include "models/json_format_error.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What DeviceSettings::copyWith may change; an empty field keeps its value.
struct DeviceSettingsChanges {
    std::optional<bool> hideButtonPanel = {};
    std::optional<bool> showVoltage = {};
    std::optional<bool> showCurrentMa = {};
    std::optional<bool> showCurrentA = {};
    std::optional<bool> markWithoutNote = {};
    std::optional<bool> listOnlyMarked = {};
    std::optional<QString> lastQueryStartTime = {};
    std::optional<QString> lastQueryEndTime = {};
    std::optional<QString> battVisibleCellIndices = {};
};

// Per-device view settings of the live panels and history pages; the
// preference store keeps one per device. The JSON keys are the field names.
class DeviceSettings
{
public:
    QString deviceId;
    bool hideButtonPanel = false;
    bool showVoltage = true;
    bool showCurrentMa = true;
    bool showCurrentA = true;
    bool markWithoutNote = false;
    bool listOnlyMarked = false;
    std::optional<QString> lastQueryStartTime; // ISO-8601 text
    std::optional<QString> lastQueryEndTime; // ISO-8601 text
    // 32 characters; character i "1" when battery cell i+1 is shown.
    std::optional<QString> battVisibleCellIndices;

    DeviceSettings() = default;
    explicit DeviceSettings(QString deviceId)
        : deviceId(std::move(deviceId))
    {
    }

    // Strict: flags must be booleans and texts text, else JsonFormatError.
    // Absent keys take the defaults above (the id: the empty text).
    static DeviceSettings fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
    // deviceId is always kept.
    DeviceSettings copyWith(const DeviceSettingsChanges& changes) const;

    // The 32 visibility flags of battVisibleCellIndices, or none when it is
    // absent or shorter than 32 characters.
    std::optional<QList<bool>> battVisibleCells() const;

    bool operator==(const DeviceSettings&) const = default;
};
