#include "views/desktop/cloud_history/temp_humidity_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

TempHumidityCloudDataDesktopPage::TempHumidityCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<TempHumidityCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("TempHumidityCloudDataDesktopPage"));
}
