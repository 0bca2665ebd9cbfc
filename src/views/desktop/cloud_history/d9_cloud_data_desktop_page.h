#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the transmitter (D9): the measured value and, for
// channels 0 and 1, the converted value with its decimals and unit, one
// series at a time. Its live panel opens it over itself.
class D9CloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit D9CloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
