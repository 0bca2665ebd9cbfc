/*
 * Hands the shared family descriptor, the device and a fixed page name to MeasuringPanelPage,
 * which does the work; this class adds no behaviour of its own.
 */
#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_panel_desktop_page.h"

#include "views/desktop/panels/single_phase_ac/single_phase_ac_collect_family.h"

SinglePhaseACCollectPanelDesktopPage::SinglePhaseACCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(SinglePhaseACCollect::family(), device,
        QStringLiteral("SinglePhaseACCollectPanelDesktopPage"), parent, std::move(services))
{
}
