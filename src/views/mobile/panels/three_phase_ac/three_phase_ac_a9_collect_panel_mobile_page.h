#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

class MobilePanelCards;

// The phone's live panel of the three-phase AC collector A9, with the
// neutral current and the phase temperatures: its cards in three tabs
// (electrical, power, energy with its three views), the neutral current's
// and the temperatures' hints, four charts and the 34-column list.
class ThreePhaseACA9CollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    ThreePhaseACA9CollectPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw; the
    // energy view's swap button shows its next period.
    static MobilePanelCards* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);

protected:
    void openEntry(const QString& key) override;
};
