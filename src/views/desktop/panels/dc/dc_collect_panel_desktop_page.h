#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the DC collectors D4, D5 and D6.
class DCCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit DCCollectPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
};
