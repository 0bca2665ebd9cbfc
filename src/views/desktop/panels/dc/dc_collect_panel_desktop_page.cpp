/*
 * Binds the shared measuring panel page to DCCollect::family(), which supplies its cards, settings
 * entries and cloud data page.
 */
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"

#include "views/desktop/panels/dc/dc_collect_family.h"

DCCollectPanelDesktopPage::DCCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(
        DCCollect::family(), device, QStringLiteral("DCCollectPanelDesktopPage"), parent, std::move(services))
{
}
