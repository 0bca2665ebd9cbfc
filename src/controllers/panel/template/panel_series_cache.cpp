/*
 * Turns a measurement buffer into chart points, one list per series, all sampled at the same
 * buffer positions. rebuild picks the positions by the family's thinning rule and passes them to
 * rebuildAt, which fills the lists from the family's chartSeries hook or else from each series'
 * value function. group then cuts one quantity's lists out of the flat result by groupStart.
 */
#include "controllers/panel/template/panel_series_cache.h"

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_thinning.h"
#include "translations/app_translations.h"

#include <utility>

void PanelSeriesCache::rebuild(const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& buffer)
{
    rebuildAt(
        family, buffer, buffer.empty() ? QList<int>() : thinIndices(int(buffer.size()), family.thinning));
}

void PanelSeriesCache::rebuildAt(
    const PanelCoreFamily& family, const std::vector<MarkedMeasurement>& buffer, QList<int> at)
{
    const int n = int(buffer.size());
    series.clear();
    groupStart.clear();
    positions.clear();
    QList<PanelSeries> flat;
    for (const PanelQuantity& q : family.quantities) {
        groupStart.append(int(flat.size()));
        flat += q.series();
    }
    series.resize(flat.size());
    // series already has its size here, so an empty buffer still yields one empty list per series.
    if (n == 0) {
        valid = true;
        return;
    }
    positions = std::move(at);
    if (family.chartSeries) {
        const QList<QList<ChartDataPoint>> made = family.chartSeries(buffer, positions);
        // The hook may return another number of lists than there are series: missing ones stay
        // empty, surplus ones are dropped.
        for (qsizetype s = 0; s < series.size() && s < made.size(); ++s)
            series[s] = made[s];
        length = n;
        valid = true;
        return;
    }
    const bool keepSlots = family.thinning.fixedSlots;
    for (int s = 0; s < flat.size(); ++s) {
        const PanelSeries& one = flat[s];
        const QString label = one.label();
        QList<ChartDataPoint>& list = series[s];
        list.reserve(positions.size());
        for (int i : positions) {
            const MarkedMeasurement& e = buffer[size_t(i)];
            const std::optional<double> v = one.value ? one.value(*e.measurement) : std::nullopt;
            // With positions 0, 2, 4 and no value at 2, fixed slots give three points, the middle
            // one flagged; otherwise the list has two.
            if (v)
                list.append(ChartDataPoint { e.measurement->timestamp, *v, label, e.isMarked });
            else if (keepSlots)
                list.append(ChartDataPoint { e.measurement->timestamp, 0, label, e.isMarked, true });
        }
    }
    length = n;
    valid = true;
}

QList<QList<ChartDataPoint>> PanelSeriesCache::group(int quantity) const
{
    if (quantity < 0 || quantity >= groupStart.size())
        return {};
    const int from = groupStart[quantity];
    // The last quantity runs to the end of series. With starts 0, 1, 3 and four lists, quantity 1
    // gets lists 1 and 2, quantity 2 gets list 3.
    const int to = quantity + 1 < groupStart.size() ? groupStart[quantity + 1] : int(series.size());
    return series.mid(from, to - from);
}
