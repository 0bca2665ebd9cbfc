/*
 * Picks the buffer positions a chart draws: all of them while they fit into maxPoints, otherwise
 * every step-th from 0.
 */
#include "controllers/panel/template/panel_thinning.h"

QList<int> thinIndices(int n, const PanelThinning& rule)
{
    QList<int> out;
    if (n <= 0)
        return out;
    const int maxPoints = rule.maxPoints;
    if (maxPoints <= 0 || n <= maxPoints) {
        out.reserve(n);
        for (int i = 0; i < n; ++i)
            out.append(i);
        return out;
    }
    // Rounded up, so maxPoints steps cover the buffer: n = 9 with maxPoints 4 gives step 3 and 0,
    // 3, 6, then 8 if padded.
    const int step = (n + maxPoints - 1) / maxPoints;
    out.reserve(maxPoints);
    for (int i = 0; i < maxPoints; ++i) {
        const qint64 at = qint64(i) * step;
        if (at < n)
            out.append(int(at));
        else if (rule.padded)
            out.append(n - 1);
        else
            break;
    }
    return out;
}
