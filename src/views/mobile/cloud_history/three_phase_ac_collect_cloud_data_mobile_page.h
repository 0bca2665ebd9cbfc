#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the three-phase AC collector (A8): the three
// phases and their total, energy by time range.
class ThreePhaseACCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
