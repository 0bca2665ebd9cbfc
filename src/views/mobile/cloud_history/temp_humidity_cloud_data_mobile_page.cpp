/*
 * Runs the shared mobile history page on a TempHumidityCloudDataController, whose Copy::Phone
 * argument selects the phone variant when the controller is constructed from the device.
 */
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

TempHumidityCloudDataMobilePage::TempHumidityCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<TempHumidityCloudDataController>(
                                 device, TempHumidityCloudDataController::Copy::Phone),
        parent, services)
{
    setObjectName(QStringLiteral("TempHumidityCloudDataMobilePage"));
}
