#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the two-channel temperature collector E5.
class TwoChannelTemperaturePanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit TwoChannelTemperaturePanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
