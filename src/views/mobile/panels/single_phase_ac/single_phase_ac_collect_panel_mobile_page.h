#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the single-phase AC collectors A6 and A7: the
// six cards (the frequency beside the power factor while the reading has
// one), and among the settings the A7's current transformer and the energy
// reset.
class SinglePhaseACCollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    SinglePhaseACCollectPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw.
    static QWidget* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);

protected:
    void openEntry(const QString& key) override;
};
