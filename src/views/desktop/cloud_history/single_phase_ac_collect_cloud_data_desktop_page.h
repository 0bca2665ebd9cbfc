#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of a single-phase AC collector (A6, A7): voltage, current
// and power as tabs, the table with the family's energy, apparent power,
// power factor and frequency columns. Its live panel opens it over itself.
class SinglePhaseACCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
