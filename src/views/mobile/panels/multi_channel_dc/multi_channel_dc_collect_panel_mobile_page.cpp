#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_collect_panel_mobile_page.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "models/device_model.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

MultiChannelDCCollectPanelMobilePage::MultiChannelDCCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(MultiChannelDCCollect::coreFamily(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* MultiChannelDCCollectPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(core, &MultiChannelDCCollect::mobileCards, parent);
}
