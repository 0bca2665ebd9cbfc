/*
 * Answers the questions a home card asks about its device from small constant tables and the
 * record's current fields. menuItems filters the menu table for one device and hands out plain
 * values; menuEntry later turns a selected value back into its table entry, so the value strings
 * have to be unique.
 */
#include "utils/device_card/device_card_rules.h"

#include "translations/app_translations.h"

#include <algorithm>
#include <array>
#include <utility>

namespace DeviceCardRules
{

namespace
{

// Models whose card has no notices page to open.
constexpr std::array kNoBellModels { "G4", "R5" };

// Types not listed here get the fallback icon below.
constexpr std::array<std::pair<ConnectionType, HomeIconKind>, 2> kConnectionIcons { {
    { ConnectionType::wifi, HomeIconKind::Wifi },
    { ConnectionType::lte4g, HomeIconKind::Cellular },
} };
constexpr HomeIconKind kNoConnectionIcon = HomeIconKind::WifiOff;

bool offeredFor(Offered offered, const DeviceModel& d)
{
    switch (offered) {
    case Offered::Always:
        return true;
    case Offered::NotShared:
        return !d.isShared;
    case Offered::InGroup:
        return bool(d.groupId);
    }
    // Reached only by a value outside the cases above: an entry with an unhandled rule stays
    // hidden.
    return false;
}

} // namespace

const QList<MenuEntry>& menuEntries()
{
    // The order here is the order on screen. The value and the text key are separate and differ
    // for "share" and "delete", so a selection must be matched by value.
    static const QList<MenuEntry> entries {
        { "edit_name", "edit_name", Offered::Always, Action::EditName, HomeIconKind::Edit },
        { "edit_address", "edit_address", Offered::Always, Action::EditAddress, HomeIconKind::Location },
        { "share", "share_this_device", Offered::NotShared, Action::Share, HomeIconKind::Share },
        { "add_to_group", "add_to_group", Offered::Always, Action::AddToGroup, HomeIconKind::FolderOutline },
        { "remove_from_group", "remove_from_group", Offered::InGroup, Action::RemoveFromGroup,
            HomeIconKind::GroupOff },
        { "delete", "delete_card", Offered::Always, Action::DeleteCard, HomeIconKind::Delete },
    };
    return entries;
}

QList<QPair<QString, QString>> menuItems(const DeviceModel& device)
{
    QList<QPair<QString, QString>> items;
    for (const MenuEntry& e : menuEntries())
        if (offeredFor(e.offered, device))
            items.append({ QString::fromLatin1(e.value), tr_(e.textKey) });
    return items;
}

std::optional<MenuEntry> menuEntry(const QString& value)
{
    // Searches the full table without asking offeredFor, so "share" is found even for a shared
    // device that was not offered it.
    const auto& entries = menuEntries();
    const auto it = std::find_if(
        entries.begin(), entries.end(), [&](const MenuEntry& e) { return value == QLatin1String(e.value); });
    if (it == entries.end())
        return std::nullopt;
    return *it;
}

bool hasBell(const DeviceModel& device)
{
    // The model must match exactly, including case; any other model has a bell.
    return std::none_of(kNoBellModels.begin(), kNoBellModels.end(),
        [&](const char* model) { return device.deviceType == QLatin1String(model); });
}

HomeIconKind connectionIcon(const DeviceModel& device)
{
    for (const auto& [type, icon] : kConnectionIcons)
        if (device.connectionType == type)
            return icon;
    return kNoConnectionIcon;
}

QString groupText(const DeviceModel& device)
{
    // A missing name and an empty one are treated alike.
    const QString group = device.groupName.value_or(QString());
    return group.isEmpty() ? tr_("unassigned_group") : group;
}

AgeTone ageTone(const DeviceModel& device)
{
    // A measurement outranks the online state: an offline device that has one is still toned as
    // Measured.
    if (device.lastMeasurement)
        return AgeTone::Measured;
    return device.deviceOnline ? AgeTone::StatusOnline : AgeTone::StatusOffline;
}

} // namespace DeviceCardRules
