#include "views/mobile/panels/multimeter/h5_bus_tabs.h"

#include "models/device_model.h"
#include "views/placeholder_page.h"

namespace H5BusTabs
{

// Until the phone's terminal pages take their place, each tab names the page
// it will hold.
QWidget* makeSerialBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    Q_UNUSED(device);
    Q_UNUSED(services);
    return new PlaceholderPage(
        QStringLiteral("UartRs485PanelMobilePage"), QStringLiteral("uart_rs485"), parent);
}

QWidget* makeCanBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    Q_UNUSED(device);
    Q_UNUSED(services);
    return new PlaceholderPage(QStringLiteral("CanPanelMobilePage"), QStringLiteral("can"), parent);
}

}
