#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the battery-pack collector D8.
class BattCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit BattCollectPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
};
