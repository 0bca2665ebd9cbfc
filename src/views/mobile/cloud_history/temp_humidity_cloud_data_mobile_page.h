#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the E6 temperature/humidity collector: a
// temperature and a humidity chart of the readings as they came, unrounded.
class TempHumidityCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit TempHumidityCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
