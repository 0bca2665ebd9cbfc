#include "widgets/chart/time_series_chart.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace
{
const QColor kChartMarkFill(0xFF53F82A);
const QColor kChartMarkBorder(0xFF1404F8);
// Labels on the time axis at most.
constexpr int kTimeLabels = 6;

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
    for (const auto& list : present)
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

bool TimeSeriesChart::Impl::isVisible(int series) const
{
    const auto* list = currentSeries();
    return list && series >= 0 && series < list->size() && !hidden.contains((*list)[series].name);
}

TimeSeriesChart::TimeSeriesChart(QWidget* parent)
    : TimeSeriesChart(ChartOptions(), parent)
{
}

TimeSeriesChart::TimeSeriesChart(ChartOptions options, QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    d->stack = new QStackedLayout(this);
    d->empty = new QLabel(this);
    d->empty->setAlignment(Qt::AlignCenter);
    d->empty->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 14px;"));
    d->stack->addWidget(d->empty);

    d->plotPage = new QWidget(this);
    auto* column = new QVBoxLayout(d->plotPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    d->selectorRow = new QWidget(d->plotPage);
    d->selectorLayout = new QHBoxLayout(d->selectorRow);
    d->selectorLayout->setContentsMargins(0, 0, 0, 0);
    d->selector = new QButtonGroup(this);
    d->selector->setExclusive(true);
    connect(d->selector, &QButtonGroup::idClicked, this, &TimeSeriesChart::selectQuantity);
    column->addWidget(d->selectorRow);
    d->selectorRow->hide();

    d->chart = new QChart();
    d->chart->setAnimationOptions(QChart::NoAnimation);
    d->chart->setBackgroundRoundness(2);
    d->chart->setMargins(QMargins(4, 5, 4, 5));
    d->marks = new QScatterSeries();
    d->marks->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    d->marks->setMarkerSize(5);
    d->marks->setColor(kChartMarkFill);
    d->marks->setBorderColor(kChartMarkBorder);
    d->chart->addSeries(d->marks);
    d->x = new QCategoryAxis();
    d->x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    d->y = new QValueAxis();
    // On a short chart the labels stand closer than the font's line height;
    // a number cut to "..." says nothing, a tight one still reads.
    d->y->setTruncateLabels(false);
    d->chart->addAxis(d->x, Qt::AlignBottom);
    d->chart->addAxis(d->y, Qt::AlignLeft);
    d->marks->attachAxis(d->x);
    d->marks->attachAxis(d->y);
    d->chart->legend()->setAlignment(Qt::AlignBottom);

    d->view = new QChartView(d->chart, d->plotPage);
    d->view->setRenderHint(QPainter::Antialiasing);
    d->view->setCacheMode(QGraphicsView::CacheBackground);
    d->view->viewport()->installEventFilter(this);
    // A new plot width places the labels and thins the lines again.
    connect(d->chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        const bool curveScale
            = d->options.curve == ChartOptions::Curve::Spline && plot.size() != d->curvePlot;
        placeLineLayer();
        if (plot.width() == d->tickPlotWidth && !curveScale)
            return;
        applyTimeLabels();
        if (d->options.thinToWidth || curveScale)
            drawLines();
        thinMarks();
        showMarks();
    });
    column->addWidget(d->view, 1);
    d->stack->addWidget(d->plotPage);

    d->trackLine = new QGraphicsLineItem(d->chart);
    d->trackLine->setPen(QPen(QColor(33, 150, 243, 153), 1.5));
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
    hideTrackball();

    d->entry = new QVariantAnimation(this);
    d->entry->setObjectName(QStringLiteral("chartEntry"));
    d->entry->setStartValue(0.0);
    d->entry->setEndValue(1.0);
    connect(d->entry, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (d->entryProgress >= 1.0)
            return;
        d->entryProgress = v.toDouble();
        applyEntry();
    });

    ensureValueAxisKind();
    applyTheme();
    rebuild();
}

TimeSeriesChart::~TimeSeriesChart() = default;

void TimeSeriesChart::setOptions(ChartOptions options)
{
    d->options = std::move(options);
    ensureValueAxisKind();
    rebuildSelector();
    rebuild();
}

const ChartOptions& TimeSeriesChart::options() const
{
    return d->options;
}

void TimeSeriesChart::setQuantities(
    const QList<ChartQuantity>& quantities, const QDateTime& rangeStart, const QDateTime& rangeEnd)
{
    const bool labelsChanged = [&] {
        if (quantities.size() != d->quantities.size())
            return true;
        for (qsizetype i = 0; i < quantities.size(); ++i)
            if (quantities[i].label != d->quantities[i].label)
                return true;
        return false;
    }();
    d->quantities = quantities;
    d->rangeStart = rangeStart;
    d->rangeEnd = rangeEnd;
    if (d->selected >= d->quantities.size())
        d->selected = 0;
    if (labelsChanged)
        rebuildSelector();
    rebuild();
}

void TimeSeriesChart::setSeries(
    const QList<ChartSeries>& series, const QDateTime& rangeStart, const QDateTime& rangeEnd)
{
    setQuantities({ ChartQuantity { QString(), series } }, rangeStart, rangeEnd);
}

void TimeSeriesChart::selectQuantity(int index)
{
    if (index < 0 || index >= d->quantities.size())
        return;
    const bool changed = index != d->selected;
    d->selected = index;
    if (QAbstractButton* b = d->selector->button(index))
        b->setChecked(true);
    if (changed)
        d->hidden.clear();
    d->zoomFactor = 1.0;
    d->zoomPosition = 0.0;
    d->valueZoomFactor = 1.0;
    d->valueZoomPosition = 0.0;
    rebuild();
    if (changed)
        startEntryAnimation();
    emit quantitySelected(index);
}

int TimeSeriesChart::selectedQuantity() const
{
    return d->selected;
}

int TimeSeriesChart::quantityCount() const
{
    return int(d->quantities.size());
}

void TimeSeriesChart::rebuildSelector()
{
    for (QAbstractButton* b : d->selector->buttons()) {
        d->selector->removeButton(b);
        delete b;
    }
    const bool show = d->options.showSelector && d->quantities.size() > 1;
    d->selectorRow->setVisible(show);
    if (!show)
        return;
    d->selectorLayout->addStretch(1);
    for (qsizetype i = 0; i < d->quantities.size(); ++i) {
        auto* b = new QPushButton(d->quantities[i].label, d->selectorRow);
        b->setObjectName(QStringLiteral("chartQuantity"));
        b->setCheckable(true);
        b->setMinimumWidth(90);
        b->setChecked(i == d->selected);
        d->selector->addButton(b, int(i));
        d->selectorLayout->insertWidget(d->selectorLayout->count() - 1, b);
    }
}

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

void TimeSeriesChart::rebuild()
{
    hideTrackball();
    const QList<ChartSeries> none;
    const QList<ChartSeries>& series = d->currentSeries() ? *d->currentSeries() : none;
    d->present.clear();
    bool any = false;
    for (const ChartSeries& s : series) {
        QList<Impl::Drawn> p;
        p.reserve(s.points.size());
        for (const ChartDataPoint& point : s.points)
            if (!point.absent && std::isfinite(point.value))
                p.append({ &point, point.time.timeSpec() == Qt::LocalTime ? chartWallMs(point.time) : 0 });
        any = any || !p.isEmpty();
        d->present.append(std::move(p));
    }
    convertChartTimes(d->present);
    const bool wasEmpty = d->stack->currentWidget() == d->empty;
    if (!any) {
        d->entry->stop();
        d->entryProgress = 1.0;
        d->empty->setText(tr_("no_data"));
        d->stack->setCurrentWidget(d->empty);
        ensureLines(0);
        d->drawnCounts.clear();
        d->marks->clear();
        d->marked.clear();
        d->drawnMarks.clear();
        d->markedCount = 0;
        return;
    }
    d->stack->setCurrentWidget(d->plotPage);
    ensureLines(series.size());

    QList<QPointF> marked;
    double first = qInf(), last = -qInf();
    double lo = qInf(), hi = -qInf();
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < series.size(); ++i) {
        if (d->hidden.contains(series[i].name))
            continue;
        for (const Impl::Drawn& p : d->present[i]) {
            if (p.point->isMarked)
                marked.append(QPointF(p.ms, p.point->value));
            lo = std::min(lo, p.point->value);
            hi = std::max(hi, p.point->value);
            first = std::min(first, p.ms);
            last = std::max(last, p.ms);
        }
    }
    // Every axis change lays out every series again: the axes change while
    // the series are empty, and each series is laid out once, with its points.
    for (QXYSeries* line : d->lines)
        line->clear();
    if (d->lineLayer)
        for (int i = 0; i < d->lineLayer->lineCount(); ++i)
            d->lineLayer->setPoints(i, {});
    d->marks->clear();
    applyRanges(first, last, lo, hi, now);
    // Data after none: a new chart, which draws in.
    if (wasEmpty && d->options.entryAnimationMs > 0) {
        d->entry->stop();
        d->entryProgress = 0.0;
    }

    drawLines();
    for (qsizetype i = 0; i < series.size(); ++i) {
        QXYSeries* line = d->lines[i];
        const bool visible = !d->hidden.contains(series[i].name);
        const bool drawn = !d->present[i].isEmpty();
        line->setName(series[i].name);
        line->setPen(QPen(series[i].color, 2));
        line->setVisible(visible && drawn);
        if (d->lineLayer)
            d->lineLayer->setStyle(int(i), series[i].color, 2, visible && drawn);
        for (QLegendMarker* m : d->chart->legend()->markers(line)) {
            m->setVisible(d->options.legend && drawn);
            if (m->font().strikeOut() != !visible) {
                QFont lf = m->font();
                lf.setStrikeOut(!visible);
                m->setFont(lf);
            }
        }
    }
    d->markedCount = int(marked.size());
    // Each series' marks are in time order; several series' interleave.
    if (series.size() > 1)
        std::stable_sort(
            marked.begin(), marked.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    d->marked = std::move(marked);
    thinMarks();
    if (d->entryProgress < 1.0 && d->entry->state() != QAbstractAnimation::Running) {
        d->entry->setDuration(d->options.entryAnimationMs);
        d->entry->start();
    }
    applyEntry();
    for (QLegendMarker* m : d->chart->legend()->markers(d->marks))
        m->setVisible(false);
    d->chart->legend()->setVisible(d->options.legend);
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
    d->y->setTitleText(valueAxisTitle(d->options));
    if (!std::isfinite(lo)) {
        lo = 0;
        hi = 1;
    }
    d->yRange = computeYRange(lo, hi, d->options);
    d->y->setRange(d->yRange.min, d->yRange.max);
    if (d->yRange.tickCount > 0) {
        d->y->setTickType(QValueAxis::TicksFixed);
        d->y->setTickCount(d->yRange.tickCount);
    } else {
        d->y->applyNiceNumbers();
        d->yRange = { d->y->min(), d->y->max(), 0 };
    }
    d->chart->setLocalizeNumbers(false);
    if (d->y == d->yLabels) {
        applyValueLabels();
    } else if (!d->options.valueLabelFormat.isEmpty()) {
        // A unit outside Latin-1 (℃) survives only the localized format.
        const QString& format = d->options.valueLabelFormat;
        if (std::any_of(format.begin(), format.end(), [](QChar c) { return c.unicode() > 0xFF; })) {
            d->chart->setLocale(QLocale::c());
            d->chart->setLocalizeNumbers(true);
        }
        d->y->setLabelFormat(format);
    } else if (!d->options.valueUnit.isEmpty()) {
        // As many decimals as the step between two labels has.
        const int ticks = std::max(d->y->tickCount(), 2);
        const double step = (d->y->max() - d->y->min()) / (ticks - 1);
        int decimals = 0;
        while (decimals < 6 && step > 0
            && std::abs(step * std::pow(10, decimals) - std::round(step * std::pow(10, decimals)))
                > 1e-6 * step * std::pow(10, decimals))
            ++decimals;
        QString unit = d->options.valueUnit;
        // The plain format passes through Latin-1 (µ, Ω and ℃ would not
        // survive); the localized one keeps the text around the number.
        d->chart->setLocale(QLocale::c());
        d->chart->setLocalizeNumbers(true);
        d->y->setLabelFormat(
            QStringLiteral("%.%1f ").arg(decimals) + unit.replace(QLatin1Char('%'), QStringLiteral("%%")));
    } else {
        d->y->setLabelFormat(QString());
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
    return d->y->titleText();
}

void TimeSeriesChart::applyAxes()
{
    const double full = double(d->fullMax - d->fullMin);
    const double visible = full * d->zoomFactor;
    const double startMs = double(d->fullMin) + full * d->zoomPosition;
    d->x->setRange(startMs, startMs + visible);
    if (d->options.zoomValueAxis) {
        // The window over the whole value range of the data, new data included.
        const double span = d->yRange.max - d->yRange.min;
        const double lo = d->yRange.min + span * d->valueZoomPosition;
        d->y->setRange(lo, lo + span * d->valueZoomFactor);
        applyValueLabels();
    }
    placeLineLayer();
    applyTimeLabels();
}

void TimeSeriesChart::ensureValueAxisKind()
{
    // Both axes stay on the chart, the one not in use hidden: a removed
    // axis's items go only later, and would be drawn until then.
    if (!d->yLabels) {
        d->plainY = d->y;
        d->yLabels = new QCategoryAxis();
        d->yLabels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        d->yLabels->setTruncateLabels(false);
        d->yLabels->setVisible(false);
        d->chart->addAxis(d->yLabels, Qt::AlignLeft);
    }
    // A category axis is a value axis whose labels are its own texts, placed
    // on the ticks; the lines map through it as through the plain one.
    QValueAxis* target = d->options.valueLabel ? static_cast<QValueAxis*>(d->yLabels) : d->plainY;
    if (target == d->y)
        return;
    QValueAxis* old = d->y;
    target->setRange(old->min(), old->max());
    for (QXYSeries* s : d->lines) {
        s->detachAxis(old);
        s->attachAxis(target);
    }
    d->marks->detachAxis(old);
    d->marks->attachAxis(target);
    old->setVisible(false);
    target->setVisible(true);
    d->y = target;
    d->appliedTheme = -1;
    applyTheme();
}

void TimeSeriesChart::applyValueLabels()
{
    if (!d->yLabels || d->y != d->yLabels)
        return;
    for (const QString& label : d->yLabels->categoriesLabels())
        d->yLabels->remove(label);
    const int ticks = std::max(d->y->tickCount(), 2);
    const double lo = d->y->min(), hi = d->y->max();
    const double step = (hi - lo) / (ticks - 1);
    if (!(step > 0))
        return;
    d->yLabels->setStartValue(lo - step);
    QStringList used;
    for (int i = 0; i < ticks; ++i) {
        const double v = i + 1 == ticks ? hi : lo + step * i;
        // A category axis keys its labels by text: two ticks of one text
        // (a coarse scale) get an invisible mark.
        QString text = d->options.valueLabel(v);
        while (used.contains(text))
            text += QChar(0x200B);
        used.append(text);
        d->yLabels->append(text, v);
    }
}

QStringList TimeSeriesChart::valueAxisLabels() const
{
    return d->yLabels && d->y == d->yLabels ? d->yLabels->categoriesLabels() : QStringList();
}

// Labels at whole steps of the pattern's finest field, far enough apart to
// read, none reaching past the plot's right edge; no two alike, as a
// category axis needs (a time of day repeated on another day gets an
// invisible mark).
void TimeSeriesChart::applyTimeLabels()
{
    const QRectF plot = d->chart->plotArea();
    const double width = plot.width() > 0 ? plot.width() : std::max(d->view->width() - 60, 100);
    d->tickPlotWidth = plot.width();
    const qint64 from = qint64(std::ceil(d->x->min())), to = qint64(std::floor(d->x->max()));
    const double span = std::max(d->x->max() - d->x->min(), 1.0);
    const QString pattern = timeLabelFormat();
    const QFontMetricsF metrics(d->x->labelsFont());
    const double labelWidth = metrics.horizontalAdvance(QDateTime::currentDateTime().toString(pattern)) + 12;
    const qint64 minStep = qint64(std::max(span / (kTimeLabels - 1), span * labelWidth / width));
    QList<qint64> times;
    QStringList labels;
    for (qint64 t : timeTicks(from, to, pattern, minStep)) {
        QString text = QDateTime::fromMSecsSinceEpoch(t).toString(pattern);
        const double x = (double(t) - d->x->min()) / span * width;
        if (x + metrics.horizontalAdvance(text) / 2 > width)
            continue;
        while (labels.contains(text))
            text += QChar(0x200B);
        times.append(t);
        labels.append(text);
    }
    if (times == d->tickTimes && labels == d->tickLabels)
        return;
    d->tickTimes = times;
    d->tickLabels = labels;
    for (const QString& label : d->x->categoriesLabels())
        d->x->remove(label);
    d->x->setStartValue(d->x->min());
    for (qsizetype i = 0; i < times.size(); ++i)
        d->x->append(labels[i], double(times[i]));
}

int TimeSeriesChart::drawnPointCount(int series) const
{
    return series >= 0 && series < d->drawnCounts.size() ? d->drawnCounts[series] : 0;
}

bool TimeSeriesChart::isMultiDay() const
{
    return d->multiDay;
}

QString TimeSeriesChart::timeLabelFormat() const
{
    if (d->options.timeLabels == ChartOptions::TimeLabels::DateWithoutSeconds)
        return QStringLiteral("MM-dd HH:mm");
    const qint64 spanMs = qint64(double(d->fullMax - d->fullMin) * d->zoomFactor);
    if (d->options.timeLabels == ChartOptions::TimeLabels::ByUnit)
        return unitLabelFormat(spanMs / (kTimeLabels - 1), d->multiDay);
    return spanMs > 2 * 86400000LL ? QStringLiteral("MM-dd HH:mm")
        : spanMs > 120000          ? QStringLiteral("HH:mm")
                                   : QStringLiteral("HH:mm:ss");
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
    QFont lf;
    lf.setPixelSize(10);
    for (QAbstractAxis* a : { static_cast<QAbstractAxis*>(d->x), static_cast<QAbstractAxis*>(d->y) }) {
        a->setLabelsFont(lf);
        a->setLabelsColor(text);
        a->setLinePen(QPen(QColor(0xFFBDBDBD), 1));
        a->setGridLinePen(QPen(grid, 0.7));
    }
    QFont tf;
    tf.setPixelSize(12);
    d->y->setTitleFont(tf);
    d->y->setTitleBrush(text);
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

int TimeSeriesChart::seriesCount() const
{
    return d->currentSeries() ? int(d->currentSeries()->size()) : 0;
}

QString TimeSeriesChart::seriesName(int series) const
{
    const auto* list = d->currentSeries();
    return list && series >= 0 && series < list->size() ? (*list)[series].name : QString();
}

int TimeSeriesChart::pointCount(int series) const
{
    return series >= 0 && series < d->present.size() ? int(d->present[series].size()) : 0;
}

bool TimeSeriesChart::isSeriesVisible(int series) const
{
    return d->isVisible(series);
}

bool TimeSeriesChart::isEmpty() const
{
    for (const auto& p : d->present)
        if (!p.isEmpty())
            return false;
    return true;
}

int TimeSeriesChart::markedPointCount() const
{
    return d->markedCount;
}

QDateTime TimeSeriesChart::axisMin() const
{
    return QDateTime::fromMSecsSinceEpoch(d->fullMin);
}

QDateTime TimeSeriesChart::axisMax() const
{
    return QDateTime::fromMSecsSinceEpoch(d->fullMax);
}

QDateTime TimeSeriesChart::visibleMin() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(d->x->min()));
}

QDateTime TimeSeriesChart::visibleMax() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(d->x->max()));
}

TimeSeriesChart::YRange TimeSeriesChart::valueAxis() const
{
    return d->yRange;
}

double TimeSeriesChart::visibleValueMin() const
{
    return d->y->min();
}

double TimeSeriesChart::visibleValueMax() const
{
    return d->y->max();
}
