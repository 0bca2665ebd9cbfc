#include "views/mobile/panels/temperature/temp_humidity_panel_mobile_page.h"

#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

TempHumidityPanelMobilePage::TempHumidityPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(family(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* TempHumidityPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return TemperatureCollect::mobileCards(c); }, parent);
}

const PanelCoreFamily& TempHumidityPanelMobilePage::family()
{
    static const PanelCoreFamily f = [] {
        PanelCoreFamily f = TemperatureCollect::tempHumidityCoreFamily(PanelPlatform::Mobile);
        f.limitsPage = [] { return new TempHumiditySetExceedLimitsMobilePage(); };
        return f;
    }();
    return f;
}
