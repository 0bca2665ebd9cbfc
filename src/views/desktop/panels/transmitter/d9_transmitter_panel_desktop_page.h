#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the D9 DC transmitter.
class D9TransmitterPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit D9TransmitterPanelDesktopPage(const DeviceModel& device, QWidget* parent, PageServices services);
};
