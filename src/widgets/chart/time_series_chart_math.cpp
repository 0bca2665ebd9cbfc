#include "widgets/chart/time_series_chart_p.h"

#include <algorithm>
#include <cmath>

TimeSeriesChart::XRange TimeSeriesChart::computeShortXRange(
    QDateTime start, const QDateTime& end, const QDateTime& now)
{
    if (!start.isValid() || !end.isValid() || start >= end)
        start = now.addSecs(-60);
    return { start, end.isValid() && end > start ? end : now };
}

TimeSeriesChart::XRange TimeSeriesChart::computeXRange(QDateTime start, QDateTime end,
    const std::optional<QDateTime>& dataFirst, const std::optional<QDateTime>& dataLast, const QDateTime& now)
{
    const QDateTime guard = now.addSecs(24 * 3600);
    if (!start.isValid() || !end.isValid() || start >= end || start >= guard)
        start = now.addSecs(-60);
    if (!(end.isValid() && end > start && end < guard))
        end = now;
    XRange r;
    if (start < end) {
        r.min = start;
        r.max = end;
        return r;
    }
    if (!dataFirst || !dataLast || *dataFirst >= *dataLast)
        r.min = now.addSecs(-60);
    else
        r.min = *dataFirst;
    r.max = (dataLast && *dataLast > r.min) ? *dataLast : now;
    return r;
}

TimeSeriesChart::XRange TimeSeriesChart::computeDataXRange(
    const QDateTime& earliest, const QDateTime& latest, const QDateTime& now, bool guard)
{
    XRange r;
    if (guard) {
        const QDateTime ahead = now.addSecs(24 * 3600);
        r.min = earliest < latest && earliest < ahead ? earliest : now.addSecs(-60);
        r.max = latest > r.min && latest < ahead ? latest : now;
        if (r.min < r.max)
            return r;
    }
    r.min = earliest;
    r.max = latest;
    if (!(r.min < r.max)) {
        r.min = earliest.addSecs(-60);
        r.max = earliest.addSecs(60);
    }
    return r;
}

QString TimeSeriesChart::unitLabelFormat(qint64 labelStepMs, bool multiDay)
{
    constexpr qint64 day = 86400000LL;
    if (labelStepMs >= 365 * day)
        return QStringLiteral("yyyy");
    if (labelStepMs >= 28 * day)
        return QStringLiteral("yyyy-MM");
    if (labelStepMs >= day)
        return QStringLiteral("MM-dd");
    return multiDay ? QStringLiteral("MM-dd HH:mm") : QStringLiteral("HH:mm");
}

TimeSeriesChart::YRange TimeSeriesChart::computeYRange(double lo, double hi, const ChartOptions& options)
{
    YRange r;
    if (options.valueAxis != ChartOptions::ValueAxis::Automatic) {
        r.min = std::floor(lo / 8) * 8;
        r.max = std::ceil(hi / 8) * 8;
        if (r.max - r.min < 8 && options.valueAxis == ChartOptions::ValueAxis::MultiplesOf8Centred) {
            r.min -= 8;
            r.max += 8;
        } else if (r.max - r.min < 8) {
            r.max = r.min + 8;
        }
        r.tickCount = 9;
        return r;
    }
    const double span = hi - lo;
    const double pad = span > 0 ? span * options.valuePadding : std::max(0.5, std::abs(hi) * 0.02);
    r.min = lo - pad;
    r.max = hi + pad;
    r.tickCount = 0;
    return r;
}

namespace TimeSeriesChartMath
{

QList<QPointF> monotonicCurve(const QList<QPointF>& p, int steps)
{
    const qsizetype n = p.size();
    if (n < 3 || steps <= 1)
        return p;
    // Secants, then tangents that keep each interval monotone.
    QList<double> delta(n - 1), m(n);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x() - p[i].x();
        delta[i] = dx > 0 ? (p[i + 1].y() - p[i].y()) / dx : 0;
    }
    m[0] = delta[0];
    m[n - 1] = delta[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = delta[i - 1] * delta[i] <= 0 ? 0 : (delta[i - 1] + delta[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (delta[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / delta[i], b = m[i + 1] / delta[i];
        const double s = a * a + b * b;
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
        if (h <= 0)
            continue;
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

}
