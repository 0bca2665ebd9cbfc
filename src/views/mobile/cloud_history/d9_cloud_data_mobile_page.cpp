/*
 * Sets up the phone history page by handing a D9CloudDataController for the device to the shared
 * page as its controller.
 */
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

D9CloudDataMobilePage::D9CloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<D9CloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("D9CloudDataMobilePage"));
}
