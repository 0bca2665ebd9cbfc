#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the two-channel temperature collector (E5): both
// channels in one chart under the section's legend, a row of figures per
// channel, and the table with "disconnected" where a probe was not connected.
// Its live panel opens it over itself.
class TwoChannelTemperatureCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit TwoChannelTemperatureCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
