// The chart's lines and marks: the line series (or the own line layer) per
// series, what each draws of the visible range, the entry animation's frames
// and the marks thinned to the plot's pixel columns.
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedLayout>
#include <QValueAxis>
#include <QVariantAnimation>

#include <algorithm>

// One line per series, made or dropped as needed.
void TimeSeriesChart::ensureLines(qsizetype count)
{
    while (d->lines.size() > count) {
        QXYSeries* s = d->lines.takeLast();
        d->chart->removeSeries(s);
        delete s;
    }
    while (d->lines.size() < count) {
        QXYSeries* s = new QLineSeries();
        d->chart->addSeries(s);
        s->attachAxis(d->x);
        s->attachAxis(d->y);
        const int index = int(d->lines.size());
        for (QLegendMarker* m : d->chart->legend()->markers(s))
            connect(m, &QLegendMarker::clicked, this, [this, index] { clickLegendEntry(index); });
        d->lines.append(s);
    }
    if (d->options.ownLines && !d->lineLayer) {
        d->lineLayer = new ChartLineLayer(d->chart);
        // Above the (empty) line series and the grid, below the marks.
        d->lineLayer->setZValue(6);
        placeLineLayer();
    }
    if (d->lineLayer)
        d->lineLayer->setLineCount(int(count));
}

void TimeSeriesChart::placeLineLayer()
{
    if (d->lineLayer)
        d->lineLayer->setPlot(
            d->chart->plotArea(), double(d->x->min()), double(d->x->max()), d->y->min(), d->y->max());
}

void TimeSeriesChart::setLinePoints(qsizetype line, QList<QPointF> points)
{
    if (d->lineLayer)
        d->lineLayer->setPoints(int(line), std::move(points));
    else
        d->lines[line]->replace(points);
}

// Each shown line: its points of the visible range (thinned to the plot's
// width when the options say so), smoothed as the curve asks.
void TimeSeriesChart::drawLines()
{
    const bool monotonic = d->options.curve == ChartOptions::Curve::MonotonicSpline;
    const bool spline = d->options.curve == ChartOptions::Curve::Spline;
    const bool thin = d->options.thinToWidth;
    const double from = double(d->x->min()), to = double(d->x->max());
    const QSizeF plot = d->chart->plotArea().size();
    d->curvePlot = plot;
    placeLineLayer();
    const int columns = std::max(int(plot.width()), 600);
    // The spline's pixels: at least those of a plot of columns × 400, so that
    // a chart not laid out yet is sampled finely enough.
    const double xScale = to > from ? columns / (to - from) : 0;
    const double ySpan = d->y->max() - d->y->min();
    const double yScale = ySpan > 0 ? std::max(plot.height(), 400.0) / ySpan : 0;
    d->drawnCounts.fill(0, d->present.size());
    const bool entering = d->entryProgress < 1.0;
    d->entryLines.clear();
    if (entering)
        d->entryLines.resize(d->present.size());
    for (qsizetype i = 0; i < d->present.size() && i < d->lines.size(); ++i) {
        if (!d->isVisible(int(i)))
            continue;
        const QList<Impl::Drawn> kept
            = thin ? TimeSeriesChartMath::thinToColumns(d->present[i], from, to, columns) : d->present[i];
        QList<QPointF> points;
        points.reserve(kept.size());
        for (const Impl::Drawn& p : kept)
            points.append(QPointF(p.ms, p.point->value));
        d->drawnCounts[i] = int(points.size());
        if (monotonic)
            points = TimeSeriesChartMath::monotonicCurve(
                points, std::clamp(int(4000 / (points.size() + 1)), 1, 8));
        else if (spline)
            points = TimeSeriesChartMath::naturalSplineCurve(points, xScale, yScale, from, to);
        if (entering) {
            d->entryLines[i] = std::move(points);
            points = TimeSeriesChartMath::cutAtX(d->entryLines[i], from + d->entryProgress * (to - from));
        }
        setLinePoints(i, std::move(points));
    }
}

void TimeSeriesChart::startEntryAnimation()
{
    if (d->options.entryAnimationMs <= 0 || d->stack->currentWidget() == d->empty)
        return;
    d->entry->stop();
    d->entry->setDuration(d->options.entryAnimationMs);
    d->entryProgress = 0.0;
    drawLines();
    d->entry->start();
    applyEntry();
}

double TimeSeriesChart::entryProgress() const
{
    return d->entryProgress;
}

// One frame of the entry: the whole lines cut where it has got to, the marks
// up to there; at its end every line as drawn ordinarily.
void TimeSeriesChart::applyEntry()
{
    if (d->entryProgress >= 1.0) {
        if (!d->entryLines.isEmpty())
            drawLines();
        showMarks();
        return;
    }
    const double from = double(d->x->min()), to = double(d->x->max());
    const double edge = from + d->entryProgress * (to - from);
    for (qsizetype i = 0; i < d->entryLines.size() && i < d->lines.size(); ++i)
        if (!d->entryLines[i].isEmpty())
            setLinePoints(i, TimeSeriesChartMath::cutAtX(d->entryLines[i], edge));
    showMarks();
}

void TimeSeriesChart::thinMarks()
{
    const double width = d->chart->plotArea().width();
    // A plot not laid out yet thins as the lines do; its layout thins again.
    d->drawnMarks = TimeSeriesChartMath::thinMarks(
        d->marked, double(d->x->min()), double(d->x->max()), width >= 1 ? int(width) : 600);
}

void TimeSeriesChart::showMarks()
{
    if (d->entryProgress >= 1.0) {
        d->marks->replace(d->drawnMarks);
        return;
    }
    const double from = double(d->x->min()), to = double(d->x->max());
    const double edge = from + d->entryProgress * (to - from);
    QList<QPointF> marks;
    for (const QPointF& m : d->drawnMarks)
        if (m.x() <= edge)
            marks.append(m);
    d->marks->replace(marks);
}
