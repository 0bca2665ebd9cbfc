/*
 * Works out what a time series chart shows: the ranges of its axes, the times of its ticks with
 * their label pattern, and the reduced or smoothed points of its lines. The functions keep no
 * chart state; they work from their arguments and, for ticks, the local time zone. Ticks come in
 * two stages: a step is chosen from a table to suit the label pattern, then it is walked along the
 * wall clock or the calendar. The point functions take and return plain lists, and those that
 * search by time or x need them in rising order.
 */
#include "widgets/chart/time_series_chart_p.h"

#include <algorithm>
#include <cmath>

TimeSeriesChart::XRange TimeSeriesChart::computeShortXRange(
    QDateTime start, const QDateTime& end, const QDateTime& now)
{
    // An unusable pair puts the start a minute before now. The end is then judged against that new
    // start: 12:00 to 11:00 asked at 12:30 gives 12:29 to 12:30.
    if (!start.isValid() || !end.isValid() || start >= end)
        start = now.addSecs(-60);
    return { start, end.isValid() && end > start ? end : now };
}

TimeSeriesChart::XRange TimeSeriesChart::computeXRange(QDateTime start, QDateTime end,
    const std::optional<QDateTime>& dataFirst, const std::optional<QDateTime>& dataLast, const QDateTime& now)
{
    // Times a day or more ahead of now are not believed.
    const QDateTime guard = now.addSecs(24 * 3600);
    if (!start.isValid() || !end.isValid() || start >= end || start >= guard)
        start = now.addSecs(-60);
    if (!(end.isValid() && end > start && end < guard))
        end = now;
    XRange r;
    // The two repairs can still leave the order wrong: a start 2 hours ahead with an end 48 hours
    // ahead has its end set to now, before the start. The range then comes from the data.
    if (start < end) {
        r.min = start;
        r.max = end;
        return r;
    }
    // A single moment of data spans nothing, so the last minute stands in for it.
    if (!dataFirst || !dataLast || *dataFirst >= *dataLast)
        r.min = now.addSecs(-60);
    else
        r.min = *dataFirst;
    // The last data time serves just when it lies after the chosen start.
    r.max = (dataLast && *dataLast > r.min) ? *dataLast : now;
    return r;
}

TimeSeriesChart::XRange TimeSeriesChart::computeDataXRange(
    const QDateTime& earliest, const QDateTime& latest, const QDateTime& now, bool guard)
{
    XRange r;
    // The guarded range is tried first. Data from 3 to 30 hours ahead has its end replaced by now,
    // which is before its start, so the data's own range is used after all.
    if (guard) {
        const QDateTime ahead = now.addSecs(24 * 3600);
        r.min = earliest < latest && earliest < ahead ? earliest : now.addSecs(-60);
        r.max = latest > r.min && latest < ahead ? latest : now;
        if (r.min < r.max)
            return r;
    }
    r.min = earliest;
    r.max = latest;
    // One moment, or a reversed pair, becomes two minutes around the earliest time: 12:00 gives
    // 11:59 to 12:01.
    if (!(r.min < r.max)) {
        r.min = earliest.addSecs(-60);
        r.max = earliest.addSecs(60);
    }
    return r;
}

QString TimeSeriesChart::unitLabelFormat(qint64 labelStepMs, bool multiDay, bool withSeconds)
{
    constexpr qint64 day = 86400000LL;
    const QString date = multiDay ? QStringLiteral("MM-dd ") : QString();
    // The tests go from fine to coarse. Without withSeconds even a step of 30 seconds is labelled
    // HH:mm.
    if (withSeconds && labelStepMs < 1000)
        return date + QStringLiteral("HH:mm:ss.zzz");
    if (withSeconds && labelStepMs < 60000)
        return date + QStringLiteral("HH:mm:ss");
    if (labelStepMs >= 365 * day)
        return QStringLiteral("yyyy");
    // 28 days, so that a step of the shortest month already counts as months.
    if (labelStepMs >= 28 * day)
        return QStringLiteral("yyyy-MM");
    if (labelStepMs >= day)
        return QStringLiteral("MM-dd");
    return multiDay ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("HH:mm");
}

namespace
{
// The order from fine to coarse matters, as chooseTickStep() compares the units as numbers.
enum class TickUnit { Ms, Day, Month, Year };
struct TickStep {
    TickUnit unit;
    // Milliseconds for the Ms unit, otherwise a number of days, months or years.
    qint64 count;
    // Used for comparing lengths; months and years are placed by the calendar, not by adding this.
    qint64 approxMs;
};

// A local wall-clock time (ms since the epoch as if the zone were UTC) and back.
qint64 wallMsOf(qint64 ms)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    // The offset is the one in force at that moment, so it can differ between two times of one
    // range.
    return ms + qint64(t.offsetFromUtc()) * 1000;
}

qint64 fromLocal(const QDate& date, qint64 msOfDay = 0)
{
    // Built from local date and time, so the zone's offset on that very date applies.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msOfDay))).toMSecsSinceEpoch();
}
}

namespace time_series_chart_math
{

// The finest field the pattern shows.
TickUnit finestTickUnit(const QString& pattern)
{
    // Tested from the finest down and with case: "mm" is minutes, "MM" months. "HH:mm" gives Ms
    // and "yyyy-MM" gives Month.
    return pattern.contains(QLatin1String("ss")) || pattern.contains(QLatin1String("mm"))
            || pattern.contains(QLatin1String("HH"))
        ? TickUnit::Ms
        : pattern.contains(QLatin1String("dd")) ? TickUnit::Day
        : pattern.contains(QLatin1String("MM")) ? TickUnit::Month
                                                : TickUnit::Year;
}

// The length of the finest clock field the pattern shows (0: none).
qint64 finestTickMs(const QString& pattern)
{
    constexpr qint64 s = 1000, m = 60 * s, h = 60 * m;
    return pattern.contains(QLatin1String("zzz")) ? 1
        : pattern.contains(QLatin1String("ss"))   ? s
        : pattern.contains(QLatin1String("mm"))   ? m
        : pattern.contains(QLatin1String("HH"))   ? h
                                                  : 0;
}

// The first step at least `minStepMs` long the pattern can show (the
// longest when none is), or null when the pattern shows none.
const TickStep* chooseTickStep(TickUnit finest, qint64 finestMs, qint64 minStepMs)
{
    constexpr qint64 s = 1000, m = 60 * s, h = 60 * m, day = 24 * h;
    // The lengths must keep rising, because the search stops at the first one that is long enough.
    static const TickStep steps[] = { { TickUnit::Ms, 100, 100 }, { TickUnit::Ms, 200, 200 },
        { TickUnit::Ms, 500, 500 }, { TickUnit::Ms, s, s }, { TickUnit::Ms, 2 * s, 2 * s },
        { TickUnit::Ms, 5 * s, 5 * s }, { TickUnit::Ms, 10 * s, 10 * s }, { TickUnit::Ms, 15 * s, 15 * s },
        { TickUnit::Ms, 30 * s, 30 * s }, { TickUnit::Ms, m, m }, { TickUnit::Ms, 2 * m, 2 * m },
        { TickUnit::Ms, 5 * m, 5 * m }, { TickUnit::Ms, 10 * m, 10 * m }, { TickUnit::Ms, 15 * m, 15 * m },
        { TickUnit::Ms, 30 * m, 30 * m }, { TickUnit::Ms, h, h }, { TickUnit::Ms, 2 * h, 2 * h },
        { TickUnit::Ms, 3 * h, 3 * h }, { TickUnit::Ms, 6 * h, 6 * h }, { TickUnit::Ms, 12 * h, 12 * h },
        { TickUnit::Day, 1, day }, { TickUnit::Day, 2, 2 * day }, { TickUnit::Day, 7, 7 * day },
        { TickUnit::Day, 14, 14 * day }, { TickUnit::Month, 1, 30 * day }, { TickUnit::Month, 2, 61 * day },
        { TickUnit::Month, 3, 91 * day }, { TickUnit::Month, 6, 182 * day }, { TickUnit::Year, 1, 365 * day },
        { TickUnit::Year, 2, 730 * day }, { TickUnit::Year, 5, 1826 * day },
        { TickUnit::Year, 10, 3652 * day }, { TickUnit::Year, 50, 18262 * day },
        { TickUnit::Year, 100, 36524 * day } };
    const TickStep* step = nullptr;
    for (const TickStep& c : steps) {
        // Steps that the labels could not tell apart are passed over. For "HH:mm" and a minimum of
        // 90 seconds, those under a minute are no multiple of 60000, one minute is too short, and
        // two minutes is taken. The max keeps the remainder from dividing by 0 for patterns
        // without a clock field.
        if (int(c.unit) < int(finest)
            || (c.unit == TickUnit::Ms && c.count % std::max<qint64>(finestMs, 1) != 0))
            continue;
        // Kept before the length is tested, so the longest fitting step remains when none is long
        // enough.
        step = &c;
        if (c.approxMs >= minStepMs)
            break;
    }
    return step;
}

// The ticks in [minMs, maxMs], rising, at most 1000 of them.
struct TickSink {
    qint64 minMs;
    qint64 maxMs;
    QList<qint64> out;

    // Keeps `t` when it is in range and after the last; false once no later
    // tick can be kept.
    bool keep(qint64 t)
    {
        // Around a clock change two wall times can map to the same or an earlier moment; the
        // comparison with the last tick drops such repeats.
        if (t >= minMs && t <= maxMs && (out.isEmpty() || t > out.last()))
            out.append(t);
        // A tick before the range is not stored but still returns true, so a walk may start early.
        // The calendar walks end on this result alone.
        return t <= maxMs && out.size() < 1000;
    }
};

// Whole steps of the local wall clock; a step of hours counts from midnight.
void placeWallClockTicks(const TickStep& step, TickSink& sink)
{
    constexpr qint64 h = 3600 * 1000LL, day = 24 * h;
    const qint64 wallMin = wallMsOf(sink.minMs);
    // Rounded down to a multiple of the step, then up if that fell before the start: 10:07 with 15
    // minutes goes to 10:00 and on to 10:15.
    qint64 wall = (wallMin / step.count) * step.count;
    if (wall < wallMin)
        wall += step.count;
    // The wall clock may run longer than the real time when the offset changes within the range,
    // hence the 2 spare hours; the sink rejects what lies outside.
    for (; wall - wallMin <= sink.maxMs - sink.minMs + 2 * h; wall += step.count) {
        const QDate date = QDate::fromJulianDay(wall / day + QDate(1970, 1, 1).toJulianDay());
        // Converted back tick by tick, so ticks stay on round local times across a clock change.
        if (!sink.keep(fromLocal(date, wall % day)))
            break;
    }
}

// Whole days, months or years of the local calendar.
void placeCalendarTicks(const TickStep& step, TickSink& sink)
{
    const QDate first = QDateTime::fromMSecsSinceEpoch(sink.minMs).date();
    switch (step.unit) {
    case TickUnit::Ms:
        break;
    case TickUnit::Day: {
        // Counted from a fixed day, not from the window, so the ticks do not jump while panning. A
        // step of 7 falls on Mondays.
        qint64 jd = (first.toJulianDay() / step.count) * step.count;
        while (sink.keep(fromLocal(QDate::fromJulianDay(jd))))
            jd += step.count;
        break;
    }
    case TickUnit::Month: {
        // Months are counted from year 0: May 2024 is 24292, which a step of 3 rounds down to
        // 24291, April. That first tick is dropped if it lies before the range, and July follows.
        qint64 month = ((first.year() * 12 + first.month() - 1) / step.count) * step.count;
        while (sink.keep(fromLocal(QDate(int(month / 12), int(month % 12) + 1, 1))))
            month += step.count;
        break;
    }
    case TickUnit::Year: {
        // 2023 with a step of 5 starts at 2020, then 2025.
        qint64 year = (first.year() / step.count) * step.count;
        while (sink.keep(fromLocal(QDate(int(year), 1, 1))))
            year += step.count;
        break;
    }
    }
}

}

QList<qint64> TimeSeriesChart::timeTicks(qint64 minMs, qint64 maxMs, const QString& pattern, qint64 minStepMs)
{
    using namespace time_series_chart_math;
    const TickStep* step = chooseTickStep(finestTickUnit(pattern), finestTickMs(pattern), minStepMs);
    // A reversed range gives no ticks, while one of equal ends can still hold one.
    if (!step || maxMs < minMs)
        return {};
    TickSink sink { minMs, maxMs, {} };
    if (step->unit == TickUnit::Ms)
        placeWallClockTicks(*step, sink);
    else
        placeCalendarTicks(*step, sink);
    return sink.out;
}

TimeSeriesChart::YRange TimeSeriesChart::computeYRange(double lo, double hi, const ChartOptions& options)
{
    YRange r;
    if (options.valueAxis != ChartOptions::ValueAxis::Automatic) {
        // The bounds widen to multiples of 8: 3 to 21 becomes 0 to 24.
        r.min = std::floor(lo / 8) * 8;
        r.max = std::ceil(hi / 8) * 8;
        // Equal bounds would leave no height. With both at 16 the centred kind gives 8 to 24, the
        // other 16 to 24.
        if (r.max - r.min < 8 && options.valueAxis == ChartOptions::ValueAxis::MultiplesOf8Centred) {
            r.min -= 8;
            r.max += 8;
        } else if (r.max - r.min < 8) {
            r.max = r.min + 8;
        }
        // Nine ticks make eight equal steps, which are whole numbers since the span is a multiple
        // of 8.
        r.tickCount = 9;
        return r;
    }
    const double span = hi - lo;
    // Flat data has no span to take a share of, so it is padded by 2 % of its value or at least
    // 0.5: 100 gives 98 to 102, and 0 gives -0.5 to 0.5.
    const double pad = span > 0 ? span * options.valuePadding : std::max(0.5, std::abs(hi) * 0.02);
    r.min = lo - pad;
    r.max = hi + pad;
    r.tickCount = 0;
    return r;
}

namespace TimeSeriesChartMath
{

QList<ChartDrawnPoint> thinToColumns(
    const QList<ChartDrawnPoint>& list, double fromMs, double toMs, int columns)
{
    const auto byTime = [](const ChartDrawnPoint& p, double ms) { return p.ms < ms; };
    qsizetype begin = std::lower_bound(list.begin(), list.end(), fromMs, byTime) - list.begin();
    qsizetype end = std::upper_bound(list.begin(), list.end(), toMs, [](double ms, const ChartDrawnPoint& p) {
        return ms < p.ms;
    }) - list.begin();
    // The neighbours outside the window carry the line to the plot's edges.
    begin = std::max<qsizetype>(begin - 1, 0);
    // Limited to the list's size, as there may be no point after the window.
    end = std::min<qsizetype>(end + 1, list.size());
    columns = std::max(columns, 1);
    // Thinning keeps about four points a column, so a list this short is returned as it is: up to
    // 2400 points for 600 columns.
    if (end - begin <= 4 * qsizetype(columns))
        return list.mid(begin, end - begin);
    QList<ChartDrawnPoint> out;
    out.reserve(6 * qsizetype(columns));
    const double width = std::max(toMs - fromMs, 1.0) / columns;
    // Points outside the window get columns of their own, -1 and one past the last, so they do not
    // mix with visible ones. A point exactly at the end falls in the last column.
    const auto columnOf = [&](const ChartDrawnPoint& p) {
        return p.ms < fromMs ? -1
            : p.ms > toMs    ? columns
                             : std::min(int((p.ms - fromMs) / width), columns - 1);
    };
    qsizetype i = begin;
    while (i < end) {
        const int column = columnOf(list[i]);
        qsizetype j = i, lo = i, hi = i;
        for (; j < end && columnOf(list[j]) == column; ++j) {
            if (list[j].point->value < list[lo].point->value)
                lo = j;
            if (list[j].point->value > list[hi].point->value)
                hi = j;
        }
        // Keeps the first, lowest, highest and last point of the column and any marked ones, in
        // time order and once each, so peaks survive: 5, 9, 2, 4, 6 becomes 5, 9, 2, 6.
        for (qsizetype k = i; k < j; ++k)
            if (k == i || k == lo || k == hi || k == j - 1 || list[k].point->isMarked)
                out.append(list[k]);
        i = j;
    }
    return out;
}

QList<QPointF> thinMarks(const QList<QPointF>& marks, double fromX, double toX, int columns)
{
    QList<QPointF> out;
    columns = std::max(columns, 1);
    // The lower limit keeps a window of no width from dividing by 0.
    const double width = std::max(toX - fromX, 1e-9) / columns;
    auto it = std::lower_bound(
        marks.begin(), marks.end(), fromX, [](const QPointF& p, double x) { return p.x() < x; });
    int last = -1;
    for (; it != marks.end() && it->x() <= toX; ++it) {
        const int column = std::min(int((it->x() - fromX) / width), columns - 1);
        // The first mark of a column stands for the rest: over 0 to 100 in 10 columns, marks at 3,
        // 8 and 12 leave 3 and 12.
        if (column == last)
            continue;
        last = column;
        out.append(*it);
    }
    return out;
}

QList<QPointF> monotonicCurve(const QList<QPointF>& p, int steps)
{
    const qsizetype n = p.size();
    // Two points make a straight line, and one step leaves nothing to insert.
    if (n < 3 || steps <= 1)
        return p;
    // Secants, then tangents that keep each interval monotone.
    QList<double> delta(n - 1), m(n);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x() - p[i].x();
        delta[i] = dx > 0 ? (p[i + 1].y() - p[i].y()) / dx : 0;
    }
    // The end points have one neighbour each and take its slope. Inner points take the mean of
    // both slopes, or 0 where the direction turns, so slopes of 2 and 4 give 3 while 2 and -1 give
    // 0.
    m[0] = delta[0];
    m[n - 1] = delta[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = delta[i - 1] * delta[i] <= 0 ? 0 : (delta[i - 1] + delta[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Level tangents at both ends keep a flat stretch flat.
        if (delta[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / delta[i], b = m[i + 1] / delta[i];
        const double s = a * a + b * b;
        // Steeper tangents could make the curve overshoot its points. With ratios 3 and 4 the sum
        // is 25, so both are scaled by 3 / 5 to 1.8 and 2.4.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * delta[i];
            m[i + 1] = t * b * delta[i];
        }
    }
    QList<QPointF> out;
    out.reserve((n - 1) * steps + 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double x0 = p[i].x(), h = p[i + 1].x() - x0;
        out.append(p[i]);
        // Two points at the same x have no curve between them; the line goes straight to the next.
        if (h <= 0)
            continue;
        // Starts at 1 because the point itself is already in; the end point is added by the next
        // interval, or after the loop.
        for (int k = 1; k < steps; ++k) {
            const double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
            const double y = (2 * t3 - 3 * t2 + 1) * p[i].y() + (t3 - 2 * t2 + t) * h * m[i]
                + (-2 * t3 + 3 * t2) * p[i + 1].y() + (t3 - t2) * h * m[i + 1];
            out.append(QPointF(x0 + t * h, y));
        }
    }
    out.append(p[n - 1]);
    return out;
}

// The Bezier spline through the points whose first and second derivatives
// are continuous at every point and whose second derivative is zero at both
// ends: the first control points solve a tridiagonal system per coordinate
// (the system is linear, so the curve is the same in data or pixel units),
// the second ones follow from them.
QList<QPointF> naturalSplineCurve(
    const QList<QPointF>& p, double xScale, double yScale, double fromX, double toX)
{
    const qsizetype n = p.size() - 1; // intervals
    if (n < 1)
        return p;
    QList<QPointF> first(n), second(n);
    // The first and last equations need separate rows, so a single interval is solved directly:
    // control points at one and two thirds make it straight.
    if (n == 1) {
        first[0] = (2 * p[0] + p[1]) / 3;
        second[0] = 2 * first[0] - p[0];
    } else {
        QList<QPointF> rhs(n);
        rhs[0] = p[0] + 2 * p[1];
        for (qsizetype i = 1; i < n - 1; ++i)
            rhs[i] = 4 * p[i] + 2 * p[i + 1];
        rhs[n - 1] = (8 * p[n - 1] + p[n]) / 2.0;
        QList<double> temp(n);
        first[0] = rhs[0] / 2.0;
        double b = 2.0;
        // Forward elimination: each row is cleared of the unknown before it, and temp keeps the
        // factor that the way back needs. The last diagonal is 3.5 because of the end condition.
        for (qsizetype i = 1; i < n; ++i) {
            temp[i] = 1 / b;
            b = (i < n - 1 ? 4.0 : 3.5) - temp[i];
            first[i] = (rhs[i] - first[i - 1]) / b;
        }
        // Back substitution from the last unknown to the first; each step needs the one after it
        // already final.
        for (qsizetype i = 1; i < n; ++i)
            first[n - i - 1] -= temp[n - i] * first[n - i];
        // Mirroring the next piece's first control point about the shared point gives both pieces
        // the same slope there.
        for (qsizetype i = 0; i < n - 1; ++i)
            second[i] = 2 * p[i + 1] - first[i + 1];
        second[n - 1] = (p[n] + first[n - 1]) / 2;
    }
    // Each piece as a polyline whose distance from the curve stays within a
    // quarter of a pixel: k chords of a cubic lie within 3/4 D / k² of it, D
    // the larger second difference of its control points in pixels. Pieces
    // off the visible range are drawn as their chord.
    const auto pixels = [&](const QPointF& v) { return std::hypot(v.x() * xScale, v.y() * yScale); };
    QList<QPointF> out;
    out.reserve(n * 2 + 1);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF &a = p[i], &c1 = first[i], &c2 = second[i], &e = p[i + 1];
        out.append(a);
        if (std::max(a.x(), e.x()) < fromX || std::min(a.x(), e.x()) > toX)
            continue;
        const double d = std::max(pixels(a - 2 * c1 + c2), pixels(c1 - 2 * c2 + e));
        // An error of 3/4 d / k² within 1/4 needs k² of at least 3 d: d = 12 pixels gives 6
        // chords. The cap of 16 goes before the accuracy, and a d that is not finite falls back to
        // one chord.
        const int steps = std::isfinite(d) ? std::clamp(int(std::ceil(std::sqrt(3 * d))), 1, 16) : 1;
        for (int k = 1; k < steps; ++k) {
            const double t = double(k) / steps, u = 1 - t;
            out.append(u * u * u * a + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * e);
        }
    }
    out.append(p[n]);
    return out;
}

QList<QPointF> cutAtX(const QList<QPointF>& line, double toX)
{
    // The first point beyond toX. A toX before the line gives an empty result, one past its end
    // the whole line.
    const auto end = std::upper_bound(
        line.begin(), line.end(), toX, [](double x, const QPointF& p) { return x < p.x(); });
    QList<QPointF> out(line.begin(), end);
    // An end point is interpolated just when toX falls between two points: (0, 0) to (10, 20) cut
    // at 4 ends in (4, 8). A point exactly at toX is already included.
    if (end != line.begin() && end != line.end() && (end - 1)->x() < toX) {
        const QPointF a = *(end - 1), b = *end;
        const double t = b.x() > a.x() ? (toX - a.x()) / (b.x() - a.x()) : 0;
        out.append(QPointF(toX, a.y() + t * (b.y() - a.y())));
    }
    return out;
}

}
