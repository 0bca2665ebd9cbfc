/*
 * Runs the generic measuring-panel page as the A8 panel: the constructor picks the A8 variant of
 * the three-phase descriptor and passes everything else on unchanged.
 */
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_panel_desktop_page.h"

#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"

ThreePhaseACCollectPanelDesktopPage::ThreePhaseACCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A8), device,
        QStringLiteral("ThreePhaseACCollectPanelDesktopPage"), parent, std::move(services))
{
}
