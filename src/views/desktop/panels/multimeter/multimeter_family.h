#pragma once

#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptors of the multimeters: the logic half with
// the multimeter sampling sheet (0x0801 [t hi, t lo, gear], 0.2-60 s), the
// gear name as the category status item, the chart's gear-named tooltip and
// the conversion-rule entry of the other settings; the H4's cards with the
// gear tile, the H5's own frame (MultimeterColorscreenTab) around a bare
// chart and list. The colour-screen descriptor serves the multimeter tab of
// its page.
namespace Multimeter
{

const PanelFamily& family(Model model);

}
