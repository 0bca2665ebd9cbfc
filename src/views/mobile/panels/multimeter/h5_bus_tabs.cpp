#include "views/mobile/panels/multimeter/h5_bus_tabs.h"

#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"

namespace H5BusTabs
{

// The terminals' own phone pages, built with the device, as the tabs' bodies
// under the tab bar (each with its way back, names and cloud button, as the
// multimeter tab has them).
QWidget* makeSerialBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    return new UartRs485PanelMobilePage(device, parent, services);
}

QWidget* makeCanBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    return new CanPanelMobilePage(device, parent, services);
}

}
