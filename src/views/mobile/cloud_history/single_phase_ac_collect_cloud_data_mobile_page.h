#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of a single-phase AC collector (A6, A7):
// voltage, current, power and energy by time range.
class SinglePhaseACCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
