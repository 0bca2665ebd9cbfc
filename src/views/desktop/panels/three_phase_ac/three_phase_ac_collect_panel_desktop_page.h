#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the three-phase AC collector A8.
class ThreePhaseACCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
