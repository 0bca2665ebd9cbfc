#include "views/mobile/panels/transmitter/d9_transmitter_panel_mobile_page.h"

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "models/device_model.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

D9TransmitterPanelMobilePage::D9TransmitterPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(D9Transmitter::coreFamily(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* D9TransmitterPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return D9Transmitter::mobileCards(c); }, parent);
}
