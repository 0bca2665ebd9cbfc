#pragma once

#include "views/measurement_panel_route.h"

// Route "/measurement_panel" on the desktop: the desktop set's live panel of
// the device's model.
class MeasurementPanelDesktopPage : public MeasurementPanelRoute
{
    Q_OBJECT
public:
    explicit MeasurementPanelDesktopPage(PageServices services, QWidget* parent = nullptr);
};
