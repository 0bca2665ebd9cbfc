#include "views/desktop/cloud_history/single_phase_ac_collect_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

SinglePhaseACCollectCloudDataDesktopPage::SinglePhaseACCollectCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<SinglePhaseACCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("SinglePhaseACCollectCloudDataDesktopPage"));
}
