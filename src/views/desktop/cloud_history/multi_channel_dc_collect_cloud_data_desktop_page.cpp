#include "views/desktop/cloud_history/multi_channel_dc_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultiChannelDCCollectCloudDataDesktopPage::MultiChannelDCCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<MultiChannelDCCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultiChannelDCCollectCloudDataDesktopPage"));
}
