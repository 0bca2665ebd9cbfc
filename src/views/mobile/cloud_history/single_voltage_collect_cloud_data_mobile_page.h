#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of a single-voltage collector (D3, A3): one
// voltage series, its controls grouped.
class SingleVoltageCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
