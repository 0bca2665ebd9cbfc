#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of a DC collector (D4, D5, D6): voltage, current
// in mA and current in A.
class DCCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit DCCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
