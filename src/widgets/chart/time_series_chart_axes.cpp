// The chart's axes: the time and value ranges of the data and the zoom, the
// value axis's title, labels and kind, and the time labels placed to read.
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// Labels on the time axis at most.
constexpr int kTimeLabels = 6;
// The chart library gives each label of the time axis the axis's width
// shared among one more than the labels, less this on either side, and cuts
// a longer text ("12:00:..."): a label needs its text and twice this.
constexpr double kLabelPadding = 4;

// The room a label's text takes as the library measures it (a pixel more
// for its rounding).
double textRoom(const QFontMetricsF& metrics, const QString& text)
{
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()) + 1;
}

// The least of 1, 2 and 5 times a power of ten that is at least `raw`.
double roundStep(double raw)
{
    if (!(raw > 0) || !std::isfinite(raw))
        return 0;
    const double unit = std::pow(10, std::floor(std::log10(raw)));
    for (const double m : { 1.0, 2.0, 5.0 })
        if (m * unit >= raw * (1 - 1e-9))
            return m * unit;
    return 10 * unit;
}
}

void TimeSeriesChart::applyView()
{
    applyAxes();
    thinMarks();
    showMarks();
    // A spline is sampled for the scale it is seen at.
    if (d->options.thinToWidth || d->options.curve == ChartOptions::Curve::Spline)
        drawLines();
}

void TimeSeriesChart::applyRanges(double first, double last, double lo, double hi, const QDateTime& now)
{
    const auto asTime = [](double ms) {
        return std::isfinite(ms) ? std::optional(QDateTime::fromMSecsSinceEpoch(qint64(ms))) : std::nullopt;
    };
    const std::optional<QDateTime> firstTime = asTime(first), lastTime = asTime(last);
    XRange r;
    if (d->options.timeRange == ChartOptions::TimeRange::Requested) {
        r = computeXRange(d->rangeStart, d->rangeEnd, firstTime, lastTime, now);
    } else if (d->options.timeRange == ChartOptions::TimeRange::Short) {
        r = computeShortXRange(d->rangeStart, d->rangeEnd, now);
    } else {
        const QDateTime at = firstTime ? *firstTime : now;
        r = computeDataXRange(at, lastTime ? *lastTime : at, now, d->options.timeGuard);
    }
    d->fullMin = r.min.toMSecsSinceEpoch();
    d->fullMax = std::max(r.max.toMSecsSinceEpoch(), d->fullMin + 1);
    d->multiDay = r.min.toLocalTime().date() != r.max.toLocalTime().date();
    if (d->options.trailingSpanMs > 0)
        d->restWindow();
    ChartPlot& plot = *d->plot;
    plot.setValueTitle(valueAxisTitle(d->options));
    if (!std::isfinite(lo)) {
        lo = 0;
        hi = 1;
    }
    d->yRange = computeYRange(lo, hi, d->options);
    double labelStep = 0;
    if (d->options.valueRange) {
        const auto [min, max] = d->options.valueRange(lo, hi);
        d->yRange = { min, max, 0 };
        labelStep = roundStep((max - min) / std::max(d->options.valueIntervals, 1));
    }
    // Ticks at a step of an earlier range (a step of 1 set before the first
    // data) would lay out one line per step across the new range: thousands
    // for a range of thousands, for seconds. The fixed few come first.
    plot.setFixedValueTicks(0);
    plot.setValueRange(d->yRange.min, d->yRange.max);
    plot.setMinorValueTicks(0);
    if (labelStep > 0) {
        plot.setDynamicValueTicks(std::ceil(d->yRange.min / labelStep) * labelStep, labelStep);
    } else if (d->yRange.tickCount > 0) {
        plot.setFixedValueTicks(d->yRange.tickCount);
        applyValueTicks();
    } else {
        plot.setFixedValueTicks(0);
        plot.niceValueRange();
        d->yRange = { plot.valueMin(), plot.valueMax(), 0 };
    }
    if (d->labelledY) {
        applyValueLabels();
    } else if (!d->options.valueLabelFormat.isEmpty()) {
        // A unit outside Latin-1 (℃) survives only the localized format.
        const QString& format = d->options.valueLabelFormat;
        plot.setValueLabelFormat(
            format, std::any_of(format.begin(), format.end(), [](QChar c) { return c.unicode() > 0xFF; }));
    } else if (!d->options.valueUnit.isEmpty() || d->options.bareValueLabels) {
        // As many decimals as the step between two labels has.
        const int ticks = std::max(plot.valueTickCount(), 2);
        const double step = labelStep > 0 ? labelStep : (plot.valueMax() - plot.valueMin()) / (ticks - 1);
        int decimals = 0;
        while (decimals < 6 && step > 0
            && std::abs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals)))
                > 1e-6 * step * std::pow(10, decimals))
            ++decimals;
        // The plain format passes through Latin-1 (µ, Ω and ℃ would not
        // survive); the localized one keeps the text after the number as it
        // is, a "%" included (it reads no "%%" there).
        const QString unit
            = d->options.valueUnit.isEmpty() ? QString() : QLatin1Char(' ') + d->options.valueUnit;
        plot.setValueLabelFormat(QStringLiteral("%.%1f").arg(decimals) + unit, true);
    } else {
        plot.setValueLabelFormat(QString(), false);
    }
    applyAxes();
}

QString TimeSeriesChart::valueAxisTitle(const ChartOptions& o)
{
    const QString unit = o.unit.trimmed();
    const bool named = o.valueTitle.contains(QLatin1Char('(') + unit + QLatin1Char(')'))
        || o.valueTitle.contains(QStringLiteral("（") + unit + QStringLiteral("）"));
    if (unit.isEmpty() || !o.valueLabelFormat.isEmpty() || !o.valueUnit.isEmpty() || named)
        return o.valueTitle;
    return o.valueTitle.isEmpty() ? unit : o.valueTitle + QStringLiteral(" (") + unit + QLatin1Char(')');
}

QString TimeSeriesChart::valueAxisTitleText() const
{
    return d->plot->valueTitle();
}

void TimeSeriesChart::applyAxes()
{
    const double full = double(d->fullMax - d->fullMin);
    const double visible = full * d->zoomFactor;
    const double startMs = double(d->fullMin) + full * d->zoomPosition;
    d->plot->setTimeRange(startMs, startMs + visible);
    if (d->options.zoomValueAxis) {
        // The window over the whole value range of the data, new data included.
        const double span = d->yRange.max - d->yRange.min;
        const double lo = d->yRange.min + span * d->valueZoomPosition;
        d->plot->setValueRange(lo, lo + span * d->valueZoomFactor);
        applyValueLabels();
    }
    placeLineLayer();
    applyTimeLabels();
}

void TimeSeriesChart::ensureValueAxisKind()
{
    d->labelledY = bool(d->options.valueLabel);
    d->plot->setValueAxisLabelled(d->labelledY);
}

void TimeSeriesChart::applyValueLabels()
{
    if (!d->labelledY)
        return;
    const int ticks = std::max(d->plot->valueTickCount(), 2);
    const double lo = d->plot->valueMin(), hi = d->plot->valueMax();
    const double step = (hi - lo) / (ticks - 1);
    if (!(step > 0)) {
        d->plot->setValueLabels(lo, {});
        return;
    }
    QList<std::pair<QString, double>> labels;
    QStringList used;
    for (int i = 0; i < ticks; ++i) {
        const double v = i + 1 == ticks ? hi : lo + step * i;
        // A category axis keys its labels by text: two ticks of one text
        // (a coarse scale) get an invisible mark.
        QString text = d->options.valueLabel(v);
        while (used.contains(text))
            text += QChar(0x200B);
        used.append(text);
        labels.append({ text, v });
    }
    d->plot->setValueLabels(lo - step, labels);
}

int TimeSeriesChart::valueLabelEvery(double plotHeight, int intervals, double labelSpacing)
{
    if (!(plotHeight > 0) || intervals < 2)
        return 1;
    const double spacing = plotHeight / intervals;
    int every = 1;
    while (intervals % (every * 2) == 0 && spacing * every < labelSpacing)
        every *= 2;
    return every;
}

// A short plot stands the lines of its fixed ticks closer than a label's
// line, and the axis hides each label that touches the one before it: some
// would go and others stay, unevenly. A label on every second (fourth)
// line instead, the lines between kept as minor grid lines.
void TimeSeriesChart::applyValueTicks()
{
    ChartPlot& plot = *d->plot;
    d->tickPlotHeight = plot.plotArea().height();
    if (d->options.valueRange || d->yRange.tickCount < 3 || d->labelledY)
        return;
    const int intervals = d->yRange.tickCount - 1;
    const int every
        = valueLabelEvery(d->tickPlotHeight, intervals, 2 * QFontMetricsF(plot.valueLabelsFont()).height());
    if (every == 1) {
        plot.setFixedValueTicks(0);
        plot.setMinorValueTicks(0);
        return;
    }
    plot.setDynamicValueTicks(d->yRange.min, (d->yRange.max - d->yRange.min) / intervals * every);
    plot.setMinorValueTicks(every - 1);
}

QStringList TimeSeriesChart::shownValueLabels(int* placed) const
{
    // The axis's labels are text items left of the plot, beside it.
    const QRectF plot = d->plot->plotArea();
    QList<std::pair<double, QString>> found;
    if (placed)
        *placed = 0;
    for (QGraphicsItem* item : d->view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || text->rotation() != 0 || text->toPlainText().isEmpty() || !text->parentItem()
            || !text->parentItem()->isVisible())
            continue;
        const QRectF r = text->sceneBoundingRect();
        if (r.right() > plot.left() + 1 || r.center().y() < plot.top() - r.height()
            || r.center().y() > plot.bottom() + r.height())
            continue;
        if (placed)
            ++*placed;
        if (text->isVisible())
            found.append({ r.center().y(), text->toPlainText() });
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList labels;
    for (const auto& [y, t] : found)
        labels.append(t);
    return labels;
}

QStringList TimeSeriesChart::valueAxisLabels() const
{
    return d->labelledY ? d->plot->valueLabels() : QStringList();
}

// Labels at whole steps of the pattern's finest field, far enough apart to
// read, none reaching past the plot's right edge; no two alike, as a
// category axis needs (a time of day repeated on another day gets an
// invisible mark).
// A span too short for two whole steps of the pattern (a few readings a
// second apart) is labelled at its two ends instead, each label drawn inside
// the plot (its outer edge at the end it names), with milliseconds when both
// ends fall in one second; none when the two do not fit side by side.
void TimeSeriesChart::endTimeLabels(
    double width, const QString& pattern, QList<qint64>& times, QStringList& labels) const
{
    const double lo = d->plot->timeMin(), hi = d->plot->timeMax();
    if (!(hi > lo) || width <= 0)
        return;
    const auto textAt = [](double ms, const QString& p) {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms))).toString(p);
    };
    QString p = pattern;
    if (textAt(lo, p) == textAt(hi, p) && p.endsWith(QLatin1String("ss")))
        p += QStringLiteral(".zzz");
    const QString first = textAt(lo, p), last = textAt(hi, p);
    if (first == last)
        return;
    const QFontMetricsF metrics(d->plot->timeLabelsFont());
    const double firstWidth = metrics.horizontalAdvance(first), lastWidth = metrics.horizontalAdvance(last);
    // Two labels: each a third of the width, or the library cuts it.
    if (firstWidth + lastWidth + 12 > width
        || std::max(textRoom(metrics, first), textRoom(metrics, last)) + 2 * kLabelPadding > width / 3)
        return;
    const double msPerPixel = (hi - lo) / width;
    times = { qint64(std::llround(lo + firstWidth / 2 * msPerPixel)),
        qint64(std::llround(hi - lastWidth / 2 * msPerPixel)) };
    labels = { first, last };
}

void TimeSeriesChart::applyTimeLabels()
{
    const QRectF plot = d->plot->plotArea();
    const double width = plot.width() > 0 ? plot.width() : std::max(d->view->width() - 60, 100);
    d->tickPlotWidth = plot.width();
    const double min = d->plot->timeMin(), max = d->plot->timeMax();
    const qint64 from = qint64(std::ceil(min)), to = qint64(std::floor(max));
    const double span = std::max(max - min, 1.0);
    const QString pattern = timeLabelFormat();
    const QFontMetricsF metrics(d->plot->timeLabelsFont());
    const QString sample = QDateTime::currentDateTime().toString(pattern);
    const double labelWidth = metrics.horizontalAdvance(sample) + 12;
    // No more labels than leave each its whole text: n labels have the
    // width shared among n + 1.
    const int most = int(width / (textRoom(metrics, sample) + 2 * kLabelPadding)) - 1;
    const double fewest = most >= 2 ? span / (most - 1) : 0;
    const qint64 minStep = qint64(std::max({ span / (kTimeLabels - 1), span * labelWidth / width, fewest }));
    QList<qint64> times;
    QStringList labels;
    for (qint64 t : timeTicks(from, to, pattern, minStep)) {
        QString text = QDateTime::fromMSecsSinceEpoch(t).toString(pattern);
        const double x = (double(t) - min) / span * width;
        if (x + metrics.horizontalAdvance(text) / 2 > width)
            continue;
        while (labels.contains(text))
            text += QChar(0x200B);
        times.append(t);
        labels.append(text);
    }
    if (times.size() < 2 && d->options.labelShortAxisEnds)
        endTimeLabels(width, pattern, times, labels);
    if (times == d->tickTimes && labels == d->tickLabels)
        return;
    d->tickTimes = times;
    d->tickLabels = labels;
    QList<std::pair<QString, double>> placed;
    for (qsizetype i = 0; i < times.size(); ++i)
        placed.append({ labels[i], double(times[i]) });
    d->plot->setTimeLabels(placed);
}

bool TimeSeriesChart::isMultiDay() const
{
    return d->multiDay;
}

QStringList TimeSeriesChart::timeAxisLabels() const
{
    return d->tickLabels;
}

QString TimeSeriesChart::timeLabelFormat() const
{
    if (d->options.timeLabels == ChartOptions::TimeLabels::DateWithoutSeconds)
        return QStringLiteral("MM-dd HH:mm");
    const qint64 spanMs = qint64(double(d->fullMax - d->fullMin) * d->zoomFactor);
    if (d->options.timeLabels == ChartOptions::TimeLabels::ByUnit
        || d->options.timeLabels == ChartOptions::TimeLabels::ByUnitWithSeconds)
        return unitLabelFormat(spanMs / (kTimeLabels - 1), d->multiDay,
            d->options.timeLabels == ChartOptions::TimeLabels::ByUnitWithSeconds);
    return spanMs > 2 * 86400000LL ? QStringLiteral("MM-dd HH:mm")
        : spanMs > 120000          ? QStringLiteral("HH:mm")
                                   : QStringLiteral("HH:mm:ss");
}
