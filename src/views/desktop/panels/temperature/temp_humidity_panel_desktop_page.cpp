/*
 * Supplies the temperature and humidity descriptor, the device and a fixed page name to
 * MeasuringPanelPage, which provides all the behaviour.
 */
#include "views/desktop/panels/temperature/temp_humidity_panel_desktop_page.h"

#include "views/desktop/panels/temperature/temperature_collect_family.h"

TempHumidityPanelDesktopPage::TempHumidityPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(TemperatureCollect::tempHumidityFamily(), device,
        QStringLiteral("TempHumidityPanelDesktopPage"), parent, std::move(services))
{
}
