// The chart's lines and marks: the line series (or the own line layer) per
// series, what each draws of the visible range, the entry animation's frames
// and the marks thinned to the plot's pixel columns.
#include "platform/off_thread.h"
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QGraphicsWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

// One line per series, made or dropped as needed.
void TimeSeriesChart::ensureLines(qsizetype count)
{
    d->plot->setLineCount(int(count));
    d->lineCount = int(count);
    if (d->options.ownLines && !d->lineLayer) {
        d->lineLayer = new ChartLineLayer(d->plot->chartItem());
        // Above the (empty) line series and the grid.
        d->lineLayer->setZValue(6);
        // The marks too, under its lines: Qt Charts' scatter makes an item of
        // its own per mark, which a commit of a long history would make anew.
        d->lineLayer->setMarkImage(d->plot->markImage(), d->plot->markSize());
        d->plot->setMarks({});
        placeLineLayer();
    }
    if (d->lineLayer)
        d->lineLayer->setLineCount(int(count));
}

void TimeSeriesChart::placeLineLayer()
{
    if (d->lineLayer)
        d->lineLayer->setPlot(d->plot->plotArea(), d->plot->timeMin(), d->plot->timeMax(),
            d->plot->valueMin(), d->plot->valueMax());
}

void TimeSeriesChart::setLinePoints(qsizetype line, QList<QPointF> points)
{
    if (d->lineLayer)
        d->lineLayer->setPoints(int(line), std::move(points));
    else
        d->plot->setLinePoints(int(line), points);
}

int TimeSeriesChart::lineColumns() const
{
    return std::max(int(d->plot->plotArea().width()), 600);
}

namespace
{
// The present points a redraw of [from, to] walks: those in the window when
// the lines are thinned to it, otherwise all.
qsizetype pointsToDraw(const QList<QList<ChartDrawnPoint>>& present, bool thin, double from, double to)
{
    qsizetype count = 0;
    for (const QList<ChartDrawnPoint>& list : present) {
        if (!thin) {
            count += list.size();
            continue;
        }
        const auto begin = std::lower_bound(
            list.begin(), list.end(), from, [](const ChartDrawnPoint& p, double ms) { return p.ms < ms; });
        const auto end = std::upper_bound(
            begin, list.end(), to, [](double ms, const ChartDrawnPoint& p) { return ms < p.ms; });
        count += end - begin;
    }
    return count;
}
}

// Each shown line: its points of the visible range (thinned to the plot's
// width when the options say so), smoothed as the curve asks. Lines prepared
// for this window are taken as they are; a window of many points is
// prepared on the pool, the lines drawn until then staying as they are.
void TimeSeriesChart::drawLines()
{
    const double from = d->plot->timeMin(), to = d->plot->timeMax();
    const QSizeF plot = d->plot->plotArea().size();
    d->curvePlot = plot;
    placeLineLayer();
    const int columns = lineColumns();
    // Whatever redraw was preparing is of another window (or other points).
    const quint64 linesGeneration = d->renewLines();
    d->preparingLines = false;
    ChartLines lines = std::exchange(d->preparedLines, ChartLines());
    if (!lines.matches(from, to, columns)) {
        ChartLinesInput input;
        input.present = d->present;
        for (qsizetype i = 0; i < d->present.size(); ++i)
            input.visible.append(d->isVisible(int(i)) && i < d->lineCount);
        input.curve = d->options.curve;
        input.curveMaxPoints = d->options.curveMaxPoints;
        input.thin = d->options.thinToWidth;
        input.from = from;
        input.to = to;
        input.columns = columns;
        // The spline's pixels: at least those of a plot of columns × 400, so
        // that a chart not laid out yet is sampled finely enough.
        input.xScale = to > from ? columns / (to - from) : 0;
        const double ySpan = d->plot->valueMax() - d->plot->valueMin();
        input.yScale = ySpan > 0 ? std::max(plot.height(), 400.0) / ySpan : 0;
        if (pointsToDraw(d->present, input.thin, from, to) >= kChartOffThreadRedrawPoints) {
            input.source = d->presentSource;
            input.ticket = { d->linesLatest, linesGeneration };
            d->preparingLines = true;
            drawLinesOffThread(d->dataGeneration, linesGeneration, std::move(input));
            return;
        }
        lines = TimeSeriesChartMath::prepareLines(input);
    }
    d->drawnCounts.fill(0, d->present.size());
    const bool entering = d->entryProgress < 1.0;
    d->entryLines.clear();
    if (entering)
        d->entryLines.resize(d->present.size());
    for (qsizetype i = 0; i < d->present.size() && i < d->lineCount && i < lines.points.size(); ++i) {
        if (!d->isVisible(int(i)))
            continue;
        QList<QPointF> points = std::move(lines.points[i]);
        d->drawnCounts[i] = lines.counts[i];
        if (entering) {
            d->entryLines[i] = std::move(points);
            points = TimeSeriesChartMath::cutAtX(d->entryLines[i], from + d->entryProgress * (to - from));
        }
        setLinePoints(i, std::move(points));
    }
}

QCoro::Task<void> TimeSeriesChart::drawLinesOffThread(
    quint64 generation, quint64 linesGeneration, ChartLinesInput input)
{
    QPointer<TimeSeriesChart> self(this);
    auto work = [input = std::move(input)] { return TimeSeriesChartMath::prepareLines(input); };
    QCoro::Task<ChartLines> preparing = offthread::run(std::move(work));
    ChartLines lines = co_await preparing;
    if (!self || generation != d->dataGeneration || linesGeneration != d->linesGeneration) {
        offthread::release(std::move(lines));
        co_return;
    }
    d->preparedLines = std::move(lines);
    drawLines();
    if (!d->preparingLines)
        emit drawingCommitted();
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
    const double from = d->plot->timeMin(), to = d->plot->timeMax();
    const double edge = from + d->entryProgress * (to - from);
    for (qsizetype i = 0; i < d->entryLines.size() && i < d->lineCount; ++i)
        if (!d->entryLines[i].isEmpty())
            setLinePoints(i, TimeSeriesChartMath::cutAtX(d->entryLines[i], edge));
    showMarks();
}

void TimeSeriesChart::thinMarks()
{
    const double width = d->plot->plotArea().width();
    // A plot not laid out yet thins as the lines do; its layout thins again.
    d->drawnMarks = TimeSeriesChartMath::thinMarks(
        d->marked, d->plot->timeMin(), d->plot->timeMax(), width >= 1 ? int(width) : 600);
}

void TimeSeriesChart::showMarks()
{
    QList<QPointF> marks;
    if (d->entryProgress >= 1.0) {
        marks = d->drawnMarks;
    } else {
        const double from = d->plot->timeMin(), to = d->plot->timeMax();
        const double edge = from + d->entryProgress * (to - from);
        for (const QPointF& m : d->drawnMarks)
            if (m.x() <= edge)
                marks.append(m);
    }
    if (d->lineLayer)
        d->lineLayer->setMarks(std::move(marks));
    else
        d->plot->setMarks(marks);
}
