#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the three-phase AC collector A9, with the neutral current and the phase temperatures.
class ThreePhaseACA9CollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9CollectPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
