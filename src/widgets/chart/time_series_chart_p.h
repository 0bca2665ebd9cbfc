#pragma once

// Internal state of TimeSeriesChart, shared by its source files.
#include "widgets/chart/chart_plot.h"
#include "widgets/chart/time_series_chart.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QtNumeric>

#include <atomic>
#include <memory>
#include <utility>

class ChartLineLayer;
class ChartPlot;
class QButtonGroup;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;
class QGraphicsView;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVariantAnimation;
class QWidget;

// A point to draw and its time in ms since the epoch: a local-time
// conversion costs a time-zone lookup, so each point is converted once per
// update.
struct ChartDrawnPoint {
    const ChartDataPoint* point;
    double ms;
};

// The lines of a time window, each as its line draws it (thinned and
// smoothed), with the points each kept before smoothing. Valid only for the
// window and the columns they were made for.
struct ChartLines {
    bool valid = false;
    double from = 0, to = 0;
    int columns = 0;
    QList<QList<QPointF>> points; // per series; empty for a hidden one
    QList<int> counts;
    bool matches(double viewFrom, double viewTo, int viewColumns) const;
};

// Which of a chart's preparations is the latest: the chart renews the count
// with every update (or redraw) and at its end, and work handed to the pool
// under an older count is no longer wanted. A burst of updates while the
// pool is busy (or a chart gone meanwhile) would otherwise leave a queue of
// preparations behind, each walking its whole update and holding its result
// until the window's thread lets it go.
struct ChartWorkTicket {
    std::shared_ptr<const std::atomic<quint64>> latest;
    quint64 generation = 0;
    // Whether newer work (or the chart's end) has overtaken this one; a
    // ticket of no chart never is.
    bool superseded() const { return latest && latest->load(std::memory_order_relaxed) != generation; }
};

// What a chart's data update needs, all by value: it is read on the
// project's pool while the window goes on.
struct ChartPrepareInput {
    QList<ChartSeries> series;
    QSet<QString> hidden;
    ChartOptions::Curve curve = ChartOptions::Curve::Spline;
    int curveMaxPoints = 0;
    bool thin = false;
    ChartOptions::TimeRange timeRange = ChartOptions::TimeRange::Requested;
    bool timeGuard = true;
    QDateTime rangeStart, rangeEnd, now;
    double zoomFactor = 1, zoomPosition = 0;
    int columns = 600;
    ChartWorkTicket ticket;
};

// The per-point work of an update: the present points with their times, the
// bounds of the shown ones, their marks in time order, and (where the curve
// needs no value axis to be sampled) the lines of the window the zoom shows.
// `source` holds the lists the present points point into.
struct ChartPrepared {
    QList<ChartSeries> source;
    QList<QList<ChartDrawnPoint>> present;
    bool any = false;
    double first = qInf(), last = -qInf();
    double lo = qInf(), hi = -qInf();
    QList<QPointF> marked;
    ChartLines lines;
};

// What a redraw of the lines for another window needs: the present points
// (and the lists they point into, kept alive) and which series show.
struct ChartLinesInput {
    QList<ChartSeries> source;
    QList<QList<ChartDrawnPoint>> present;
    QList<bool> visible;
    ChartOptions::Curve curve = ChartOptions::Curve::Spline;
    int curveMaxPoints = 0;
    bool thin = false;
    double from = 0, to = 0;
    int columns = 600;
    double xScale = 0, yScale = 0;
    ChartWorkTicket ticket;
};

struct TimeSeriesChart::Impl {
    ChartOptions options;
    bool touchForm = false;
    // Whether the hidden plot has been painted once (its first paint, with
    // its fonts and styles set up, then falls out of the data's turn).
    bool plotPainted = false;
    QStackedLayout* stack = nullptr;
    QLabel* empty = nullptr;
    QWidget* plotPage = nullptr;
    QWidget* selectorRow = nullptr;
    QHBoxLayout* selectorLayout = nullptr;
    QButtonGroup* selector = nullptr;
    // The plot (axes, line series, marks, legend) the chart module draws;
    // without the module one that draws nothing, and plotMissing says why.
    std::unique_ptr<ChartPlot> plot;
    QString plotMissing;
    QGraphicsView* view = nullptr; // the plot's
    // Drawn series, reused across updates: straight lines, a curve's own
    // points sampled to the pixel (a Qt spline series strokes its Bezier
    // pieces twice per update, at several times the cost of lines).
    int lineCount = 0;
    QSizeF curvePlot; // the plot's size the lines were sampled for
    // With options.ownLines: the lines' points and pens; the series above
    // then stay empty (they keep the legend and the axes' mapping).
    ChartLineLayer* lineLayer = nullptr;
    QList<QPointF> marked; // every mark of the shown series, ascending x
    // The marks of the visible range the scatter draws: at most one per
    // pixel column of the plot (Qt Charts lays out each marker as an item of
    // its own), thinned again at every zoom, pan and resize.
    QList<QPointF> drawnMarks;
    // The entry: the share of the plot's width the lines are drawn across,
    // and each line as a whole while it plays (the frames only cut them).
    QVariantAnimation* entry = nullptr;
    double entryProgress = 1.0;
    QList<QList<QPointF>> entryLines;
    // The time axis's labels, at their times in ms since the epoch.
    QList<qint64> tickTimes;
    QStringList tickLabels;
    double tickPlotWidth = -1;
    double tickPlotHeight = -1; // the plot's height the value ticks were placed for
    // Whether the value axis is the one the options' valueLabel function
    // labels (or the plain one).
    bool labelledY = false;
    QGraphicsLineItem* trackLine = nullptr;
    // The time (ms since the epoch) the shown trackball points at, so that a
    // new plot area (a resize, full screen) stands it there again.
    double trackMs = 0;
    QGraphicsRectItem* trackBox = nullptr;
    QGraphicsSimpleTextItem* trackText = nullptr;
    // The rich text's item, made when the options ask for it (trackText is
    // hidden then).
    QGraphicsTextItem* trackRich = nullptr;

    QList<ChartQuantity> quantities;
    int selected = 0;
    QDateTime rangeStart, rangeEnd;
    // Hidden series of the selected quantity, by name (kept across updates).
    QSet<QString> hidden;
    // Present points of each series of the selected quantity as drawn, and
    // the series they were taken from (which holds what they point into;
    // the same as the selected quantity's once an update is committed).
    using Drawn = ChartDrawnPoint;
    QList<QList<Drawn>> present;
    QList<ChartSeries> presentSource;
    // Updates and redraws of many points are prepared on the pool: each one
    // started takes the next number, and a result whose number is no longer
    // the latest is dropped (a newer one supersedes it).
    quint64 dataGeneration = 0;
    quint64 linesGeneration = 0;
    // The same counts as the pool's work reads them (ChartWorkTicket).
    std::shared_ptr<std::atomic<quint64>> dataLatest = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<quint64>> linesLatest = std::make_shared<std::atomic<quint64>>(0);
    quint64 renewData()
    {
        dataLatest->store(++dataGeneration, std::memory_order_relaxed);
        return dataGeneration;
    }
    quint64 renewLines()
    {
        linesLatest->store(++linesGeneration, std::memory_order_relaxed);
        return linesGeneration;
    }
    bool preparingData = false;
    bool preparingLines = false;
    // Lines prepared for a window, taken by the next drawLines that draws it.
    ChartLines preparedLines;
    // Points each line draws now (thinned or all).
    QList<int> drawnCounts;

    qint64 fullMin = 0, fullMax = 1;
    double zoomFactor = 1.0, zoomPosition = 0.0;
    // The window at rest: the whole, or its newest trailingSpanMs.
    void restWindow()
    {
        const double whole = double(fullMax - fullMin), span = double(options.trailingSpanMs);
        zoomFactor = span > 0 && whole > span ? span / whole : 1.0;
        zoomPosition = 1.0 - zoomFactor;
    }
    // Of the value axis, from its bottom (only with options.zoomValueAxis).
    double valueZoomFactor = 1.0, valueZoomPosition = 0.0;
    YRange yRange;
    int markedCount = 0;
    bool dragging = false;
    QPoint dragStart;
    double dragStartPosition = 0;
    double dragStartValuePosition = 0;
    bool dragMoved = false;
    int appliedTheme = -1;
    bool multiDay = false;

    const QList<ChartSeries>* currentSeries() const
    {
        return selected < quantities.size() ? &quantities[selected].series : nullptr;
    }
    // Whether a drawn series shows (not hidden by a legend click).
    bool isVisible(int series) const;
};

// Updates with at least this many points in the selected quantity are
// prepared on the project's pool, smaller ones at once (a few milliseconds
// at most). A redraw for another window only thins and smooths what it has
// already: it goes to the pool from this many points in the window.
inline constexpr qsizetype kChartOffThreadPoints = 32768;
inline constexpr qsizetype kChartOffThreadRedrawPoints = 100000;

namespace TimeSeriesChartMath
{
// A curve through the points that stays between neighbouring values
// (Fritsch–Carlson), sampled with up to `steps` segments per interval.
QList<QPointF> monotonicCurve(const QList<QPointF>& points, int steps);
// The natural cubic spline through the points (as Qt Charts' spline series
// draws it) as a polyline within a quarter pixel of the curve, at xScale and
// yScale pixels per unit; pieces outside [fromX, toX] stay straight.
QList<QPointF> naturalSplineCurve(
    const QList<QPointF>& points, double xScale, double yScale, double fromX, double toX);
// The points of `list` (ascending times) that a line draws of [fromMs, toMs]
// at `columns` time columns: the neighbour just outside either end, and per
// column its first, lowest, highest, last and every marked point; a window
// of at most 4 × columns points whole.
QList<ChartDrawnPoint> thinToColumns(
    const QList<ChartDrawnPoint>& list, double fromMs, double toMs, int columns);
// The marks (ascending x) within [fromX, toX], the first of each of
// `columns` even columns across it.
QList<QPointF> thinMarks(const QList<QPointF>& marks, double fromX, double toX, int columns);
// The part of a line (ascending x) up to x = toX, ending on the point where
// it crosses toX.
QList<QPointF> cutAtX(const QList<QPointF>& line, double toX);
// The time axis's whole range (ms since the epoch, max > min) as the options'
// rule gives it for the data's first and last time (not finite: no data).
std::pair<qint64, qint64> fullTimeRange(ChartOptions::TimeRange rule, bool guard, const QDateTime& rangeStart,
    const QDateTime& rangeEnd, double first, double last, const QDateTime& now);
// The visible window of the time axis at a zoom.
std::pair<double, double> visibleWindow(
    qint64 fullMin, qint64 fullMax, double zoomFactor, double zoomPosition);
// The points a line draws of the window: thinned to its columns when `thin`,
// smoothed as the curve asks; `kept` gets the count before smoothing.
QList<QPointF> linePoints(const QList<ChartDrawnPoint>& present, ChartOptions::Curve curve, bool thin,
    double from, double to, int columns, double xScale, double yScale, int& kept);
// The per-point work of an update (thread-safe: reads only its input).
// Superseded (its ticket), it stops before the next series and gives back
// nothing.
ChartPrepared prepare(ChartPrepareInput input);
// The lines of another window (thread-safe: reads only its input); likewise
// nothing once superseded.
ChartLines prepareLines(const ChartLinesInput& input);
// The points the present passes of prepare() have walked in this process,
// for the tests and benches that check a preparation's work is bounded by
// its own update.
qint64 preparedPointCount();
}
