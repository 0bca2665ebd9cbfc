#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of a single-voltage collector (D3, A3). Its live panel
// opens it over itself with the panel's device, as the DC panel opens its own.
class SingleVoltageCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
