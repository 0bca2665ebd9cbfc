/*
 * Converts a device's view settings to and from JSON, makes changed copies and unpacks the battery
 * cell mask. toJson writes every field, with null for an absent text, and fromJson reads null as
 * absent, so a saved record comes back equal. The mask stays a plain text in storage and is turned
 * into flags when battVisibleCells is called.
 */
#include "models/device_settings.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

DeviceSettings DeviceSettings::fromJson(const nlohmann::json& j)
{
    DeviceSettings s(jr::text(j, "deviceId"));
    // The fallbacks here repeat the member initialisers of the class; change both together, or a
    // record lacking a key will differ from a newly made one.
    s.hideButtonPanel = jr::boolean(j, "hideButtonPanel", false);
    s.showVoltage = jr::boolean(j, "showVoltage", true);
    s.showCurrentMa = jr::boolean(j, "showCurrentMa", true);
    s.showCurrentA = jr::boolean(j, "showCurrentA", true);
    s.markWithoutNote = jr::boolean(j, "markWithoutNote", false);
    s.listOnlyMarked = jr::boolean(j, "listOnlyMarked", false);
    s.lastQueryStartTime = jr::optText(j, "lastQueryStartTime");
    s.lastQueryEndTime = jr::optText(j, "lastQueryEndTime");
    s.battVisibleCellIndices = jr::optText(j, "battVisibleCellIndices");
    return s;
}

nlohmann::ordered_json DeviceSettings::toJson() const
{
    // The nlohmann::ordered_json casts give both branches of the conditional the same type.
    auto text = [](const std::optional<QString>& t) {
        return t ? nlohmann::ordered_json(t->toStdString()) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json j;
    j["deviceId"] = deviceId.toStdString();
    j["hideButtonPanel"] = hideButtonPanel;
    j["showVoltage"] = showVoltage;
    j["showCurrentMa"] = showCurrentMa;
    j["showCurrentA"] = showCurrentA;
    j["markWithoutNote"] = markWithoutNote;
    j["listOnlyMarked"] = listOnlyMarked;
    j["lastQueryStartTime"] = text(lastQueryStartTime);
    j["lastQueryEndTime"] = text(lastQueryEndTime);
    j["battVisibleCellIndices"] = text(battVisibleCellIndices);
    return j;
}

DeviceSettings DeviceSettings::copyWith(const DeviceSettingsChanges& c) const
{
    DeviceSettings s = *this;
    s.hideButtonPanel = c.hideButtonPanel.value_or(hideButtonPanel);
    s.showVoltage = c.showVoltage.value_or(showVoltage);
    s.showCurrentMa = c.showCurrentMa.value_or(showCurrentMa);
    s.showCurrentA = c.showCurrentA.value_or(showCurrentA);
    s.markWithoutNote = c.markWithoutNote.value_or(markWithoutNote);
    s.listOnlyMarked = c.listOnlyMarked.value_or(listOnlyMarked);
    // An empty change is skipped, so a stored text can be replaced, even by an empty one, but not
    // reset to absent here.
    if (c.lastQueryStartTime)
        s.lastQueryStartTime = c.lastQueryStartTime;
    if (c.lastQueryEndTime)
        s.lastQueryEndTime = c.lastQueryEndTime;
    if (c.battVisibleCellIndices)
        s.battVisibleCellIndices = c.battVisibleCellIndices;
    return s;
}

std::optional<QList<bool>> DeviceSettings::battVisibleCells() const
{
    // Guards the at() calls below. A longer text is accepted and its characters past the 32nd are
    // ignored.
    if (!battVisibleCellIndices || battVisibleCellIndices->size() < 32)
        return std::nullopt;
    QList<bool> cells;
    // Any character but "1" hides the cell: a mask starting "10x1" gives true, false, false, true.
    for (int i = 0; i < 32; ++i)
        cells << (battVisibleCellIndices->at(i) == QLatin1Char('1'));
    return cells;
}
