#pragma once

#include "controllers/panel/template/panel_card_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_limits.h"

#include <QString>

#include <optional>

class MeasuringPanelBase;

// What the A9's pages show beyond the A8's: the texts of its alert rows
// (a phase temperature, the neutral current) and their hints, and the
// phone's card area and rules.
namespace ThreePhaseACCollect
{

// A phase temperature's row: "23.5 ℃"; `absent` while the phase has no sensor.
QString temperatureText(const std::optional<double>& celsius, const QString& absent);
// The neutral current's row: "12.345 A", "1.500 kA"; "--" without a reading.
QString neutralCurrentText(const std::optional<double>& amps);
// The hint of a row beyond its limits ("45.0℃", "10.00A"); empty within them.
QString temperatureHint(const PanelLimitState& limits);
QString neutralCurrentHint(const PanelLimitState& limits);

// The phone's card area of the A9: the tabs "electrical_measurement",
// "power" and "energy" over
//  0: per phase the voltage and the current card with their limits, the
//     frequency and the neutral current (its hint while beyond a limit),
//     the three temperatures (each its hint);
//  1: the power bars: active power (with its limits), reactive power and
//     power factor per phase, then the totals;
//  2: the energy bars of the chosen view (0 the reading's counters,
//     1 yesterday's, 2 today's energy), whose header asks kEnergyViewAction.
// Energies have no decimal once the transformer ratio is 100 or more.
PanelCardArea a9MobileCards(const MeasuringPanelBase& core, int tab, int energyView);
inline const QString kEnergyViewAction = QStringLiteral("energy_view");

// The phone's rules of the A9 family `family` (its list columns made): its
// 34 columns at their widths in a list at least 3400 wide, "no_measurement_data"
// while it has no row, four charts on their own value axes whatever they
// hold, and the daily energy's reactive counters too (total, A, B, C
// active, then total, A, B, C reactive).
PanelPlatformRules a9MobileRules(const PanelCoreFamily& family);

}
