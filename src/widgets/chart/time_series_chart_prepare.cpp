// The chart's per-point work: the present points of an update with their
// times, the data's bounds and marks, and the lines of a time window. Pure
// functions of their input, so that a large update runs on the pool.
#include "widgets/chart/time_series_chart_p.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
std::atomic<qint64> s_preparedPoints { 0 };

double chartMs(const QDateTime& t)
{
    return double(t.toMSecsSinceEpoch());
}

// A local time's wall clock in ms, read without a time-zone lookup.
double chartWallMs(const QDateTime& t)
{
    return double(t.date().toJulianDay()) * 86400000.0 + t.time().msecsSinceStartOfDay();
}

// Sets every point's ms since the epoch. Converting a local time costs a
// time-zone lookup (a file check in the C library) per call, thousands per
// redraw; so when the earliest and latest local points (at most a week apart,
// so at most one offset change between them) have the same offset from UTC,
// every point takes that offset.
void convertChartTimes(QList<QList<ChartDrawnPoint>>& present)
{
    const ChartDrawnPoint* lo = nullptr;
    const ChartDrawnPoint* hi = nullptr;
    for (const auto& list : std::as_const(present))
        for (const ChartDrawnPoint& p : list) {
            if (p.point->time.timeSpec() != Qt::LocalTime)
                continue;
            if (!lo || p.ms < lo->ms)
                lo = &p;
            if (!hi || p.ms > hi->ms)
                hi = &p;
        }
    double offset = 0;
    bool shared = false;
    if (lo && hi->ms - lo->ms <= 7 * 86400000.0) {
        offset = lo->ms - chartMs(lo->point->time);
        shared = hi->ms - chartMs(hi->point->time) == offset;
    }
    for (auto& list : present)
        for (ChartDrawnPoint& p : list) {
            const bool local = p.point->time.timeSpec() == Qt::LocalTime;
            p.ms = local && shared ? p.ms - offset : chartMs(p.point->time);
        }
}
}

bool ChartLines::matches(double viewFrom, double viewTo, int viewColumns) const
{
    // The same arithmetic gives the same window; a sliver of a millisecond
    // allows for the axis's own rounding.
    return valid && columns == viewColumns && std::abs(from - viewFrom) < 1e-3
        && std::abs(to - viewTo) < 1e-3;
}

namespace TimeSeriesChartMath
{

std::pair<qint64, qint64> fullTimeRange(ChartOptions::TimeRange rule, bool guard, const QDateTime& rangeStart,
    const QDateTime& rangeEnd, double first, double last, const QDateTime& now)
{
    const auto asTime = [](double ms) {
        return std::isfinite(ms) ? std::optional(QDateTime::fromMSecsSinceEpoch(qint64(ms))) : std::nullopt;
    };
    const std::optional<QDateTime> firstTime = asTime(first), lastTime = asTime(last);
    TimeSeriesChart::XRange r;
    if (rule == ChartOptions::TimeRange::Requested) {
        r = TimeSeriesChart::computeXRange(rangeStart, rangeEnd, firstTime, lastTime, now);
    } else if (rule == ChartOptions::TimeRange::Short) {
        r = TimeSeriesChart::computeShortXRange(rangeStart, rangeEnd, now);
    } else {
        const QDateTime at = firstTime ? *firstTime : now;
        r = TimeSeriesChart::computeDataXRange(at, lastTime ? *lastTime : at, now, guard);
    }
    const qint64 min = r.min.toMSecsSinceEpoch();
    return { min, std::max(r.max.toMSecsSinceEpoch(), min + 1) };
}

std::pair<double, double> visibleWindow(
    qint64 fullMin, qint64 fullMax, double zoomFactor, double zoomPosition)
{
    const double full = double(fullMax - fullMin);
    const double start = double(fullMin) + full * zoomPosition;
    return { start, start + full * zoomFactor };
}

QList<QPointF> linePoints(const QList<ChartDrawnPoint>& present, ChartOptions::Curve curve, bool thin,
    double from, double to, int columns, double xScale, double yScale, int& kept)
{
    const QList<ChartDrawnPoint> drawn = thin ? thinToColumns(present, from, to, columns) : present;
    QList<QPointF> points;
    points.reserve(drawn.size());
    for (const ChartDrawnPoint& p : drawn)
        points.append(QPointF(p.ms, p.point->value));
    kept = int(points.size());
    if (curve == ChartOptions::Curve::MonotonicSpline)
        return monotonicCurve(points, std::clamp(int(4000 / (points.size() + 1)), 1, 8));
    if (curve == ChartOptions::Curve::Spline)
        return naturalSplineCurve(points, xScale, yScale, from, to);
    return points;
}

qint64 preparedPointCount()
{
    return s_preparedPoints.load(std::memory_order_relaxed);
}

ChartPrepared prepare(ChartPrepareInput input)
{
    ChartPrepared out;
    if (input.ticket.superseded())
        return out;
    out.source = std::move(input.series);
    // Read through a constant view only: the present points point into
    // these lists, which must never detach.
    const QList<ChartSeries>& source = out.source;
    for (const ChartSeries& s : source) {
        if (input.ticket.superseded())
            return ChartPrepared {};
        s_preparedPoints.fetch_add(s.points.size(), std::memory_order_relaxed);
        QList<ChartDrawnPoint> p;
        p.reserve(s.points.size());
        for (const ChartDataPoint& point : s.points)
            if (!point.absent && std::isfinite(point.value))
                p.append({ &point, point.time.timeSpec() == Qt::LocalTime ? chartWallMs(point.time) : 0 });
        out.any = out.any || !p.isEmpty();
        out.present.append(std::move(p));
    }
    if (!out.any)
        return out;
    convertChartTimes(out.present);
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (input.hidden.contains(source[i].name))
            continue;
        for (const ChartDrawnPoint& p : std::as_const(out.present[i])) {
            if (p.point->isMarked)
                out.marked.append(QPointF(p.ms, p.point->value));
            out.lo = std::min(out.lo, p.point->value);
            out.hi = std::max(out.hi, p.point->value);
            out.first = std::min(out.first, p.ms);
            out.last = std::max(out.last, p.ms);
        }
    }
    // Each series' marks are in time order; several series' interleave.
    if (source.size() > 1)
        std::stable_sort(out.marked.begin(), out.marked.end(),
            [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    // A natural spline is sampled at the value axis's scale, which only the
    // axis knows once it has its range: its lines are drawn on commit.
    if (input.curve == ChartOptions::Curve::Spline || input.ticket.superseded())
        return out;
    const auto [fullMin, fullMax] = fullTimeRange(
        input.timeRange, input.timeGuard, input.rangeStart, input.rangeEnd, out.first, out.last, input.now);
    const auto [from, to] = visibleWindow(fullMin, fullMax, input.zoomFactor, input.zoomPosition);
    ChartLinesInput lines;
    lines.present = out.present;
    for (const ChartSeries& s : source)
        lines.visible.append(!input.hidden.contains(s.name));
    lines.curve = input.curve;
    lines.curveMaxPoints = input.curveMaxPoints;
    lines.thin = input.thin;
    lines.from = from;
    lines.to = to;
    lines.columns = input.columns;
    lines.ticket = input.ticket;
    out.lines = prepareLines(lines);
    return out;
}

ChartLines prepareLines(const ChartLinesInput& input)
{
    ChartLines out;
    out.valid = true;
    out.from = input.from;
    out.to = input.to;
    out.columns = input.columns;
    out.points.resize(input.present.size());
    out.counts.fill(0, input.present.size());
    for (qsizetype i = 0; i < input.present.size(); ++i) {
        if (input.ticket.superseded())
            return ChartLines {};
        if (i < input.visible.size() && input.visible[i])
            out.points[i] = linePoints(input.present[i],
                input.curveMaxPoints > 0 && input.present[i].size() > input.curveMaxPoints
                    ? ChartOptions::Curve::Straight
                    : input.curve,
                input.thin, input.from, input.to, input.columns, input.xScale, input.yScale, out.counts[i]);
    }
    return out;
}

}
