#include "views/desktop/cloud_history/three_phase_ac_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

ThreePhaseACCollectCloudDataDesktopPage::ThreePhaseACCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<ThreePhaseACCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("ThreePhaseACCollectCloudDataDesktopPage"));
}
