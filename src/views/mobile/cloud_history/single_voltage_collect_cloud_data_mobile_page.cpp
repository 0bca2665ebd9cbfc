/*
 * Starts the shared mobile history page with a SingleVoltageCollectCloudDataController created for
 * the device, and gives the widget its own object name.
 */
#include "views/mobile/cloud_history/single_voltage_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

SingleVoltageCollectCloudDataMobilePage::SingleVoltageCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(
        std::make_unique<SingleVoltageCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("SingleVoltageCollectCloudDataMobilePage"));
}
