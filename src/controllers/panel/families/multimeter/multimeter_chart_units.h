#pragma once

#include <QString>

#include <optional>

struct PanelChartValues;

namespace Multimeter
{

// How many of `to` one `from` is, for two units of one quantity that differ
// by their metric prefix ("mV" → "V": 0.001; "µA" → "mA": 0.001; "mΩ" →
// "kΩ": 1e-6); none for units of different quantities or an unknown prefix.
std::optional<double> unitScale(const QString& from, const QString& to);

// A chart's value axis in the unit the value card shows the newest reading
// in (the unit after the last space of its display text, "3.5034 V"): the
// values stay in their chart unit, the labels read in the card's. Nothing
// changes when the two agree or cannot be related.
void axisInCardUnit(PanelChartValues& values, const QString& cardText);

}
