#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

class BattCollectMobileCards;

// The phone's live panel of the battery-pack collector D8: the cell tiles
// and the pack's values with their hints over the three charts (total
// voltage, current, temperatures) or the 32-cell list, and the series-count
// page among the other settings.
class BattCollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    BattCollectPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);

    BattCollectMobileCards* cards() const { return m_cards; }

protected:
    void openEntry(const QString& key) override;

private:
    BattCollectMobileCards* m_cards;
};
