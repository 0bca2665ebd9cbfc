#include "views/desktop/cloud_history/three_phase_ac_a9_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

ThreePhaseACA9CloudDataDesktopPage::ThreePhaseACA9CloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<ThreePhaseACA9CloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("ThreePhaseACA9CloudDataDesktopPage"));
}
