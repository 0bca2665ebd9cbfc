#pragma once

// A text from outside (a service's reason, a stored address, a nickname) as
// a view shows it: at most `limit` characters, the last an ellipsis when it
// was cut. Views show a line or a few; laying out megabytes of text held the
// window for seconds. The value itself is left whole wherever it is kept.

#include <QString>

inline QString shownText(const QString& text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    // A character outside the basic plane is two code units: never keep half of one.
    qsizetype kept = limit - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}
