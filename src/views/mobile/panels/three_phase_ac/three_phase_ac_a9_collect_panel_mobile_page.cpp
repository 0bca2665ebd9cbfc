#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"

#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_a9_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_setting_parts.h"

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
    // The energy tab's view lives as long as the cards; it starts at the
    // reading's counters on every opening.
    auto energyView = std::make_shared<int>(0);
    auto* cards = new MobilePanelCards(
        core,
        [energyView](const MeasuringPanelBase& c, int tab) {
            return ThreePhaseACCollect::a9MobileCards(c, tab, *energyView);
        },
        parent);
    QObject::connect(
        cards, &MobilePanelCards::actionAsked, cards, [cards, energyView](const QString& action) {
            if (action != ThreePhaseACCollect::kEnergyViewAction)
                return;
            *energyView = (*energyView + 1) % 3;
            cards->refresh();
        });
    return cards;
}

void ThreePhaseACA9CollectPanelMobilePage::openEntry(const QString& key)
{
    const QString id = core()->device() ? core()->device()->deviceId : QString();
    if (key == QLatin1String("reset_total_energy")) {
        auto* dialog
            = new CommandConfirmDialog(id, AcEnergyZero::setup(AcEnergyZero::kThreePhaseCommand), this);
        dialog->setObjectName(QStringLiteral("energyResetDialog"));
        MobileSettingParts::fitDialog(dialog);
        openTool(dialog);
    }
}
