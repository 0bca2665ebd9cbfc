#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the multimeter without display (H4): the
// query row picks the measuring function from its gear drop-down.
class MultimeterNolcdCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit MultimeterNolcdCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
