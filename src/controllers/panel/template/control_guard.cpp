/*
 * Decides whether a device shared without the control right may be commanded; check() adds the
 * warning toast to a refusal.
 */
#include "controllers/panel/template/control_guard.h"

#include "models/device_model.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace ControlGuard
{

bool isRestricted(const DeviceModel& device)
{
    return device.isShared && !device.allowControl;
}

bool check(const DeviceModel& device, const QString& toastKey)
{
    if (!isRestricted(device))
        return true;
    ToastUtil::showWarning(tr_(toastKey));
    return false;
}

}
