#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the temperature and humidity collector E6: the
// temperature and humidity cards, one chart for each, "Device Alerts" on
// the family's own limit page.
class TempHumidityPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    TempHumidityPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw.
    static QWidget* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);
    // The E6's phone descriptor with its limit page.
    static const PanelCoreFamily& family();
};
