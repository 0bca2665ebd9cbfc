/*
 * Maps a menu action to the dialog opener that the page set's subclass implements.
 */
#include "widgets/device_card/device_card_actions.h"

#include <array>
#include <utility>

void DeviceCardActions::run(
    DeviceCardRules::Action action, QWidget* context, const PageServices& services, const DeviceModel& device)
{
    using Action = DeviceCardRules::Action;
    using Open = void (DeviceCardActions::*)(QWidget*, const PageServices&, const DeviceModel&);
    // The pointers name pure virtual functions, so the call through them below still reaches the
    // subclass's override. An action needs a row here to open anything.
    static constexpr std::array<std::pair<Action, Open>, 6> kOpen { {
        { Action::EditName, &DeviceCardActions::openEditName },
        { Action::EditAddress, &DeviceCardActions::openEditAddress },
        { Action::Share, &DeviceCardActions::openShare },
        { Action::AddToGroup, &DeviceCardActions::openAddToGroup },
        { Action::RemoveFromGroup, &DeviceCardActions::openRemoveFromGroup },
        { Action::DeleteCard, &DeviceCardActions::openDeleteCard },
    } };
    // An action without a row falls through and opens nothing.
    for (const auto& [a, open] : kOpen)
        if (a == action)
            (this->*open)(context, services, device);
}
