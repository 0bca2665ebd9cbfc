/*
 * Makes the shared mobile history page work with a ThreePhaseACCollectCloudDataController built
 * from the device, adding no behaviour beyond the object name.
 */
#include "views/mobile/cloud_history/three_phase_ac_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

ThreePhaseACCollectCloudDataMobilePage::ThreePhaseACCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(
        std::make_unique<ThreePhaseACCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("ThreePhaseACCollectCloudDataMobilePage"));
}
