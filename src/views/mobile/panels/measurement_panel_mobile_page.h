#pragma once

#include "views/measurement_panel_route.h"

// Route "/measurement_panel" on the phone: the mobile set's live panel of the
// device's model.
class MeasurementPanelMobilePage : public MeasurementPanelRoute
{
    Q_OBJECT
public:
    explicit MeasurementPanelMobilePage(PageServices services, QWidget* parent = nullptr);
};
