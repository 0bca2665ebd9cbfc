/*
 * Turns a panel's readings into one point list per quantity, all taken from the same thinned set
 * of readings.
 */
#include "widgets/panel/panel_chart_cache.h"

#include "translations/app_translations.h"
#include "widgets/panel/panel_family.h"

void PanelChartCache::rebuild(const PanelFamily& family, const std::vector<MarkedMeasurement>& buffer)
{
    const int n = int(buffer.size());
    series.clear();
    // Sized before the empty check, so a list stands at every quantity's index even without
    // readings.
    series.resize(family.quantities.size());
    if (n == 0) {
        valid = true;
        return;
    }
    const QList<int> sample = TimeSeriesChart::thinIndices(n, family.chartMaxPoints, family.chartPadded);
    for (int q = 0; q < family.quantities.size(); ++q) {
        const PanelQuantity& quantity = family.quantities[q];
        const QString label = tr_(quantity.key);
        QList<ChartDataPoint>& list = series[q];
        list.reserve(sample.size());
        for (int i : sample) {
            // The mark is copied into the point: marking a reading later shows only after another
            // rebuild.
            const MarkedMeasurement& e = buffer[size_t(i)];
            list.append(ChartDataPoint {
                e.measurement->timestamp, quantity.value(*e.measurement), label, e.isMarked });
        }
    }
    length = n;
    valid = true;
}
