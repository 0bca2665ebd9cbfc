/*
 * Hands the shared mobile history page a new SinglePhaseACCollectCloudDataController for the
 * device, leaving only the object name to be set here.
 */
#include "views/mobile/cloud_history/single_phase_ac_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

SinglePhaseACCollectCloudDataMobilePage::SinglePhaseACCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(
        std::make_unique<SinglePhaseACCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("SinglePhaseACCollectCloudDataMobilePage"));
}
