#include "widgets/chart/time_series_chart.h"

#include "platform/off_thread.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/chart_line_layer.h"
#include "widgets/chart/time_series_chart_p.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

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
    d->empty->setObjectName(QStringLiteral("chartEmptyText"));
    d->empty->setAlignment(Qt::AlignCenter);
    setEmptyLook(14, 0);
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

    applyMargins();
    ensureValueAxisKind();
    applyTheme();
    rebuild();
}

void TimeSeriesChart::applyMargins()
{
    const int m = d->options.chartMargin;
    d->plot->setMargins(m >= 0 ? QMargins(m, m, m, m) : QMargins(4, 5, 4, 5));
}

// The plot (the chart module's: its axes, marks and view).
void TimeSeriesChart::buildPlot()
{
    d->plot = ChartModuleLoader::createPlot(d->plotPage);
    if (!ChartModuleLoader::isLoaded())
        d->plotMissing = QStringLiteral("Charts are unavailable: %1").arg(ChartModuleLoader::lastError());
    d->view = d->plot->view();
    d->view->viewport()->installEventFilter(this);
    d->plot->onLegendClicked([this](int line) { clickLegendEntry(line); });
    // A new plot width places the labels and thins the lines again.
    d->plot->onPlotAreaChanged([this](const QRectF& plot) {
        const bool curveScale
            = d->options.curve == ChartOptions::Curve::Spline && plot.size() != d->curvePlot;
        placeLineLayer();
        // A shown trackball keeps to its time across the plot's new bounds.
        if (d->trackBox && d->trackBox->isVisible())
            showTrackballAt(d->plot->mapToPosition(QPointF(d->trackMs, 0)).x());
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

namespace
{
// The trackball's box: its rectangle drawn with rounded corners.
class RoundedBox : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    static constexpr qreal kRadius = 4;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen());
        painter->setBrush(brush());
        painter->drawRoundedRect(rect(), kRadius, kRadius);
        painter->restore();
    }
};
}

void TimeSeriesChart::buildTrackball()
{
    d->trackLine = new QGraphicsLineItem(d->plot->chartItem());
    d->trackLine->setPen(QPen(QColor(33, 150, 243, 153), 1.5));
    d->trackBox = new RoundedBox(d->plot->chartItem());
    // Black at 87 %.
    d->trackBox->setBrush(QColor::fromRgba(0xDD000000u));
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
    // The plot's view goes now, while the chart is whole, hearing nothing of it.
    d->view->viewport()->removeEventFilter(this);
    d->view = nullptr;
    d->plot.reset();
}

void TimeSeriesChart::setOptions(ChartOptions options)
{
    if (d->touchForm) {
        options.zoomInput = ChartOptions::ZoomInput::Pinch;
        options.timeLabels = ChartOptions::TimeLabels::ByUnitWithSeconds;
        options.trackballMinPoints = 2;
        options.trackballSticky = true;
        options.trackballPlainLine = false;
    }
    d->options = std::move(options);
    applyHeightShare();
    applyMargins();
    ensureValueAxisKind();
    rebuildSelector();
    rebuild();
}

void TimeSeriesChart::setEmptyLook(int pixelSize, int inset)
{
    const QString sheet = QStringLiteral("color: #9E9E9E; font-size: %1px;").arg(pixelSize);
    if (d->empty->styleSheet() != sheet)
        d->empty->setStyleSheet(sheet);
    d->empty->setContentsMargins(inset, inset, inset, inset);
}

void TimeSeriesChart::applyHeightShare()
{
    const int h = height();
    const int shown = d->options.heightShare < 1.0
        ? std::min(h, std::max(int(std::lround(h * d->options.heightShare)), minimumHeight()))
        : h;
    QLayout* column = d->plotPage->layout();
    if (column && column->contentsMargins().bottom() != h - shown)
        column->setContentsMargins(0, 0, 0, h - shown);
}

QRectF TimeSeriesChart::plotArea() const
{
    return d->plot->plotArea();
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
    if (!prepared.any || !d->plotMissing.isEmpty()) {
        showEmpty();
        emit drawingCommitted();
        return;
    }
    const QList<ChartSeries>& series = d->presentSource;
    d->stack->setCurrentWidget(d->plotPage);
    ensureLines(series.size());

    // Every axis change lays out every series again: the axes change while
    // the series are empty, and each series is laid out once, with its points.
    for (int i = 0; i < d->lineCount; ++i)
        d->plot->setLinePoints(i, {});
    if (d->lineLayer)
        for (int i = 0; i < d->lineLayer->lineCount(); ++i)
            d->lineLayer->setPoints(i, {});
    d->plot->setMarks({});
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
    d->plot->setLegendAtTop(d->options.legendAtTop);
    d->plot->setLegendVisible(d->options.legend);
    d->plot->setPlotBorder(QColor(0xFFBDBDBD), d->options.plotBorderWidth);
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
    const QString key = d->options.emptyKey.isEmpty() ? QStringLiteral("no_data") : d->options.emptyKey;
    d->empty->setText(d->plotMissing.isEmpty() ? tr_(key) : d->plotMissing);
    d->stack->setCurrentWidget(d->empty);
    ensureLines(0);
    d->drawnCounts.clear();
    d->plot->setMarks({});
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
        const bool visible = !d->hidden.contains(series[i].name);
        const bool drawn = !d->present[i].isEmpty();
        d->plot->setLineStyle(
            int(i), series[i].name, series[i].color, visible && drawn, d->options.legend && drawn, !visible);
        if (d->lineLayer)
            d->lineLayer->setStyle(int(i), series[i].color, 2, visible && drawn);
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
    ChartPlotLook look;
    look.text = ext.textColor;
    look.grid = look.text;
    look.grid.setAlphaF(0.2f);
    look.axisLine = QColor(0xFFBDBDBD);
    look.labels.setPixelSize(10);
    look.title.setPixelSize(12);
    look.legend.setPixelSize(d->options.legendPx);
    look.background
        = d->options.onCard ? QBrush(ext.cardBackgroundColor) : AppTheme::current().scaffoldBackground;
    d->plot->setLook(look);
}

void TimeSeriesChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    applyHeightShare();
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
    return QDateTime::fromMSecsSinceEpoch(qint64(d->plot->timeMin()));
}

QDateTime TimeSeriesChart::visibleMax() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(d->plot->timeMax()));
}

TimeSeriesChart::YRange TimeSeriesChart::valueAxis() const
{
    return d->yRange;
}

double TimeSeriesChart::visibleValueMin() const
{
    return d->plot->valueMin();
}

double TimeSeriesChart::visibleValueMax() const
{
    return d->plot->valueMax();
}
