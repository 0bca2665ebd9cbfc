#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the single-phase AC collectors A6 and A7.
class SinglePhaseACCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
