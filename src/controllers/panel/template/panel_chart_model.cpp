/*
 * Turns the core's buffered readings into chart frames without widgets, along two paths. frame()
 * draws from a series cache kept between calls, which noteRedraw() and noteStateChanged() keep in
 * step with the buffer and which frame() itself rebuilds when it no longer fits. mobileFrame()
 * samples the newest entries into a local cache on each call and leaves the kept one alone. The
 * core is held by reference, so it must outlive calls on the model.
 */
#include "controllers/panel/template/panel_chart_model.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"

#include <algorithm>
#include <cmath>
#include <limits>

PanelChartModel::PanelChartModel(
    MeasuringPanelBase& core, Layout layout, std::optional<int> windowQuantity, QObject* parent)
    : QObject(parent)
    , m_core(core)
    , m_layout(layout)
    , m_windowQuantity(windowQuantity)
{
    // Only the signal is passed on; the cache is left alone here, as frame() notices an emptied or
    // changed buffer itself.
    connect(&core, &MeasuringPanelBase::bufferReset, this, &PanelChartModel::windowReset);
}

PanelChartModel::~PanelChartModel() = default;

bool PanelChartModel::selectChannel(int channel)
{
    const bool changed = channel != m_selectedChannel;
    // Stored before the signal, so a slot that reads the model sees the new choice. The number is
    // not range-checked here; effectiveChannel() does that at each use.
    m_selectedChannel = channel;
    if (changed)
        emit selectedChannelChanged();
    return changed;
}

int PanelChartModel::effectiveChannel() const
{
    const PanelCoreFamily& family = m_core.family();
    const DeviceSettings& s = m_core.settings();
    // An index outside the quantities counts as hidden, which also guards the element access after
    // it.
    auto shown = [&](int c) {
        return c >= 0 && c < family.quantities.size()
            && (!family.quantities[c].shown || family.quantities[c].shown(s));
    };
    // The stored choice stays untouched: with quantity 1 chosen and hidden, 0 is drawn if shown,
    // and 1 returns once the settings show it again. With every quantity hidden the chosen number
    // goes on as it is, and frame() tests its range.
    int channel = m_selectedChannel;
    if (!shown(channel)) {
        for (int c = 0; c < family.quantities.size(); ++c)
            if (shown(c)) {
                channel = c;
                break;
            }
    }
    return family.chartQuantity ? family.chartQuantity(channel, m_core) : channel;
}

QList<int> PanelChartModel::toggleChannels() const
{
    const PanelCoreFamily& family = m_core.family();
    const DeviceSettings& s = m_core.settings();
    QList<int> channels;
    for (int c = 0; c < family.quantities.size(); ++c)
        if (!family.quantities[c].shown || family.quantities[c].shown(s))
            channels << c;
    // With everything hidden the toggle still offers quantity 0, so the list is empty only for a
    // family without quantities.
    if (channels.isEmpty() && !family.quantities.isEmpty())
        channels << 0;
    return channels;
}

int PanelChartModel::highlightedToggle() const
{
    // A hidden choice gives indexOf -1, raised to entry 0: the first shown quantity, the same one
    // effectiveChannel() falls back to before the family's rule.
    return std::max(0, int(toggleChannels().indexOf(m_selectedChannel)));
}

void PanelChartModel::noteRedraw()
{
    // A redraw the registry asked for, with no reading taken since the last
    // one, leaves the cache as it is.
    if (!m_cache.valid || m_core.trimmedSinceLastRedraw() || m_cachedCount != m_core.receivedCount())
        rebuild();
}

void PanelChartModel::noteStateChanged()
{
    // Only marks the cache; the next redraw or frame pays for the rebuild.
    if (m_core.trimmedSinceLastRedraw())
        m_cache.valid = false;
}

void PanelChartModel::startAfresh()
{
    emit windowReset();
}

void PanelChartModel::rebuild()
{
    m_cache.rebuild(m_core.family(), m_core.measurements());
    // Taken together with the rebuild, so noteRedraw() can tell later readings from those already
    // in the cache.
    m_cachedCount = m_core.receivedCount();
}

// A toggle chart names a series without points by its number, the charts of
// every quantity by its label.
QList<PanelChartModel::Series> PanelChartModel::seriesOf(int quantity, bool numberedNames) const
{
    // The setups are read with value(i) below, so a list beyond the last setup gets a default one
    // instead of an access out of range.
    const QList<PanelSeries> setups = m_core.family().quantities[quantity].series();
    const QList<QList<ChartDataPoint>> lists = m_cache.group(quantity);
    QList<Series> drawn;
    drawn.reserve(lists.size());
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const QList<ChartDataPoint>& points = lists[i];
        // A series takes the label its points were made with.
        QString name;
        if (!points.isEmpty())
            name = points.first().seriesName;
        else
            name = numberedNames ? QStringLiteral("系列%1").arg(i + 1) : setups.value(i).label();
        drawn.append({ name, setups.value(i).argb, points });
    }
    return drawn;
}

PanelChartModel::Frame PanelChartModel::frame()
{
    Frame f;
    const auto& buffer = m_core.measurements();
    f.hasReadings = !buffer.empty();
    if (buffer.empty()) {
        // The cache goes with the data (a clear): the next reading rebuilds it.
        m_cache.valid = false;
        return f;
    }
    // The length alone misses a buffer that was trimmed and has grown back to its old size, hence
    // the trim flag as well.
    if (!m_cache.valid || m_cache.length != int(buffer.size()) || m_core.trimmedSinceLastRedraw())
        rebuild();
    if (m_cache.series.isEmpty())
        return f;
    const bool toggle = m_layout == Layout::Toggle;
    const int channel = toggle ? effectiveChannel() : 0;
    if (channel < 0 || channel >= m_cache.groupStart.size())
        return f;
    const int windowChannel = m_windowQuantity.value_or(channel);
    // A quantity without a group start gives index -1 and so an empty list, which ends in the
    // last-minute window below.
    const QList<ChartDataPoint> window = m_cache.series.value(m_cache.groupStart.value(windowChannel, -1));
    const ChartDataPoint* first = nullptr;
    const ChartDataPoint* last = nullptr;
    // Absent slots carry no time to span: with slots absent, 12:00:01, 12:00:05, absent, the
    // window runs from 12:00:01 to 12:00:05.
    for (const ChartDataPoint& p : window)
        if (!p.absent) {
            if (!first)
                first = &p;
            last = &p;
        }
    const QDateTime now = QDateTime::currentDateTime();
    f.start = first ? first->time : now.addSecs(-60);
    f.end = last ? last->time : now;
    f.channel = channel;
    f.draws = true;
    if (toggle) {
        f.charts.append(seriesOf(channel, true));
        return f;
    }
    // Bounded by both lists, since the loop indexes the family's quantities and the cache's groups
    // with one number.
    const int quantities = std::min(int(m_core.family().quantities.size()), int(m_cache.groupStart.size()));
    QList<Series> combined;
    for (int q = 0; q < quantities; ++q) {
        QList<Series> drawn = seriesOf(q, false);
        if (m_layout == Layout::Stacked)
            f.charts.append(drawn);
        else
            combined.append(drawn);
    }
    if (m_layout == Layout::Combined)
        f.charts.append(combined);
    return f;
}

PanelChartModel::MobileFrame PanelChartModel::mobileFrame() const
{
    return mobileFrame(m_core.family(), m_core.measurements(), m_core.settings());
}

PanelChartModel::MobileFrame PanelChartModel::mobileFrame(const PanelCoreFamily& family,
    const std::vector<MarkedMeasurement>& buffer, const DeviceSettings& settings)
{
    MobileFrame f;
    f.hasReadings = !buffer.empty();
    f.straight = family.mobile.chartStraightLines;
    f.tooltipInset = family.mobile.chartTooltipInset;
    if (buffer.empty())
        return f;
    const int n = int(buffer.size());
    // Buffer positions, oldest first: 2500 entries give 500 to 2499, 300 give 0 to 299. The buffer
    // is not empty here, so first() below is valid.
    QList<int> newest;
    newest.reserve(std::min(n, mobileRecords));
    for (int i = std::max(0, n - mobileRecords); i < n; ++i)
        newest.append(i);
    f.start = buffer[size_t(newest.first())].measurement->timestamp;
    f.end = buffer.back().measurement->timestamp;
    PanelSeriesCache points;
    points.rebuildAt(family, buffer, newest);
    const bool window = family.mobile.chartValueWindow;
    QList<std::pair<double, double>> extents; // each chart's lowest and highest value
    for (int q = 0; q < family.quantities.size() && q < points.groupStart.size(); ++q) {
        const PanelQuantity& quantity = family.quantities[q];
        if (quantity.shown && !quantity.shown(settings))
            continue;
        const QList<PanelSeries> setups = quantity.series();
        const QList<QList<ChartDataPoint>> lists = points.group(q);
        MobileChart chart;
        chart.quantity = q;
        chart.thinsToWidth = family.mobile.chartThinsToWidth;
        chart.valueIntervals = family.mobile.chartValueIntervals;
        chart.trailingSeconds = family.mobile.chartTrailingSeconds;
        const double step = family.mobile.chartPointStep;
        // Starting at +infinity and -infinity, the first finite value sets both. A chart without
        // one keeps lo above hi, which the axis code below takes as "no values".
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        bool any = false;
        const bool keepsEmpty = family.mobile.chartKeepsEmpty;
        for (qsizetype s = 0; s < lists.size(); ++s) {
            // A copy, as rounding and removal change it. Rounding comes before the search for lo
            // and hi, so the axis fits the values as drawn.
            QList<ChartDataPoint> list = lists[s];
            // By the steps in a unit (× 10 for 0.1): 5.25 V is 52.5 tenths, 5.3 V.
            if (step > 0)
                for (ChartDataPoint& p : list)
                    p.value = std::round(p.value * (1 / step)) / (1 / step);
            // A series left without points is skipped, while its quantity still gets a chart,
            // perhaps with no series at all.
            if (keepsEmpty) {
                list.removeIf([](const ChartDataPoint& p) { return p.absent; });
                if (list.isEmpty())
                    continue;
            }
            for (const ChartDataPoint& p : list)
                if (!p.absent && std::isfinite(p.value)) {
                    lo = std::min(lo, p.value);
                    hi = std::max(hi, p.value);
                }
            // Asks for entries, not values: a list of absent slots counts too.
            any = any || !list.isEmpty();
            const PanelSeries setup = setups.value(s);
            chart.series.append({ list.isEmpty() ? setup.label() : list.first().seriesName,
                family.mobile.chartSeriesArgb.value(setup.key, setup.argb), list });
        }
        // A quantity the family's series leave without points (the D9's
        // converted value while the newest reading has none) has no chart.
        if (!any && !keepsEmpty)
            continue;
        // Later quantities join the first chart and widen its extent. They skip the lines below,
        // so the values and unit stay those of the first quantity charted.
        if (family.mobile.chartsCombined && !f.charts.isEmpty()) {
            f.charts.first().series += chart.series;
            extents.first() = { std::min(extents.first().first, lo), std::max(extents.first().second, hi) };
            continue;
        }
        if (family.chartValues)
            chart.values = family.chartValues(q, buffer);
        if (chart.values.unit.isEmpty())
            chart.values.unit = quantity.unit;
        f.charts.append(std::move(chart));
        // Appended in step with the charts, so extents[i] belongs to charts[i].
        extents.append({ lo, hi });
    }
    // Ranges wait until every quantity is read, because a combined chart's extent can grow up to
    // the last one.
    for (qsizetype i = 0; i < f.charts.size(); ++i) {
        MobileChart& chart = f.charts[i];
        chart.legend = family.mobile.chartLegend;
        chart.timeFirst = family.mobile.chartTimeFirst;
        const auto [lo, hi] = extents[i];
        // The family's axis function is called only with real values; a chart without any falls
        // through to the window, if the family uses it.
        if (family.mobile.chartValueAxis && lo <= hi) {
            chart.valueRange = family.mobile.chartValueAxis(lo, hi);
            chart.fixedAxis = true;
        } else if (window)
            chart.valueRange = valueWindow(lo, hi);
    }
    return f;
}

std::pair<double, double> PanelChartModel::multiplesOf8(double lo, double hi)
{
    // From 11.2 to 23 the axis runs 8 to 24. A flat 12 gives 8 to 16 without widening; a flat 16
    // gives 16 twice and becomes 8 to 24.
    double from = std::floor(lo / 8) * 8;
    double to = std::ceil(hi / 8) * 8;
    if (from == to) {
        from -= 8;
        to += 8;
    }
    return { from, to };
}

std::pair<double, double> PanelChartModel::valueWindow(double lo, double hi)
{
    // Written as a negation so that NaN is caught along with the reversed infinities of an empty
    // chart.
    if (!(lo <= hi))
        return { 0, 1 };
    const double mid = (hi + lo) / 2;
    // From 220 to 230 the least span is 4.5 and the real one 10, giving 219 to 231. A flat 12 has
    // least span 0.5, giving 11.75 to 12.25.
    const double least = std::max(0.5, 0.02 * std::abs(mid));
    const double span = hi - lo;
    if (span >= least)
        return { lo - 0.1 * span, hi + 0.1 * span };
    return { mid - least / 2, mid + least / 2 };
}
