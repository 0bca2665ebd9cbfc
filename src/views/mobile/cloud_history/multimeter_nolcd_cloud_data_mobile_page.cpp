/*
 * Creates a MultimeterNolcdCloudDataController from the device and passes it to the shared mobile
 * history page, then sets the object name.
 */
#include "views/mobile/cloud_history/multimeter_nolcd_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultimeterNolcdCloudDataMobilePage::MultimeterNolcdCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<MultimeterNolcdCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultimeterNolcdCloudDataMobilePage"));
}
