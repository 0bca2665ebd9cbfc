#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

DCCollectCloudDataDesktopPage::DCCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<DCCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("DCCollectCloudDataDesktopPage"));
}
