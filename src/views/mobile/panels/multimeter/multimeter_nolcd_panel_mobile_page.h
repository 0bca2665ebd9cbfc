#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

class MultimeterGearMobileSheet;

// The phone's live panel of the no-display multimeter H4 (and of every code
// the phone has no panel of its own for): the template's page with the value
// card, the conversion line, the battery item and the round gear button.
class MultimeterNolcdPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    MultimeterNolcdPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The gear button's sheet; null when the guard refuses.
    MultimeterGearMobileSheet* openGearSheet();

protected:
    void openEntry(const QString& key) override;
    void settingsClosed() override;
};
