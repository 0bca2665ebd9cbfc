/*
 * Extracts the device type from the device id, uses it to choose the AC or DC descriptor, and
 * leaves the rest to MeasuringPanelPage.
 */
#include "views/desktop/panels/single_voltage/single_voltage_collect_panel_desktop_page.h"

#include "models/device_model.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"

// The type comes from the id alone.
SingleVoltageCollectPanelDesktopPage::SingleVoltageCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(SingleVoltageCollect::family(DeviceModel::_extractDeviceTypeFromId(device.deviceId)),
        device, QStringLiteral("SingleVoltageCollectPanelDesktopPage"), parent, std::move(services))
{
}
