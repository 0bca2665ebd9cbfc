#include "views/mobile/panels/single_phase_ac/single_phase_ac_collect_panel_mobile_page.h"

#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

SinglePhaseACCollectPanelMobilePage::SinglePhaseACCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(SinglePhaseACCollect::coreFamily(), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

QWidget* SinglePhaseACCollectPanelMobilePage::makeMobileCards(MeasuringPanelBase& core, QWidget* parent)
{
    return new MobilePanelCards(
        core, [](const MeasuringPanelBase& c, int) { return SinglePhaseACCollect::mobileCards(c); }, parent);
}

void SinglePhaseACCollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_current_transformer"))
        openTool(new CurrentTransformerMobilePage(
            id, CurrentTransformerSetup::singlePhase(), toolParent(), services()));
    else if (key == QLatin1String("reset_total_energy"))
        openTool(new EnergyZeroConfirmMobileDialog(id, AcEnergyZero::kSinglePhaseCommand, this));
}
