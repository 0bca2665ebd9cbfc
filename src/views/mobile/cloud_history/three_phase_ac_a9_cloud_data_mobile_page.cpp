/*
 * Passes a ThreePhaseACA9CloudDataController for the device to the shared mobile history page and
 * sets the object name on the result.
 */
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

ThreePhaseACA9CloudDataMobilePage::ThreePhaseACA9CloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<ThreePhaseACA9CloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("ThreePhaseACA9CloudDataMobilePage"));
}
