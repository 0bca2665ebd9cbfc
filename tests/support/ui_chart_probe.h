#pragma once

// What a TimeSeriesChart shows, read off its Qt Charts scene as a user would
// see it: the axis labels and where they stand, the drawn line and the pixels
// painted in a series' colour.
#include "support/drawn_ink.h"
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QXYSeries>

#include <algorithm>

namespace testsupport
{

inline QChartView* chartViewOf(const TimeSeriesChart& chart)
{
    return chart.findChild<QChartView*>();
}

// A visible axis label: its text and its rectangle in the scene.
struct ChartLabel {
    QString text;
    QRectF rect;
};

// The visible labels under the plot (Qt::Horizontal, left to right) or left
// of it (Qt::Vertical, top to bottom). Run with the legend off: its texts
// stand under the plot too.
inline QList<ChartLabel> chartAxisLabels(const TimeSeriesChart& chart, Qt::Orientation orientation)
{
    QChartView* view = chartViewOf(chart);
    const QRectF plot = view->chart()->plotArea();
    QList<ChartLabel> out;
    for (QGraphicsItem* item : view->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const QRectF r = text->sceneBoundingRect();
        const bool under = r.top() >= plot.bottom() - 1;
        const bool left = r.right() <= plot.left() + 1 && r.center().y() <= plot.bottom() + 1;
        if ((orientation == Qt::Horizontal && under) || (orientation == Qt::Vertical && left))
            out.append({ text->toPlainText(), r });
    }
    std::sort(out.begin(), out.end(), [&](const ChartLabel& a, const ChartLabel& b) {
        return orientation == Qt::Horizontal ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
    });
    return out;
}

// The line series drawn for series `index` (in the order the chart made them).
inline QXYSeries* chartLine(const TimeSeriesChart& chart, int index = 0)
{
    int seen = 0;
    for (QAbstractSeries* s : chartViewOf(chart)->chart()->series()) {
        auto* xy = qobject_cast<QXYSeries*>(s);
        if (!xy || s->type() == QAbstractSeries::SeriesTypeScatter)
            continue;
        if (seen++ == index)
            return xy;
    }
    return nullptr;
}

// The layer that draws the lines of a chart with its own lines (none
// otherwise).
inline const ChartLineLayer* chartLineLayer(const TimeSeriesChart& chart)
{
    for (QGraphicsItem* item : chartViewOf(chart)->scene()->items())
        if (const auto* layer = dynamic_cast<const ChartLineLayer*>(item))
            return layer;
    return nullptr;
}

// The points drawn for line `index`: its layer's where the chart draws its
// own lines, else its series'.
inline QList<QPointF> chartLinePoints(const TimeSeriesChart& chart, int index = 0)
{
    if (const ChartLineLayer* layer = chartLineLayer(chart))
        return index < layer->lineCount() ? layer->line(index).points : QList<QPointF>();
    const QXYSeries* line = chartLine(chart, index);
    return line ? line->points() : QList<QPointF>();
}

// The chart view as painted.
inline QImage chartImage(const TimeSeriesChart& chart)
{
    return chartViewOf(chart)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the image within `tolerance` of `colour` per channel that lie
// outside `allowed` (view coordinates).
inline int pixelsOutside(const QImage& image, const QColor& colour, const QRectF& allowed, int tolerance = 40)
{
    return testsupport::pixelsNear(image, colour, tolerance, allowed);
}

}
