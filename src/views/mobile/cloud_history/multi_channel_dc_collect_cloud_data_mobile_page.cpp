/*
 * Supplies the shared mobile history page with a MultiChannelDCCollectCloudDataController for the
 * device, passed as a unique_ptr, and names the widget after its class.
 */
#include "views/mobile/cloud_history/multi_channel_dc_collect_cloud_data_mobile_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

MultiChannelDCCollectCloudDataMobilePage::MultiChannelDCCollectCloudDataMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryMobilePage(
        std::make_unique<MultiChannelDCCollectCloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("MultiChannelDCCollectCloudDataMobilePage"));
}
