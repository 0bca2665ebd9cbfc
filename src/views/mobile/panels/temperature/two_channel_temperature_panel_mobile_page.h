#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the two-channel temperature collector E5: the
// two channels' cards and one chart of both, "Device Alerts" on the
// family's own limit page.
class TwoChannelTemperaturePanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    TwoChannelTemperaturePanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The E5's phone descriptor with its limit page.
    static const PanelCoreFamily& family();
};
