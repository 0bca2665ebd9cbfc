#pragma once

#include <QString>

// A unit text as a device sent it, cleaned for display and storage: removes
// U+0000..U+001F, U+007F and U+FFFD (what a lenient UTF-8 decoding puts in
// place of bad bytes), then white space (U+FEFF included) at both ends. The
// result may be empty.
QString cleanUnitString(const QString& text);
