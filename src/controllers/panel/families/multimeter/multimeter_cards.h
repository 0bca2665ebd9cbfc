#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/panel_card_model.h"

class MultimeterNoLcdMeasurement;

// The value card of a multimeter panel, for the pages of both sets: the
// reading's own text ("O.L" and "----" unchanged), the gear's name, and the
// upper and lower limit of that gear with two decimals (or the platform's
// text of a limit switched off), each flagged while it is broken.
namespace Multimeter
{

// The card's texts of a reading against its gear's limits; none: "--" for
// the value and the gear, no limit broken.
struct CardTexts {
    PanelCardText text;
    QString gear;
};
CardTexts cardTexts(const MultimeterNoLcdMeasurement* reading, const GearLimits& limits, const QString& off);

// The phone's card of the page's current reading (the newest buffered one,
// else the device's last multimeter record): the value card labelled with
// the gear, or without a reading the empty card titled "gear" (H4) or
// "measurement_gear" (H5) over "no_data".
PanelCardArea mobileCards(const MeasuringPanelBase& core, Model model);

}
