#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the three-phase collector (A8): the phases' voltage,
// current and power tabs, the active and reactive energy tabs with the
// energy by time range, and the table of every measured quantity. Its live
// panel opens it over itself.
class ThreePhaseACCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
