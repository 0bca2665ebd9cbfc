#pragma once

#include "models/device_model.h"
#include "utils/device_card/home_icon_kind.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The rules both page sets' home cards follow, kept as tables: which models
// have no notices bell, which icon stands for a connection, what the group
// chip says without a group, how the age chip is toned and which entries the
// card menu offers (and which action each one opens).
namespace DeviceCardRules
{

// The actions of the card menu, one per entry.
enum class Action { EditName, EditAddress, Share, AddToGroup, RemoveFromGroup, DeleteCard };

// When an entry is offered for a record.
enum class Offered { Always, NotShared, InGroup };

struct MenuEntry {
    const char* value; // what the menu carries and a selection names
    const char* textKey; // the entry's translated text
    Offered offered;
    Action action;
    HomeIconKind icon; // where the page set shows icons in its menu
};

// The menu's entries, in order.
const QList<MenuEntry>& menuEntries();
// The entries offered for the live record: {value, translated text}.
QList<QPair<QString, QString>> menuItems(const DeviceModel& device);
// The entry a selected value names; none for an unknown value.
std::optional<MenuEntry> menuEntry(const QString& value);

// Whether the model's card shows the notices bell.
bool hasBell(const DeviceModel& device);
// The icon of the header's connection (by its type, online or not).
HomeIconKind connectionIcon(const DeviceModel& device);
// The group chip's text: the group's name, or "unassigned_group".
QString groupText(const DeviceModel& device);

// How the age chip under the buttons is toned: a measurement's time, or only
// a status time of a device online or offline.
enum class AgeTone { Measured, StatusOnline, StatusOffline };
AgeTone ageTone(const DeviceModel& device);

} // namespace DeviceCardRules
