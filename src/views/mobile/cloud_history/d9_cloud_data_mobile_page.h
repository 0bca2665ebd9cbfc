#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the D9 transmitter: the measured and the
// converted values, each a tab and a chart.
class D9CloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit D9CloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
