#pragma once

#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"

struct PanelFamily;

// The measuring-panel descriptor of the two-channel DC collector D7: the
// logic half with the family's sheet, chart, settings entries, cards and pages.
namespace MultiChannelDCCollect
{

const PanelFamily& family();

}
