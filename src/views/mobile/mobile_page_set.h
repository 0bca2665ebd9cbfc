#pragma once

#include "views/page_set.h"

// The mobile page set: a factory for the phone's page of each (page kind,
// family) it has built, found by the core's FamilyPageTable as on the
// desktop. Its live panels: the template's families on their mobile pages,
// the later families' panels as pages naming their class until they are
// built, and every code outside the catalogue on the no-display
// multimeter's panel (the phone has no "other" panel).
namespace MobilePageSet
{

// Its factories; pages().resolve gives the page a model code opens.
const PageSet& pages();

}
