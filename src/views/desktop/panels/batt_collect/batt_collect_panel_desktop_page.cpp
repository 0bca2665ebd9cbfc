/*
 * Opens the measuring panel page for one device, configured entirely by the shared
 * BattCollect::family() description.
 */
#include "views/desktop/panels/batt_collect/batt_collect_panel_desktop_page.h"

#include "views/desktop/panels/batt_collect/batt_collect_family.h"

BattCollectPanelDesktopPage::BattCollectPanelDesktopPage(const DeviceModel& device, QWidget* parent)
    : MeasuringPanelPage(BattCollect::family(), device, QStringLiteral("BattCollectPanelDesktopPage"), parent)
{
}
