/*
 * Joins the shared mobile history page to a MultimeterColorscreenCloudDataController made from the
 * device, so this class itself only sets the object name.
 */
#include "views/mobile/cloud_history/multimeter_colorscreen_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultimeterColorscreenCloudDataMobilePage::MultimeterColorscreenCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(
        std::make_unique<MultimeterColorscreenCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultimeterColorscreenCloudDataMobilePage"));
}
