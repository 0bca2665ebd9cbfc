#pragma once

#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_limits.h"

#include <QString>

#include <optional>

class MeasuringPanelBase;

// What the A9's pages show beyond the A8's: the texts of its alert rows
// (a phase temperature, the neutral current) and their hints, and the
// phone's card area.
namespace ThreePhaseACCollect
{

// A phase temperature's row: "23.5 ℃"; `absent` while the phase has no sensor.
QString temperatureText(const std::optional<double>& celsius, const QString& absent);
// The neutral current's row: "12.35 A", "1.500 kA"; "--" without a reading.
QString neutralCurrentText(const std::optional<double>& amps);
// The hint of a row beyond its limits ("45.0℃", "10.00A"); empty within them.
QString temperatureHint(const PanelLimitState& limits);
QString neutralCurrentHint(const PanelLimitState& limits);

// The phone's card area of the A9: the A8's three views, the electrical one
// with the neutral current beside the frequency (a small card, its hint
// while beyond a limit; on the phone its channel also counts by its label
// in the interface language) and a row of the three temperatures under
// them (a phase without its sensor "not_connected" and never beyond a
// limit, the others each their hint while beyond one).
PanelCardArea a9MobileCards(const MeasuringPanelBase& core, int view, int energyPeriod);

}
