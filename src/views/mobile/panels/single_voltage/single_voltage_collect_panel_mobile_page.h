#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the single-voltage collectors D3 and A3 (the
// descriptor chosen by the model code).
class SingleVoltageCollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    SingleVoltageCollectPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw.
    static QWidget* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);

protected:
    void openEntry(const QString& key) override;
    // Leaving the other settings asks for the outage values again, so that
    // what the outage page wrote reaches the card.
    void settingsClosed() override;
};
