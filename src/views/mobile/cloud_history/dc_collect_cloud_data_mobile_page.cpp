/*
 * Gives the shared mobile history page a DCCollectCloudDataController built for the device; this
 * class adds just its own object name.
 */
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

DCCollectCloudDataMobilePage::DCCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<DCCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("DCCollectCloudDataMobilePage"));
}
