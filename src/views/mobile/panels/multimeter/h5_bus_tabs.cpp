#include "views/mobile/panels/multimeter/h5_bus_tabs.h"

#include "models/device_model.h"
#include "views/placeholder_page.h"

namespace H5BusTabs
{

// Until the phone's terminal pages take their place, each tab says that its
// function is still to come.
QWidget* makeSerialBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    Q_UNUSED(device);
    Q_UNUSED(services);
    return new TitledMessagePage(QStringLiteral("uart_rs485"), QStringLiteral("function_under_development"),
        true, QStringLiteral("UartRs485PanelMobilePage"), parent);
}

QWidget* makeCanBody(const DeviceModel& device, QWidget* parent, const PageServices& services)
{
    Q_UNUSED(device);
    Q_UNUSED(services);
    return new TitledMessagePage(QStringLiteral("can"), QStringLiteral("function_under_development"), true,
        QStringLiteral("CanPanelMobilePage"), parent);
}

}
