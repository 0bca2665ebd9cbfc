#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of a DC collector (D4, D5, D6): voltage, current in mA
// and current in A, one channel at a time on the chart.
class DCCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit DCCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
