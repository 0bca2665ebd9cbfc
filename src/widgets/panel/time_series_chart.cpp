/*
 * Plots up to two time series as splines, with their marked points as dots, or shows a text when
 * both are empty. setSeries() fixes the full time range; zoom and pan only change which share of
 * it is visible, held as two fractions that applyAxes() turns into the axis range. A click without
 * a drag finds the nearest sample in each series and shows a line and a box of values there.
 */
#include "widgets/panel/time_series_chart.h"

#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "widgets/app_theme.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEvent>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedLayout>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kMinZoom = 0.1;
const QColor kMarkFill(0xFF53F82A);
const QColor kMarkBorder(0xFF1404F8);

// Absent samples are left out, so the curve joins their neighbours; x is in milliseconds since the
// epoch, the unit QDateTimeAxis works in.
QList<QPointF> toPoints(const QList<ChartDataPoint>& list)
{
    QList<QPointF> out;
    out.reserve(list.size());
    for (const ChartDataPoint& p : list)
        if (!p.absent)
            out.append(QPointF(double(p.time.toMSecsSinceEpoch()), p.value));
    return out;
}
}

struct TimeSeriesChart::Impl {
    QStackedLayout* stack = nullptr;
    QLabel* empty = nullptr;
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QSplineSeries* primary = nullptr;
    QSplineSeries* secondary = nullptr;
    QScatterSeries* marks = nullptr;
    QDateTimeAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QGraphicsLineItem* trackLine = nullptr;
    QGraphicsRectItem* trackBox = nullptr;
    QGraphicsSimpleTextItem* trackText = nullptr;
    QList<ChartDataPoint> primaryData, secondaryData;
    QString primaryName, secondaryName;
    // The whole time range in epoch milliseconds, not the visible part; fullMax stays above
    // fullMin, so applyAxes() has a range to divide.
    qint64 fullMin = 0, fullMax = 1;
    // Both are shares of the full range: the width of the visible window and where it starts. Each
    // change keeps the position between 0 and 1 - zoomFactor, so the window stays inside the
    // range.
    double zoomFactor = 1.0, zoomPosition = 0.0;
    int markedCount = 0;
    bool dragging = false;
    QPoint dragStart;
    double dragStartPosition = 0;
    bool dragMoved = false;
    int appliedTheme = -1;
};

TimeSeriesChart::TimeSeriesChart(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->stack = new QStackedLayout(this);
    d->empty = new QLabel(this);
    d->empty->setAlignment(Qt::AlignCenter);
    d->empty->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 14px;"));
    d->stack->addWidget(d->empty);

    d->chart = new QChart();
    d->chart->setAnimationOptions(QChart::NoAnimation);
    d->chart->setBackgroundRoundness(2);
    d->chart->setMargins(QMargins(4, 5, 4, 5));
    d->primary = new QSplineSeries();
    d->secondary = new QSplineSeries();
    d->marks = new QScatterSeries();
    d->marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    d->marks->setMarkerSize(5);
    d->marks->setColor(kMarkFill);
    d->marks->setBorderColor(kMarkBorder);
    for (QXYSeries* s : { static_cast<QXYSeries*>(d->primary), static_cast<QXYSeries*>(d->secondary),
             static_cast<QXYSeries*>(d->marks) })
        d->chart->addSeries(s);
    d->x = new QDateTimeAxis();
    d->y = new QValueAxis();
    d->chart->addAxis(d->x, Qt::AlignBottom);
    d->chart->addAxis(d->y, Qt::AlignLeft);
    // A series takes an axis only once both belong to the chart, so this follows addSeries() and
    // addAxis().
    for (QAbstractSeries* s : d->chart->series()) {
        s->attachAxis(d->x);
        s->attachAxis(d->y);
    }
    d->chart->legend()->setAlignment(Qt::AlignBottom);
    for (QLegendMarker* m : d->chart->legend()->markers(d->marks))
        m->setVisible(false);

    d->view = new QChartView(d->chart, this);
    d->view->setRenderHint(QPainter::Antialiasing);
    d->view->setCacheMode(QGraphicsView::CacheBackground);
    // A graphics view gets mouse and wheel events on its viewport, so the filter sits there rather
    // than on the view.
    d->view->viewport()->installEventFilter(this);
    d->stack->addWidget(d->view);

    d->trackLine = new QGraphicsLineItem(d->chart);
    QPen linePen(QColor(33, 150, 243, 153), 1.5);
    d->trackLine->setPen(linePen);
    d->trackBox = new QGraphicsRectItem(d->chart);
    d->trackBox->setBrush(QColor(0xDD000000));
    d->trackBox->setPen(QPen(QColor(0xFF2196F3), 1));
    d->trackText = new QGraphicsSimpleTextItem(d->trackBox);
    d->trackText->setBrush(Qt::white);
    QFont f = d->trackText->font();
    f.setPixelSize(12);
    f.setBold(true);
    d->trackText->setFont(f);
    d->trackLine->setZValue(20);
    d->trackBox->setZValue(21);
    d->trackLine->hide();
    d->trackBox->hide();

    applyTheme();
    setSeries({}, QColor(), {}, QColor(), {}, {});
}

// Defined here, where Impl is complete, as the smart pointer needs the whole type to delete it.
TimeSeriesChart::~TimeSeriesChart() = default;

TimeSeriesChart::XRange TimeSeriesChart::computeXRange(QDateTime start, QDateTime end,
    const std::optional<QDateTime>& dataFirst, const std::optional<QDateTime>& dataLast, const QDateTime& now)
{
    // Times a day or more ahead of now count as bad input. A bad start, or one not before the end,
    // becomes a minute ago; a bad end becomes now. An hour ago to two days ahead thus gives the
    // last hour.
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
    // Reached when the start is not before now and the end is past the guard: with now + 2 h and
    // now + 30 h the end falls back to now, before the start. The data's own span is used then, or
    // the last minute when it has none.
    if (!dataFirst || !dataLast || *dataFirst >= *dataLast)
        r.min = now.addSecs(-60);
    else
        r.min = *dataFirst;
    r.max = (dataLast && *dataLast > r.min) ? *dataLast : now;
    return r;
}

void TimeSeriesChart::setSeries(const QList<ChartDataPoint>& primary, const QColor& primaryColor,
    const QList<ChartDataPoint>& secondary, const QColor& secondaryColor, const QDateTime& rangeStart,
    const QDateTime& rangeEnd)
{
    d->primaryData = primary;
    d->secondaryData = secondary;
    d->primaryName = primary.isEmpty() ? QStringLiteral("系列1") : primary.first().seriesName;
    d->secondaryName = secondary.isEmpty() ? QStringLiteral("系列2") : secondary.first().seriesName;
    // Returns before the ranges are touched, so axisMin(), axisMax() and the zoom keep their last
    // values.
    if (primary.isEmpty() && secondary.isEmpty()) {
        d->empty->setText(tr_("no_data"));
        d->stack->setCurrentWidget(d->empty);
        d->primary->clear();
        d->secondary->clear();
        d->marks->clear();
        d->markedCount = 0;
        d->trackLine->hide();
        d->trackBox->hide();
        return;
    }
    d->stack->setCurrentWidget(d->view);

    d->primary->setName(d->primaryName);
    d->secondary->setName(d->secondaryName);
    QPen pen(primaryColor, 2);
    d->primary->setPen(pen);
    d->secondary->setPen(QPen(secondaryColor, 2));
    d->primary->replace(toPoints(primary));
    d->secondary->replace(toPoints(secondary));
    d->secondary->setVisible(!secondary.isEmpty());
    d->primary->setVisible(!primary.isEmpty());
    for (QLegendMarker* m : d->chart->legend()->markers(d->secondary))
        m->setVisible(!secondary.isEmpty());

    QList<QPointF> marked;
    for (const auto* list : { &primary, &secondary })
        for (const ChartDataPoint& p : *list)
            if (p.isMarked && !p.absent)
                marked.append(QPointF(double(p.time.toMSecsSinceEpoch()), p.value));
    d->marks->replace(marked);
    d->markedCount = int(marked.size());

    std::optional<QDateTime> first, last;
    double lo = qInf(), hi = -qInf();
    for (const auto* list : { &primary, &secondary }) {
        if (list->isEmpty())
            continue;
        // The ends of each list stand for its earliest and latest time, so the lists must come in
        // time order.
        if (!first || list->first().time < *first)
            first = list->first().time;
        if (!last || list->last().time > *last)
            last = list->last().time;
        for (const ChartDataPoint& p : *list) {
            if (!p.absent && std::isfinite(p.value)) {
                lo = std::min(lo, p.value);
                hi = std::max(hi, p.value);
            }
        }
    }
    const XRange r = computeXRange(rangeStart, rangeEnd, first, last, QDateTime::currentDateTime());
    d->fullMin = r.min.toMSecsSinceEpoch();
    d->fullMax = std::max(r.max.toMSecsSinceEpoch(), d->fullMin + 1);
    if (!std::isfinite(lo)) {
        lo = 0;
        hi = 1;
    }
    const double span = hi - lo;
    // Room above and below: 5% of the span, or for a flat series 2% of its value and at least 0.5.
    // A constant 100 gives 98 to 102 and a constant 10 gives 9.5 to 10.5, before the rounding to
    // nice numbers.
    const double pad = span > 0 ? span * 0.05 : std::max(0.5, std::abs(hi) * 0.02);
    d->y->setRange(lo - pad, hi + pad);
    d->y->applyNiceNumbers();
    // The zoom is not reset, so new data is shown through the same window, as a share of the new
    // range.
    applyAxes();
    d->trackLine->hide();
    d->trackBox->hide();
}

void TimeSeriesChart::applyAxes()
{
    // An hour's range with zoomFactor 0.5 and zoomPosition 0.25 shows minutes 15 to 45.
    const double full = double(d->fullMax - d->fullMin);
    const double visible = full * d->zoomFactor;
    const double startMs = double(d->fullMin) + full * d->zoomPosition;
    d->x->setRange(QDateTime::fromMSecsSinceEpoch(qint64(startMs)),
        QDateTime::fromMSecsSinceEpoch(qint64(startMs + visible)));
    // The label format follows the visible span, not the full one: with dates over two days, with
    // seconds at two minutes or less.
    const qint64 spanMs = qint64(visible);
    d->x->setFormat(spanMs > 2 * 86400000LL ? QStringLiteral("MM-dd HH:mm")
            : spanMs > 120000               ? QStringLiteral("HH:mm")
                                            : QStringLiteral("HH:mm:ss"));
}

void TimeSeriesChart::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const int theme = AppTheme::currentIsDark() ? 1 : 0;
    if (theme == d->appliedTheme)
        return;
    d->appliedTheme = theme;
    QColor text = ext.textColor;
    QColor grid = text;
    grid.setAlphaF(0.2f);
    QColor tick = text;
    tick.setAlphaF(0.5f);
    QFont lf;
    lf.setPixelSize(10);
    for (QAbstractAxis* a : { static_cast<QAbstractAxis*>(d->x), static_cast<QAbstractAxis*>(d->y) }) {
        a->setLabelsFont(lf);
        a->setLabelsColor(text);
        a->setLinePen(QPen(QColor(0xFFBDBDBD), 1));
        a->setGridLinePen(QPen(grid, 0.7));
    }
    d->x->setTickCount(6);
    d->chart->setBackgroundBrush(AppTheme::current().scaffoldBackground);
    d->chart->legend()->setFont(lf);
    d->chart->legend()->setLabelColor(text);
    d->view->setBackgroundBrush(AppTheme::current().scaffoldBackground);
}

void TimeSeriesChart::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        applyTheme();
    QWidget::changeEvent(e);
}

double TimeSeriesChart::zoomFactor() const
{
    return d->zoomFactor;
}
double TimeSeriesChart::zoomPosition() const
{
    return d->zoomPosition;
}

// The point under the anchor (0 is the window's left edge, 1 its right) stays in place. From the
// full view, a factor of 0.8 at 0.5 has its pivot at 0.5 and gives a window of 0.8 starting at
// 0.1. The clamps keep the window at a tenth of the range or more and within its ends, where the
// pivot may shift.
void TimeSeriesChart::zoomBy(double factor, double anchor)
{
    anchor = std::clamp(anchor, 0.0, 1.0);
    const double oldF = d->zoomFactor;
    const double newF = std::clamp(oldF * factor, kMinZoom, 1.0);
    const double pivot = d->zoomPosition + anchor * oldF;
    d->zoomFactor = newF;
    d->zoomPosition = std::clamp(pivot - anchor * newF, 0.0, 1.0 - newF);
    applyAxes();
}

// The fraction is of the full range, not of the window; a positive one moves to later times. In
// the full view the upper limit is 0 and nothing moves.
void TimeSeriesChart::panBy(double fraction)
{
    d->zoomPosition = std::clamp(d->zoomPosition + fraction, 0.0, 1.0 - d->zoomFactor);
    applyAxes();
}

void TimeSeriesChart::resetZoom()
{
    d->zoomFactor = 1.0;
    d->zoomPosition = 0.0;
    applyAxes();
}

bool TimeSeriesChart::isEmpty() const
{
    return d->primaryData.isEmpty() && d->secondaryData.isEmpty();
}
int TimeSeriesChart::primaryPointCount() const
{
    return int(d->primaryData.size());
}
int TimeSeriesChart::markedPointCount() const
{
    return d->markedCount;
}
QString TimeSeriesChart::primaryName() const
{
    return d->primaryName;
}
QDateTime TimeSeriesChart::axisMin() const
{
    return QDateTime::fromMSecsSinceEpoch(d->fullMin);
}
QDateTime TimeSeriesChart::axisMax() const
{
    return QDateTime::fromMSecsSinceEpoch(d->fullMax);
}
bool TimeSeriesChart::trackballVisible() const
{
    return d->trackBox->isVisible();
}
QString TimeSeriesChart::trackballText() const
{
    return d->trackText->text();
}

void TimeSeriesChart::wheelEvent(QWheelEvent* e)
{
    const QRectF plot = d->chart->plotArea();
    const QPointF pos = d->view->mapFromGlobal(e->globalPosition().toPoint());
    // The pointer's place across the plot as 0 to 1; over the margins it falls outside, which
    // zoomBy() clamps.
    const double anchor = plot.width() > 0 ? (pos.x() - plot.left()) / plot.width() : 0.5;
    zoomBy(e->angleDelta().y() > 0 ? 0.8 : 1.25, anchor);
    e->accept();
}

bool TimeSeriesChart::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != d->view->viewport())
        return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::Wheel:
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        d->dragging = true;
        d->dragMoved = false;
        d->dragStart = m->pos();
        d->dragStartPosition = d->zoomPosition;
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!d->dragging)
            return false;
        const double width = d->chart->plotArea().width();
        const int dx = m->pos().x() - d->dragStart.x();
        // Up to 3 pixels of shake still count as a click; once passed, the press stays a drag even
        // if the pointer returns.
        if (std::abs(dx) > 3)
            d->dragMoved = true;
        if (d->dragMoved && width > 0) {
            // Reckoned from the position at the press, so the plot follows the pointer: 100 pixels
            // right on a plot 400 wide at zoomFactor 0.5 moves the window 0.125 of the range
            // earlier.
            d->zoomPosition
                = std::clamp(d->dragStartPosition - dx / width * d->zoomFactor, 0.0, 1.0 - d->zoomFactor);
            applyAxes();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (d->dragging && !d->dragMoved)
            showTrackballAt(m->pos().x());
        d->dragging = false;
        return true;
    }
    default:
        return QWidget::eventFilter(watched, e);
    }
}

void TimeSeriesChart::showTrackballAt(qreal x)
{
    if (d->primaryData.size() < 2 && d->secondaryData.size() < 2) {
        d->trackLine->hide();
        d->trackBox->hide();
        return;
    }
    const QRectF plot = d->chart->plotArea();
    // Both series share the axes, so the primary one serves for the conversion even when it is
    // empty; only x is used.
    const double ms = d->chart->mapToValue(QPointF(x, plot.center().y()), d->primary).x();
    auto nearest = [ms](const QList<ChartDataPoint>& list) -> const ChartDataPoint* {
        const ChartDataPoint* best = nullptr;
        double bestDist = qInf();
        for (const ChartDataPoint& p : list) {
            const double dist = std::abs(double(p.time.toMSecsSinceEpoch()) - ms);
            // On equal distances the earlier in the list wins; an empty list gives null.
            if (dist < bestDist) {
                bestDist = dist;
                best = &p;
            }
        }
        return best;
    };
    const ChartDataPoint* a = nearest(d->primaryData);
    const ChartDataPoint* b = nearest(d->secondaryData);
    // The primary sample sets the time and the line's place; the secondary one is the nearest to
    // the click, and its own time may differ from the one shown.
    const ChartDataPoint* anchor = a ? a : b;
    if (!anchor)
        return;
    QStringList lines;
    lines << tr_("time") + QStringLiteral(": ") + anchor->time.toString(QStringLiteral("HH:mm:ss"));
    if (a)
        lines << d->primaryName + QStringLiteral(": ") + formatDecimalRule(a->value);
    if (b)
        lines << d->secondaryName + QStringLiteral(": ") + formatDecimalRule(b->value);
    d->trackText->setText(lines.join(QLatin1Char('\n')));
    const QPointF at
        = d->chart->mapToPosition(QPointF(double(anchor->time.toMSecsSinceEpoch()), anchor->value),
            a ? static_cast<QAbstractSeries*>(d->primary) : d->secondary);
    d->trackLine->setLine(at.x(), plot.top(), at.x(), plot.bottom());
    const QRectF textRect = d->trackText->boundingRect();
    QRectF box(0, 0, textRect.width() + 16, textRect.height() + 16);
    double left = at.x() + 8;
    // The box stands right of the line unless it would pass the plot's edge: with the line at 350
    // in a plot ending at 400, a box 100 wide would end at 458, so it starts at 242.
    if (left + box.width() > plot.right())
        left = at.x() - 8 - box.width();
    d->trackBox->setRect(box);
    d->trackBox->setPos(left, plot.top() + 4);
    d->trackText->setPos(8, 8);
    d->trackLine->show();
    d->trackBox->show();
}
