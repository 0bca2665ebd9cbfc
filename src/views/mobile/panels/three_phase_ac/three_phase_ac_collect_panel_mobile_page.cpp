#include "views/mobile/panels/three_phase_ac/three_phase_ac_collect_panel_mobile_page.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

using namespace ThreePhaseACCollect;

ThreePhaseACCollectPanelMobilePage::ThreePhaseACCollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(coreFamily(Model::A8), device, services, parent)
{
    m_cards = new MobilePanelCards(
        *core(),
        [this](const MeasuringPanelBase& c, int view) { return mobileCards(c, view, m_energyPeriod); },
        view());
    connect(m_cards, &MobilePanelCards::cycled, this, [this] {
        m_energyPeriod = (m_energyPeriod + 1) % kEnergyPeriods;
        m_cards->refresh();
    });
    view()->setCards(m_cards);
}

void ThreePhaseACCollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_current_transformer"))
        openTool(new CurrentTransformerMobilePage(
            id, CurrentTransformerSetup::threePhase(), toolParent(), services()));
    else if (key == QLatin1String("reset_total_energy"))
        openTool(new EnergyZeroConfirmMobileDialog(id, AcEnergyZero::kThreePhaseCommand, this));
}
