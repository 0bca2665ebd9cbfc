#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the E5 two-channel temperature collector: one
// chart of both channels in a 400-unit fourth row.
class TwoChannelTemperatureCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit TwoChannelTemperatureCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
