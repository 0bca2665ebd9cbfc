#include "views/mobile/panels/three_phase_ac/three_phase_ac_collect_panel_mobile_page.h"

#include "controllers/panel/families/ac_shared/ac_energy_zero.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_setting_parts.h"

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
    if (key == QLatin1String("reset_total_energy")) {
        auto* dialog
            = new CommandConfirmDialog(id, AcEnergyZero::setup(AcEnergyZero::kThreePhaseCommand), this);
        dialog->setObjectName(QStringLiteral("energyZeroConfirmDialog"));
        MobileSettingParts::fitDialog(dialog);
        openTool(dialog);
    }
}
