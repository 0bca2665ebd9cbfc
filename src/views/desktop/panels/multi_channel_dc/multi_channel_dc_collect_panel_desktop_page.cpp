#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_panel_desktop_page.h"

#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"

MultiChannelDCCollectPanelDesktopPage::MultiChannelDCCollectPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : MeasuringPanelPage(MultiChannelDCCollect::family(), device,
        QStringLiteral("MultiChannelDCCollectPanelDesktopPage"), parent, std::move(services))
{
}
