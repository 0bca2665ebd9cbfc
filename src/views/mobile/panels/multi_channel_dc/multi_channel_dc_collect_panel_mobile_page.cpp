#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_collect_panel_mobile_page.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "models/device_model.h"

MultiChannelDCCollectPanelMobilePage::MultiChannelDCCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(MultiChannelDCCollect::coreFamily(), device, services, parent)
{
}
