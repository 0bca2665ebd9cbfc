#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

// The phone's live panel of the two-channel DC collector D7.
class MultiChannelDCCollectPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    MultiChannelDCCollectPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    // The family's cards over the core, following its paced redraw.
    static QWidget* makeMobileCards(MeasuringPanelBase& core, QWidget* parent);

protected:
    void openEntry(const QString& key) override;
};
