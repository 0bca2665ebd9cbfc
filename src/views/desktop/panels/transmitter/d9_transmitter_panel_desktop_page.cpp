#include "views/desktop/panels/transmitter/d9_transmitter_panel_desktop_page.h"

#include "views/desktop/panels/transmitter/d9_transmitter_family.h"

// Starts the generic measuring-panel page with the D9 transmitter's descriptor, a shared static
// that outlives the page.
D9TransmitterPanelDesktopPage::D9TransmitterPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(D9Transmitter::family(), device, QStringLiteral("D9TransmitterPanelDesktopPage"),
        parent, std::move(services))
{
}
