#include "views/mobile/panels/temperature/two_channel_temperature_panel_mobile_page.h"

#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "views/mobile/panels/temperature/temp_humidity_panel_mobile_page.h"
#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"
#include "widgets/panel/mobile_panel_view.h"

TwoChannelTemperaturePanelMobilePage::TwoChannelTemperaturePanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(family(), device, services, parent)
{
    // The cards of both families read the descriptor the core runs on.
    view()->setCards(TempHumidityPanelMobilePage::makeMobileCards(*core(), view()));
}

const PanelCoreFamily& TwoChannelTemperaturePanelMobilePage::family()
{
    static const PanelCoreFamily f = [] {
        PanelCoreFamily f = TemperatureCollect::twoChannelCoreFamily(PanelPlatform::Mobile);
        f.limitsPage = [] { return new TwoChannelTempSetExceedLimitsMobilePage(); };
        return f;
    }();
    return f;
}
