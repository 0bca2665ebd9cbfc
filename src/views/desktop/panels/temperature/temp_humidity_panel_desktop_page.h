#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the temperature and humidity collector E6.
class TempHumidityPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit TempHumidityPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
};
