#include "views/mobile/home/mobile_device_dialogs.h"

#include "models/device_model.h"

// The card's side of each dialog: the card's debug lines, no share trace.

void MobileDeviceDialogs::openEditName(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    editName(context, services, device, From::Card);
}

void MobileDeviceDialogs::openEditAddress(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    editAddress(context, services, device, From::Card);
}

void MobileDeviceDialogs::openShare(QWidget* context, const PageServices& services, const DeviceModel& device)
{
    share(context, services, device, From::Card);
}

void MobileDeviceDialogs::openAddToGroup(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    addToGroup(context, services, device);
}

void MobileDeviceDialogs::openRemoveFromGroup(
    QWidget*, const PageServices& services, const DeviceModel& device)
{
    removeFromGroup(services, device.deviceId);
}

void MobileDeviceDialogs::openDeleteCard(
    QWidget* context, const PageServices& services, const DeviceModel& device)
{
    deleteCard(context, services, device);
}
