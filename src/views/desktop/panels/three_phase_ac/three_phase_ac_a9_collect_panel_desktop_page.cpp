/*
 * Hands the A9 variant of the three-phase family to the shared measuring page, which receives all
 * that is specific through the base constructor.
 */
#include "views/desktop/panels/three_phase_ac/three_phase_ac_a9_collect_panel_desktop_page.h"

#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"

ThreePhaseACA9CollectPanelDesktopPage::ThreePhaseACA9CollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9), device,
        QStringLiteral("ThreePhaseACA9CollectPanelDesktopPage"), parent, std::move(services))
{
}
