#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

class MobilePanelCards;

// The phone's live panel of the three-phase AC collector A8: its cards in
// three views (electrical, power, energy) under one switch, the energy
// view's period stepped by its swap button; three charts of three phases.
class ThreePhaseACCollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    ThreePhaseACCollectPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);

    MobilePanelCards* cards() const { return m_cards; }
    // The energy view's period (ThreePhaseACCollect::EnergyPeriod); 0 at opening.
    int energyPeriod() const { return m_energyPeriod; }

protected:
    void openEntry(const QString& key) override;

private:
    MobilePanelCards* m_cards;
    int m_energyPeriod = 0;
};
