#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the two-channel DC collector (D7): voltage, current
// and power tabs each drawing both channels, the energy tab with the four
// counters' columns by time range, and the table with both channels' energy.
// Its live panel opens it over itself.
class MultiChannelDCCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit MultiChannelDCCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
