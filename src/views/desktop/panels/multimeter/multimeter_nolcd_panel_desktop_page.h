#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the no-display multimeter (H4).
class MultimeterNolcdPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit MultimeterNolcdPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
