#pragma once

#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptors of the temperature collectors: the logic
// half with the families' sheet (1-10 s by whole seconds), charts, cards and
// pages. E6 charts temperature and humidity one above the other; E5 draws
// both probes in one chart on multiples of 8.
namespace TemperatureCollect
{

const PanelFamily& tempHumidityFamily(); // E6
const PanelFamily& twoChannelFamily(); // E5

}
