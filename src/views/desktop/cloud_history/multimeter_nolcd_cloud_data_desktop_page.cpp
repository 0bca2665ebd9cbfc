#include "views/desktop/cloud_history/multimeter_nolcd_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultimeterNolcdCloudDataDesktopPage::MultimeterNolcdCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<MultimeterNolcdCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultimeterNolcdCloudDataDesktopPage"));
}
