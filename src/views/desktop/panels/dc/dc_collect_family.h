#pragma once

#include "controllers/panel/families/dc/dc_collect_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptor of the DC collectors D4, D5 and D6: the
// logic half with the family's sheet, settings entries, cards and pages.
namespace DCCollect
{

const PanelFamily& family();

}
