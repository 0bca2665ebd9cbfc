#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

// The cloud history of the colour-screen multimeter (H5): one measuring
// function at a time, picked on the query card, its readings scaled to the
// function's unit and its overloads listed as "O.L". Its live panel opens it
// over itself.
class MultimeterColorscreenCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit MultimeterColorscreenCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
