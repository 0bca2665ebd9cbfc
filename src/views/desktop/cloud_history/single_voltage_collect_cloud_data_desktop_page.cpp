#include "views/desktop/cloud_history/single_voltage_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

SingleVoltageCollectCloudDataDesktopPage::SingleVoltageCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<SingleVoltageCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("SingleVoltageCollectCloudDataDesktopPage"));
}
