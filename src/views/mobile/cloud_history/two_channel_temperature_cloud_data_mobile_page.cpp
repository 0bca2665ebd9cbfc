/*
 * Puts a TwoChannelTemperatureCloudDataController behind the shared mobile history page; the
 * controller takes Copy::Phone besides the device, so the phone variant is fixed at construction.
 */
#include "views/mobile/cloud_history/two_channel_temperature_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

TwoChannelTemperatureCloudDataMobilePage::TwoChannelTemperatureCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(std::make_unique<TwoChannelTemperatureCloudDataController>(
                                 device, TwoChannelTemperatureCloudDataController::Copy::Phone),
        parent, services)
{
    setObjectName(QStringLiteral("TwoChannelTemperatureCloudDataMobilePage"));
}
