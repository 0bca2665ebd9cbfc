#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "models/device_model.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

DCCollectPanelMobilePage::DCCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(DCCollect::coreFamily(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* DCCollectPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return DCCollect::mobileCards(c); }, parent);
}
