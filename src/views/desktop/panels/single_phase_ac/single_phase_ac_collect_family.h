#pragma once

struct PanelFamily;

namespace SinglePhaseACCollect
{

// The measuring-panel descriptor of the single-phase AC collectors A6 and A7.
const PanelFamily& family();

}
