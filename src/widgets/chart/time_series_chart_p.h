#pragma once

// Internal state of TimeSeriesChart, shared by its source files.
#include "widgets/chart/time_series_chart.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QSizeF>

class ChartLineLayer;
class QButtonGroup;
class QChart;
class QChartView;
class QCategoryAxis;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QHBoxLayout;
class QLabel;
class QScatterSeries;
class QStackedLayout;
class QValueAxis;
class QVariantAnimation;
class QWidget;
class QXYSeries;

// A point to draw and its time in ms since the epoch: a local-time
// conversion costs a time-zone lookup, so each point is converted once per
// update.
struct ChartDrawnPoint {
    const ChartDataPoint* point;
    double ms;
};

struct TimeSeriesChart::Impl {
    ChartOptions options;
    QStackedLayout* stack = nullptr;
    QLabel* empty = nullptr;
    QWidget* plotPage = nullptr;
    QWidget* selectorRow = nullptr;
    QHBoxLayout* selectorLayout = nullptr;
    QButtonGroup* selector = nullptr;
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    // Drawn series, reused across updates: straight lines, a curve's own
    // points sampled to the pixel (a Qt spline series strokes its Bezier
    // pieces twice per update, at several times the cost of lines).
    QList<QXYSeries*> lines;
    QSizeF curvePlot; // the plot's size the lines were sampled for
    // With options.ownLines: the lines' points and pens; the series above
    // then stay empty (they keep the legend and the axes' mapping).
    ChartLineLayer* lineLayer = nullptr;
    QScatterSeries* marks = nullptr;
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
    // The time axis in ms since the epoch; its categories are the labels.
    QCategoryAxis* x = nullptr;
    QList<qint64> tickTimes;
    QStringList tickLabels;
    double tickPlotWidth = -1;
    QValueAxis* y = nullptr;
    // The two value axes y is one of: the plain one, and the one the
    // options' valueLabel function labels (made at the first need).
    QValueAxis* plainY = nullptr;
    QCategoryAxis* yLabels = nullptr;
    QGraphicsLineItem* trackLine = nullptr;
    QGraphicsRectItem* trackBox = nullptr;
    QGraphicsSimpleTextItem* trackText = nullptr;

    QList<ChartQuantity> quantities;
    int selected = 0;
    QDateTime rangeStart, rangeEnd;
    // Hidden series of the selected quantity, by name (kept across updates).
    QSet<QString> hidden;
    // Present points of each series of the selected quantity.
    using Drawn = ChartDrawnPoint;
    QList<QList<Drawn>> present;
    // Points each line draws now (thinned or all).
    QList<int> drawnCounts;

    qint64 fullMin = 0, fullMax = 1;
    double zoomFactor = 1.0, zoomPosition = 0.0;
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
    bool isVisible(int series) const;
};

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
}
