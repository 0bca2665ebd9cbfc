#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the transmitter D9.
class D9TransmitterPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    D9TransmitterPanelMobilePage(const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw.
    static QWidget* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);

protected:
    void openEntry(const QString& key) override;
};
