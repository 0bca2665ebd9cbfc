#include "views/mobile/panels/transmitter/d9_transmitter_panel_mobile_page.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "models/device_model.h"

D9TransmitterPanelMobilePage::D9TransmitterPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(D9Transmitter::coreFamily(), device, services, parent)
{
}
