#include "views/desktop/home/device_actions.h"

#include "models/device_model.h"

// The card's side of each dialog.

void DeviceActions::openEditName(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    showEditNameDialog(context, services, device, Side::Card);
}

void DeviceActions::openEditAddress(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    showEditAddressDialog(context, services, device, Side::Card);
}

void DeviceActions::openShare(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    showShareDialog(context, services, device);
}

void DeviceActions::openAddToGroup(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    showAddToGroupDialog(context, services, device);
}

void DeviceActions::openRemoveFromGroup(QWidget*, const PageServices& services, const DeviceModel& device)
{
    removeDeviceFromGroup(services, device.deviceId);
}

void DeviceActions::openDeleteCard(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    showDeleteCardDialog(context, services, device);
}
