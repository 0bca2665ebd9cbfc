#include "views/mobile/panels/battery_pack/batt_collect_panel_mobile_page.h"

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "models/device_model.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"
#include "widgets/panel/mobile_panel_view.h"

BattCollectPanelMobilePage::BattCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(BattCollect::coreFamily(), device, services, parent)
    , m_cards(new BattCollectMobileCards(*core(), view()))
{
    view()->setCards(m_cards);
}

void BattCollectPanelMobilePage::openEntry(const QString& key)
{
    if (key == QLatin1String("set_series_count") && core()->device())
        openTool(new BattSeriesSettingsMobilePage(core()->device()->deviceId, toolParent(), services()));
}
