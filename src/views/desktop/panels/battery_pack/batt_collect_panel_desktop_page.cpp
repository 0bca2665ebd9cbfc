/*
 * Passes the collector's family descriptor, the device and a fixed page name to MeasuringPanelPage
 * and adds no behaviour of its own.
 */
#include "views/desktop/panels/battery_pack/batt_collect_panel_desktop_page.h"

#include "views/desktop/panels/battery_pack/batt_collect_family.h"

BattCollectPanelDesktopPage::BattCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(BattCollect::family(), device, QStringLiteral("BattCollectPanelDesktopPage"), parent,
        std::move(services))
{
}
