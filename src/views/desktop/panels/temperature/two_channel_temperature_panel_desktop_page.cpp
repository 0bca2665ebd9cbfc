/*
 * Binds the shared measuring page to the two-channel family; everything specific goes in through
 * the base constructor, and nothing is added here.
 */
#include "views/desktop/panels/temperature/two_channel_temperature_panel_desktop_page.h"

#include "views/desktop/panels/temperature/temperature_collect_family.h"

TwoChannelTemperaturePanelDesktopPage::TwoChannelTemperaturePanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(TemperatureCollect::twoChannelFamily(), device,
        QStringLiteral("TwoChannelTemperaturePanelDesktopPage"), parent, std::move(services))
{
}
