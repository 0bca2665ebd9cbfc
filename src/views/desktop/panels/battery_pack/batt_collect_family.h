#pragma once

#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptor of the D8 battery-pack collector: the logic
// half with its sheet (0x1001 [t hi, t lo, FF]), the waveform of total
// voltage, current or both temperatures, its card area and the series-count
// page among the other settings.
namespace BattCollect
{

const PanelFamily& family();

}
