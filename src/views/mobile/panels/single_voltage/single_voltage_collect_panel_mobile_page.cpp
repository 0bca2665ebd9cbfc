#include "views/mobile/panels/single_voltage/single_voltage_collect_panel_mobile_page.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "models/device_model.h"

SingleVoltageCollectPanelMobilePage::SingleVoltageCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(SingleVoltageCollect::coreFamily(device.deviceType), device, services, parent)
{
}
