#pragma once

#include <optional>

class QVariant;
struct PanelParameterHandler;
class MeasuringPanelBase;

// Parameters the three-phase AC panels keep from their device's reports.
namespace AcPanelParameters
{

// A ratio or counter in a device message: an integer, never a real or text.
bool isInteger(const QVariant& value);

// "turnsRatio" {"value": integer}: the current-transformer ratio the device
// reports, kept on the open panel (a value that is no integer changes nothing).
PanelParameterHandler turnsRatioHandler();
std::optional<int> turnsRatio(const MeasuringPanelBase& core);

// Energy texts follow the transformer: with a ratio of 100 or more the
// counters step in whole kWh, so no decimal; 1 decimal below it or before
// the device has reported one.
int energyDecimals(const MeasuringPanelBase& core);

}
