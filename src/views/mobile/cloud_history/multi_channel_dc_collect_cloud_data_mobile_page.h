#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the two-channel DC collector (D7): voltage,
// current, power and the four energy counters of both channels.
class MultiChannelDCCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
