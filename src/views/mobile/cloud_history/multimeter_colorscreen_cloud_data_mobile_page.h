#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the colour-screen multimeter (H5): the query
// row picks the measuring function from its gear drop-down.
class MultimeterColorscreenCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit MultimeterColorscreenCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
