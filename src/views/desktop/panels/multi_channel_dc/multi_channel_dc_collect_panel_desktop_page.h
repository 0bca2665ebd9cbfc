#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the two-channel DC collector D7.
class MultiChannelDCCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
