// The serial page a bench opens at 1200 x 800: the U4's own page, or the
// H5's page on its serial tab.
#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"

#include <memory>

struct OpenSerialPage {
    std::unique_ptr<MultimeterColorscreenPanelDesktopPage> panel;
    std::unique_ptr<UartRs485PanelDesktopPage> own;

    // The page shown; null where the H5's page has no serial tab.
    UartRs485PanelDesktopPage* show(const QString& id, bool h5)
    {
        const DeviceModel model(id, QStringLiteral("bench"), id.left(2));
        if (h5) {
            panel = std::make_unique<MultimeterColorscreenPanelDesktopPage>(
                model, nullptr, PageServices::fromRegistry());
            panel->resize(1200, 800);
            panel->show();
            panel->selectTab(1);
            return panel->findChild<UartRs485PanelDesktopPage*>();
        }
        own = std::make_unique<UartRs485PanelDesktopPage>(model, nullptr, PageServices::fromRegistry());
        own->resize(1200, 800);
        own->show();
        return own.get();
    }
};
