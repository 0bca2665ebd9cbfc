#include "views/desktop/cloud_history/multimeter_colorscreen_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultimeterColorscreenCloudDataDesktopPage::MultimeterColorscreenCloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(
        std::make_unique<MultimeterColorscreenCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultimeterColorscreenCloudDataDesktopPage"));
}
