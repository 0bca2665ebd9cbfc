#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_collect_panel_mobile_page.h"

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "views/mobile/panels/multi_channel_dc/multi_channel_dc_energy_reset_mobile_dialog.h"
#include "views/mobile/panels/multi_channel_dc/set_voltage_current_range_mobile_page.h"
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

void MultiChannelDCCollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_voltage_current_range"))
        openTool(new SetVoltageCurrentRangeMobilePage(id, toolParent(), services()));
    else if (key == QLatin1String("reset_total_energy"))
        openTool(new MultiChannelDCEnergyResetMobileDialog(id, this));
}
