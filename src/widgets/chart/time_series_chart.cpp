#include "widgets/chart/time_series_chart.h"

#include "platform/off_thread.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QApplication>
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
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
const QColor kChartMarkFill(0xFF53F82A);
const QColor kChartMarkBorder(0xFF1404F8);
constexpr double kChartMarkSize = 5;

// A mark as a circle of kChartMarkSize whose outline of `border` px is
// stroked across its edge, on an image as wide as that outline's outside.
QImage chartMarkImage(double border)
{
    const double side = kChartMarkSize + border;
    const qreal ratio = std::max<qreal>(qApp->devicePixelRatio(), 1);
    const int pixels = int(std::ceil(side * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / side, pixels / side);
    painter.setPen(border > 0 ? QPen(kChartMarkBorder, border) : QPen(Qt::NoPen));
    painter.setBrush(kChartMarkFill);
    painter.drawEllipse(QRectF(border / 2, border / 2, kChartMarkSize, kChartMarkSize));
    return image;
}
}

bool TimeSeriesChart::Impl::isVisible(int series) const
{
    return series >= 0 && series < presentSource.size() && !hidden.contains(presentSource[series].name);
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

    buildPlot();
    column->addWidget(d->view, 1);
    d->stack->addWidget(d->plotPage);
    buildTrackball();
    buildEntry();

    ensureValueAxisKind();
    applyTheme();
    rebuild();
}

// The chart with its marks, axes and view.
void TimeSeriesChart::buildPlot()
{
    d->chart = new QChart();
    d->chart->setAnimationOptions(QChart::NoAnimation);
    d->chart->setBackgroundRoundness(2);
    d->chart->setMargins(QMargins(4, 5, 4, 5));
    d->marks = new QScatterSeries();
    d->marks->setColor(kChartMarkFill);
    d->marks->setBorderColor(kChartMarkBorder);
    d->chart->addSeries(d->marks);
    // Qt Charts lays a circle marker out as an item of its own and strokes
    // its outline again at every layout (a millisecond for every hundred or
    // so marks): the marks are drawn as one image at each point instead, in
    // one paint of the series, and the series' own markers (plain squares,
    // cheap to lay out) stay hidden.
    const double border = d->marks->pen().style() == Qt::NoPen ? 0 : d->marks->pen().widthF();
    d->marks->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    d->marks->setMarkerSize(kChartMarkSize + border);
    d->marks->setLightMarker(chartMarkImage(border));
    d->marks->setPointsVisible(false);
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
        if (plot.height() != d->tickPlotHeight)
            applyValueTicks();
        if (plot.width() == d->tickPlotWidth && !curveScale)
            return;
        applyTimeLabels();
        if (d->options.thinToWidth || curveScale)
            drawLines();
        thinMarks();
        showMarks();
    });
}

void TimeSeriesChart::buildTrackball()
{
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
}

void TimeSeriesChart::buildEntry()
{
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
}

TimeSeriesChart::~TimeSeriesChart()
{
    // Whatever the pool still holds of this chart is no longer wanted.
    d->renewData();
    d->renewLines();
}

void TimeSeriesChart::setOptions(ChartOptions options)
{
    if (d->touchForm) {
        options.zoomInput = ChartOptions::ZoomInput::Pinch;
        options.timeLabels = ChartOptions::TimeLabels::ByUnitWithSeconds;
        options.trackballMinPoints = 2;
        options.trackballSticky = true;
    }
    d->options = std::move(options);
    ensureValueAxisKind();
    rebuildSelector();
    rebuild();
}

QRectF TimeSeriesChart::plotArea() const
{
    return d->chart->plotArea();
}

const ChartOptions& TimeSeriesChart::options() const
{
    return d->options;
}

void TimeSeriesChart::setTouchForm(bool on)
{
    d->touchForm = on;
    setOptions(d->options);
}

bool TimeSeriesChart::hasTouchForm() const
{
    return d->touchForm;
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

// The selected quantity drawn anew: at once when it is small, otherwise
// prepared on the pool and committed in one turn when ready (until then the
// chart shows what it showed). Every rebuild supersedes the ones before it.
void TimeSeriesChart::rebuild()
{
    const quint64 generation = d->renewData();
    ChartPrepareInput input;
    if (const QList<ChartSeries>* series = d->currentSeries())
        input.series = *series;
    input.hidden = d->hidden;
    input.curve = d->options.curve;
    input.curveMaxPoints = d->options.curveMaxPoints;
    input.thin = d->options.thinToWidth;
    input.timeRange = d->options.timeRange;
    input.timeGuard = d->options.timeGuard;
    input.rangeStart = d->rangeStart;
    input.rangeEnd = d->rangeEnd;
    input.now = QDateTime::currentDateTime();
    input.zoomFactor = d->zoomFactor;
    input.zoomPosition = d->zoomPosition;
    input.columns = lineColumns();
    input.ticket = { d->dataLatest, generation };
    qsizetype points = 0;
    for (const ChartSeries& s : std::as_const(input.series))
        points += s.points.size();
    if (points < kChartOffThreadPoints) {
        d->preparingData = false;
        const QDateTime now = input.now;
        commit(TimeSeriesChartMath::prepare(std::move(input)), now);
        return;
    }
    d->preparingData = true;
    // An empty chart says nothing while its data is being prepared: "no
    // data" would be untrue.
    if (d->stack->currentWidget() == d->empty)
        d->empty->clear();
    prepareOffThread(generation, std::move(input));
}

QCoro::Task<void> TimeSeriesChart::prepareOffThread(quint64 generation, ChartPrepareInput input)
{
    QPointer<TimeSeriesChart> self(this);
    const QDateTime now = input.now;
    // The work and its task named, not temporaries of the awaiting
    // expression: the compiler's coroutines have freed such temporaries twice.
    auto work
        = [input = std::move(input)]() mutable { return TimeSeriesChartMath::prepare(std::move(input)); };
    QCoro::Task<ChartPrepared> preparing = offthread::run(std::move(work));
    ChartPrepared prepared = co_await preparing;
    // The commit takes a turn of its own, not the result's, where a paint
    // waiting would run right after it; a newer update or the chart's end may
    // come meanwhile.
    if (self && generation == d->dataGeneration)
        co_await offthread::nextTurn();
    if (!self || generation != d->dataGeneration) {
        offthread::release(std::move(prepared));
        co_return;
    }
    d->preparingData = false;
    // The plot's paint of what the commit brings waits for a turn after the
    // commit and the layout it asks for: the window stalls for them, then
    // for the paint, one at a time, not for all three at once.
    d->view->setUpdatesEnabled(false);
    commit(std::move(prepared), now);
    co_await offthread::nextTurn();
    if (self)
        d->view->setUpdatesEnabled(true);
}

// An update's prepared points drawn: the axes, the lines (those prepared
// with it where the window is still the same), the marks and the legend.
void TimeSeriesChart::commit(ChartPrepared&& prepared, const QDateTime& now)
{
    hideTrackball();
    // A redraw of the lines still running was of the points replaced here.
    d->renewLines();
    d->preparingLines = false;
    const bool wasEmpty = d->stack->currentWidget() == d->empty;
    // The lists replaced may hold the last reference to a large update:
    // their walk over every point is then the pool's.
    qsizetype held = 0;
    for (const QList<Impl::Drawn>& list : std::as_const(d->present))
        held += list.size();
    if (held >= kChartOffThreadPoints) {
        offthread::release(std::exchange(d->present, {}));
        offthread::release(std::exchange(d->presentSource, {}));
    }
    d->present = std::move(prepared.present);
    d->presentSource = std::move(prepared.source);
    if (!prepared.any) {
        showEmpty();
        emit drawingCommitted();
        return;
    }
    const QList<ChartSeries>& series = d->presentSource;
    d->stack->setCurrentWidget(d->plotPage);
    ensureLines(series.size());

    // Every axis change lays out every series again: the axes change while
    // the series are empty, and each series is laid out once, with its points.
    for (QXYSeries* line : d->lines)
        line->clear();
    if (d->lineLayer)
        for (int i = 0; i < d->lineLayer->lineCount(); ++i)
            d->lineLayer->setPoints(i, {});
    d->marks->clear();
    applyRanges(prepared.first, prepared.last, prepared.lo, prepared.hi, now);
    // Data after none: a new chart, which draws in.
    if (wasEmpty && d->options.entryAnimationMs > 0) {
        d->entry->stop();
        d->entryProgress = 0.0;
    }

    d->preparedLines = std::move(prepared.lines);
    drawLines();
    styleLines(series);
    d->markedCount = int(prepared.marked.size());
    d->marked = std::move(prepared.marked);
    thinMarks();
    if (d->entryProgress < 1.0 && d->entry->state() != QAbstractAnimation::Running) {
        d->entry->setDuration(d->options.entryAnimationMs);
        d->entry->start();
    }
    applyEntry();
    for (QLegendMarker* m : d->chart->legend()->markers(d->marks))
        m->setVisible(false);
    d->chart->legend()->setVisible(d->options.legend);
    emit drawingCommitted();
}

bool TimeSeriesChart::isPreparing() const
{
    return d->preparingData || d->preparingLines;
}

void TimeSeriesChart::showEmpty()
{
    d->entry->stop();
    d->entryProgress = 1.0;
    d->empty->setText(tr_("no_data"));
    d->stack->setCurrentWidget(d->empty);
    ensureLines(0);
    d->drawnCounts.clear();
    d->marks->clear();
    if (d->lineLayer)
        d->lineLayer->setMarks({});
    d->marked.clear();
    d->drawnMarks.clear();
    d->markedCount = 0;
}

// Each line's name, pen and visibility, and its legend entry (struck
// through while hidden).
void TimeSeriesChart::styleLines(const QList<ChartSeries>& series)
{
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
}

int TimeSeriesChart::drawnPointCount(int series) const
{
    return series >= 0 && series < d->drawnCounts.size() ? d->drawnCounts[series] : 0;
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
        a->setMinorGridLinePen(QPen(grid, 0.7));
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

void TimeSeriesChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (d->stack->currentWidget() == d->empty)
        layOutHiddenPlot();
}

// The stack lays out only the page it shows, and a hidden view hears of its
// size only when it is shown: the plot would first be polished and laid out,
// its axes measured and its width known in the turn that commits the first
// data (where the lines were prepared for a width guessed). Here it is done
// while the chart is empty, out of that turn.
void TimeSeriesChart::layOutHiddenPlot()
{
    if (size().isEmpty())
        return;
    d->plotPage->ensurePolished();
    d->plotPage->setGeometry(rect().marginsRemoved(d->stack->contentsMargins()));
    if (QLayout* column = d->plotPage->layout())
        column->activate();
    QResizeEvent resized(d->view->size(), QSize(-1, -1));
    QCoreApplication::sendEvent(d->view, &resized);
    if (d->plotPainted)
        return;
    d->plotPainted = true;
    // Once the chart has laid itself out (a posted request): a paint into an
    // image nobody sees, in a turn of its own.
    QTimer::singleShot(0, this, [this] {
        if (d->stack->currentWidget() != d->empty || d->plotPage->size().isEmpty())
            return;
        QImage image(d->plotPage->size(), QImage::Format_ARGB32_Premultiplied);
        d->plotPage->render(&image);
    });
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
