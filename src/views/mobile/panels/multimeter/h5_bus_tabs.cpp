#include "views/mobile/panels/multimeter/h5_bus_tabs.h"

#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"

namespace H5BusTabs
{

// The terminals' own phone pages as tabs: the multimeter page keeps the
// header, the way back and the cloud button.
QWidget* makeSerialBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    return new UartRs485PanelMobilePage(device, parent, services, UartRs485PanelMobilePage::Embedding::Tab);
}

QWidget* makeCanBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    return new CanPanelMobilePage(device, parent, services, CanPanelMobilePage::Embedding::Tab);
}

}
