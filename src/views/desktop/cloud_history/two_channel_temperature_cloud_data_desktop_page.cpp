#include "views/desktop/cloud_history/two_channel_temperature_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

TwoChannelTemperatureCloudDataDesktopPage::TwoChannelTemperatureCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<TwoChannelTemperatureCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("TwoChannelTemperatureCloudDataDesktopPage"));
}
