#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

// The phone's cloud history of the A9 three-phase collector: the A8's
// quantities, the neutral current and the phase temperatures.
class ThreePhaseACA9CloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9CloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
};
