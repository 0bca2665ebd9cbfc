#pragma once

class DeviceModel;
class QString;

// The control-right guard of the live panels: a device shared to this account
// without the control right may be watched but not commanded.
namespace ControlGuard
{

bool isRestricted(const DeviceModel& device);
// True when the device may be commanded; otherwise the warning toast (a
// translation key) and false.
bool check(const DeviceModel& device, const QString& toastKey);

}
