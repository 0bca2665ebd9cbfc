#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "views/mobile/panels/dc/dc_collect_measure_offset_mobile_page.h"
#include "views/mobile/panels/dc/set_dccj_samp_r_mobile_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_setting_parts.h"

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

void DCCollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_shunt"))
        openTool(new SetDccjSampRMobilePage(id, toolParent(), services()));
    else if (key == QLatin1String("measurement_zero"))
        openTool(new MobileZeroConfirmDialog(id, DCCollect::kZeroCommands, this));
    else if (key == QLatin1String("set_measure_offset"))
        openTool(new DCCollectMeasureOffsetMobilePage(id, core()->settings(), toolParent(), services()));
}
