#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the three-phase collector with neutral current and
// phase temperatures (A9): the A8's tabs, the neutral line on the current
// tab and a temperature tab, and their columns in the table. Its live panel
// opens it over itself.
class ThreePhaseACA9CloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9CloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
