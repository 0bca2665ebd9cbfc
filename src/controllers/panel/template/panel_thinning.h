#pragma once

#include "controllers/panel/template/panel_core_family.h"

#include <QList>

// The buffer positions a chart draws for n entries under the family's rule
// (PanelThinning): worked for 500 samples, padded,
//   n = 3    → 0, 1, 2
//   n = 501  → step 2: 0, 2, …, 500, then 249 times 500
//   n = 2000 → step 4: 0, 4, …, 1996 (the three newest stay undrawn)
// and not padded, n = 501 → 0, 2, …, 500 (251 samples ending at the newest).
QList<int> thinIndices(int n, const PanelThinning& rule);
