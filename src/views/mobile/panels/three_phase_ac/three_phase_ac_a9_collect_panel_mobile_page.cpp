#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/ac_shared/energy_zero_confirm_mobile_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"

#include <memory>

using ThreePhaseACCollect::Model;

ThreePhaseACA9CollectPanelMobilePage::ThreePhaseACA9CollectPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(ThreePhaseACCollect::coreFamily(Model::A9), device, services, parent)
{
    view()->setCards(makeMobileCards(*core(), view()));
}

MobilePanelCards* ThreePhaseACA9CollectPanelMobilePage::makeMobileCards(
    MeasuringPanelBase& core, QWidget* parent)
{
    // The energy view's period lives as long as the cards; it starts at the
    // meter's totals on every opening.
    auto period = std::make_shared<int>(ThreePhaseACCollect::MeterTotals);
    auto* cards = new MobilePanelCards(
        core,
        [period](const MeasuringPanelBase& c, int view) {
            return ThreePhaseACCollect::a9MobileCards(c, view, *period);
        },
        parent);
    QObject::connect(cards, &MobilePanelCards::cycled, cards, [cards, period] {
        *period = (*period + 1) % ThreePhaseACCollect::kEnergyPeriods;
        cards->refresh();
    });
    return cards;
}

void ThreePhaseACA9CollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("set_current_transformer"))
        openTool(new CurrentTransformerMobilePage(
            id, CurrentTransformerSetup::threePhaseWithNeutral(), toolParent(), services()));
    else if (key == QLatin1String("reset_total_energy"))
        openTool(new EnergyZeroConfirmMobileDialog(id, AcEnergyZero::kThreePhaseCommand, this));
}
