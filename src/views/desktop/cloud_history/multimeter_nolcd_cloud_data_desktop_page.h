#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the multimeter without display (H4): as the colour
// screen's, over its eleven measuring functions, with its own CSV layout.
// Its live panel opens it over itself.
class MultimeterNolcdCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit MultimeterNolcdCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
