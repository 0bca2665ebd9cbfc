#pragma once

#include "widgets/panel/measuring_panel_page.h"

// The live panel of the single-voltage collectors D3 (DC) and A3 (AC).
class SingleVoltageCollectPanelDesktopPage : public MeasuringPanelPage
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
};
