/*
 * Passes the no-display model of the multimeter family, the device and a page name to
 * MeasuringPanelPage, which does the rest; nothing is added here.
 */
#include "views/desktop/panels/multimeter/multimeter_nolcd_panel_desktop_page.h"

#include "views/desktop/panels/multimeter/multimeter_family.h"

MultimeterNolcdPanelDesktopPage::MultimeterNolcdPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(Multimeter::family(Multimeter::Model::NoLcd), device,
        QStringLiteral("MultimeterNolcdPanelDesktopPage"), parent, std::move(services))
{
}
