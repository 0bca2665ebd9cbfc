#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the temperature/humidity collector (E6): a temperature
// and a humidity tab, the selected quantity's figures with its unit, and the
// table with "disconnected" where a probe was not connected. Its live panel
// opens it over itself.
class TempHumidityCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit TempHumidityCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
