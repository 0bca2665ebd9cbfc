#pragma once

#include <QString>

struct PanelFamily;

namespace SingleVoltageCollect
{

// The measuring-panel descriptor for a model code: A3's for "A3", D3's for
// any other code (their titles, category and mark endpoint differ).
const PanelFamily& family(const QString& modelCode);

}
