#pragma once

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptors of the three-phase AC collectors A8 and
// A9: the logic half with the family's sheet, chart, settings entries, cards
// and pages.
namespace ThreePhaseACCollect
{

const PanelFamily& family(Model model);

}
