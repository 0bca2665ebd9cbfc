#pragma once

#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptor of the D9 DC transmitter: the logic half
// with the family's sheet, chart options, settings entries, cards and pages.
namespace D9Transmitter
{

const PanelFamily& family();

}
