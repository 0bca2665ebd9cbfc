/*
 * Chooses the rows of the measurement list by walking the buffer backwards from its newest entry,
 * and separately shares out the list's width among its columns.
 */
#include "controllers/panel/template/panel_list_rows.h"

#include "models/device_settings.h"

#include <algorithm>
#include <cmath>

namespace PanelListRows
{

std::vector<MarkedMeasurement> select(
    const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings, int limit)
{
    std::vector<MarkedMeasurement> rows;
    // The clamp to 0 keeps a negative limit from turning into a huge size; the loop then yields no
    // rows.
    rows.reserve(size_t(std::max(0, std::min(limit, int(buffer.size())))));
    // The limit counts rows kept, not entries looked at, so with marked entries only the walk goes
    // on past unmarked ones.
    for (auto it = buffer.rbegin(); it != buffer.rend() && int(rows.size()) < limit; ++it) {
        if (settings.listOnlyMarked && !it->isMarked)
            continue;
        rows.push_back(*it);
    }
    return rows;
}

QList<int> columnWidths(
    const QList<PanelListColumn>& columns, const PanelPlatformRules& rules, int width, int least)
{
    if (rules.listColumnWidths.isEmpty())
        return {};
    int fixed = 0;
    double shares = 0;
    for (const PanelListColumn& c : columns) {
        const auto w = rules.listColumnWidths.constFind(c.key);
        if (w != rules.listColumnWidths.cend())
            fixed += *w;
        else
            shares += c.relativeWidth;
    }
    // With a width of 500, a least list width of 400 and 200 fixed, 300 is free; relative sizes 1
    // and 2 get 100 and 200. Raising narrow columns to `least` can make the sum exceed the width.
    const int free = std::max(0, std::max(width, rules.listMinWidth) - fixed);
    QList<int> widths;
    widths.reserve(columns.size());
    for (const PanelListColumn& c : columns) {
        const auto w = rules.listColumnWidths.constFind(c.key);
        widths << (w != rules.listColumnWidths.cend()
                ? *w
                : std::max(least, int(std::lround(free * c.relativeWidth / std::max(shares, 1e-9)))));
    }
    // Every column fixed: the last one takes what the least width leaves,
    // so that the list is never narrower than that.
    if (shares == 0 && !widths.isEmpty() && fixed < rules.listMinWidth)
        widths.last() += rules.listMinWidth - fixed;
    return widths;
}

}
