/*
 * Draws a family's stacked charts in one vertically scrolling column, with a single empty label in
 * its place when the whole stack has nothing to show. A refresh goes to the model, whose
 * frameChanged signal leads to show(); that hands each chart its lines, options and time bounds
 * through showChart() and then calls layOut(). The charts are built once, in the order of the
 * family's stack setups, and the same index is used for chart, setup and frame throughout. Box
 * heights follow the viewport, so layOut() runs again on each resize.
 */
#include "widgets/cloud_history/history_chart_stack.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// The options of one chart of the stack: the family's history chart, with
// the time axis this stack hands it and the chart's own axis, zoom, legend
// and tooltip.
ChartOptions stackChartOptions(const HistoryFamily& family, const HistoryStackChart& setup)
{
    // The family's options are the base, and what follows replaces only what differs in a stack,
    // so a new family option reaches these charts by itself.
    ChartOptions options = HistoryWaveformSection::chartOptions(family);
    // The stack settles each chart's bounds itself (axisRange).
    options.timeRange = ChartOptions::TimeRange::Short;
    // Each chart stands in its box of the page's colour.
    options.onCard = false;
    options.legendPx = 10;
    options.plotBorderWidth = 0;
    options.valueAxis = setup.valueAxis == HistoryChartSetup::ValueAxis::MultiplesOf8
        ? ChartOptions::ValueAxis::MultiplesOf8
        : ChartOptions::ValueAxis::Automatic;
    options.maxZoom = setup.maxZoom.value_or(family.chart.maxZoom);
    options.legend = setup.legend;
    options.legendClickHides = setup.legendClickHides;
    options.trackballTimeMedium = setup.timeMedium;
    if (setup.tooltipInset > 0)
        options.tooltipInset = setup.tooltipInset;
    // The phone's charts draw their lines at once, where the desktop's one
    // chart may draw them in.
    options.entryAnimationMs = 0;
    return options;
}

// An empty chart's text in its grey.
QString noDataStyle(int pixelSize)
{
    const QColor grey(0xFF9E9E9E);
    return QStringLiteral("color: %1; font-size: %2px; background: transparent;")
        .arg(cssColor(grey))
        .arg(pixelSize);
}

}

HistoryChartStack::HistoryChartStack(CloudHistoryController& controller, QWidget* parent)
    : QScrollArea(parent)
    , m_controller(controller)
    , m_model(new HistoryChartModel(controller, this, HistoryChartModel::Role::Stack))
{
    setObjectName(QStringLiteral("historyChartStack"));
    setFrameShape(QFrame::NoFrame);
    // layOut() sets the size of the pages itself; a resizable widget would be sized by the scroll
    // area instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by touch (and the wheel) where the charts are taller than the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("#historyChartStack, #historyChartStack > QWidget > QWidget"
                                 " { background: transparent; }"));

    const HistoryFamily& family = controller.family();
    const QColor page = AppTheme::current().scaffoldBackground;
    m_pages = new QStackedWidget(this);
    m_noData = HistoryStyle::noDataLabel(m_pages, ScreenUtil::spPx(16));
    m_noData->setStyleSheet(noDataStyle(ScreenUtil::spPx(16)));
    // The first page added becomes the current one, so the view starts on the empty label until a
    // frame arrives.
    m_pages->addWidget(m_noData);
    m_column = new QWidget(m_pages);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ScreenUtil::hPx(family.mobile.stackGap));
    // One entry is appended to m_charts for each setup, in the same order. show() and layOut()
    // index both lists with one counter, so no setup may be skipped here.
    for (const HistoryStackChart& setup : family.mobile.stack) {
        Chart c;
        auto* box = new QFrame(m_column);
        box->setObjectName(QStringLiteral("historyStackBox"));
        box->setStyleSheet(QStringLiteral("#historyStackBox { background: %1; border-radius: %2px; }")
                               .arg(cssColor(page))
                               .arg(qRound(ScreenUtil::r(2))));
        c.box = box;
        c.layers = new QStackedLayout(box);
        c.noData = HistoryStyle::noDataLabel(box, ScreenUtil::spPx(14));
        c.noData->setStyleSheet(noDataStyle(ScreenUtil::spPx(14)));
        // The label has to be layer 0 and the chart layer 1: showChart() and chartShowsNoData() go
        // by these numbers.
        c.layers->addWidget(c.noData);
        auto* inner = new QWidget(box);
        auto* padded = new QVBoxLayout(inner);
        padded->setContentsMargins(
            ScreenUtil::wPx(2), ScreenUtil::hPx(2), ScreenUtil::wPx(2), ScreenUtil::hPx(2));
        c.chart = new TimeSeriesChart(stackChartOptions(family, setup), inner);
        c.chart->setObjectName(QStringLiteral("historyStackChart"));
        c.chart->setTouchForm(true);
        padded->addWidget(c.chart);
        c.layers->addWidget(inner);
        // The box's margin: 4 across and the family's above and below.
        auto* margin = new QVBoxLayout();
        // layOut() counts this margin twice per box, above and below, so a change here has to be
        // made there too.
        const int cardMargin = ScreenUtil::hPx(family.mobile.stackCardMargin);
        margin->setContentsMargins(ScreenUtil::wPx(4), cardMargin, ScreenUtil::wPx(4), cardMargin);
        margin->addWidget(box);
        column->addLayout(margin);
        m_charts.append(c);
    }
    // Takes up the height left over when the boxes are shorter than the view, so that they stay
    // together at the top.
    column->addStretch(1);
    // Each chart's card stands on the column with a light shadow.
    m_column->installEventFilter(this);
    m_pages->addWidget(m_column);
    setWidget(m_pages);

    // Connected before the first refresh, so that a frame announced during that call is already
    // drawn.
    connect(m_model, &HistoryChartModel::frameChanged, this, [this] { show(m_model->stack()); });
    refresh(true);
}

bool HistoryChartStack::eventFilter(QObject* watched, QEvent* e)
{
    // The filter runs before the column's own painting and before its children are painted, so the
    // boxes cover the inner part of their shadows. Their geometry is in the column's coordinates,
    // which are also the painter's.
    if (watched == m_column && e->type() == QEvent::Paint) {
        QPainter p(m_column);
        for (const Chart& c : std::as_const(m_charts))
            if (c.box->isVisible())
                HistoryStyle::paintLightShadow(p, QRectF(c.box->geometry()), ScreenUtil::r(2));
    }
    // The event is passed on even after painting, since the base class uses this filter to follow
    // size changes of the scrolled widget.
    return QScrollArea::eventFilter(watched, e);
}

TimeSeriesChart* HistoryChartStack::chart(int index) const
{
    return index >= 0 && index < m_charts.size() ? m_charts[index].chart : nullptr;
}

QWidget* HistoryChartStack::chartBox(int index) const
{
    return index >= 0 && index < m_charts.size() ? m_charts[index].box : nullptr;
}

bool HistoryChartStack::chartShowsNoData(int index) const
{
    // An index out of range gives false, the same answer as for a chart that shows its lines.
    return index >= 0 && index < m_charts.size() && m_charts[index].layers->currentIndex() == 0;
}

QLabel* HistoryChartStack::chartNoDataLabel(int index) const
{
    return index >= 0 && index < m_charts.size() ? m_charts[index].noData : nullptr;
}

bool HistoryChartStack::showsNoData() const
{
    return m_pages->currentWidget() == m_noData;
}

void HistoryChartStack::refresh(bool force)
{
    // Nothing is drawn here directly: show() is reached only through the model's frameChanged.
    m_model->refresh(force);
}

std::pair<QDateTime, QDateTime> HistoryChartStack::axisRange(HistoryStackChart::XRange rule,
    const QDateTime& stackEarliest, const QDateTime& stackLatest, const QDateTime& ownEarliest,
    const QDateTime& ownLatest, const QDateTime& now)
{
    using XRange = HistoryStackChart::XRange;
    TimeSeriesChart::XRange r;
    switch (rule) {
    case XRange::Shared: {
        // The stack's bounds under the guard against a clock far behind the
        // readings; when every reading is ahead and that leaves nothing, the
        // chart's own bounds (one instant ± 60 s).
        const QDateTime ahead = now.addSecs(24 * 3600);
        // The start is settled first because the end is tested against it. With now at 12:00 and
        // readings from 13:00 today until 13:00 two days on, the start passes as less than 24
        // hours ahead, while the end fails and becomes 12:00. The pair is then reversed, and the
        // chart's own bounds take over.
        r.min = stackEarliest < stackLatest && stackEarliest < ahead ? stackEarliest : now.addSecs(-60);
        r.max = stackLatest > r.min && stackLatest < ahead ? stackLatest : now;
        if (!(r.min < r.max))
            r = TimeSeriesChart::computeDataXRange(ownEarliest, ownLatest, now, false);
        break;
    }
    case XRange::SharedAsIs: {
        // The stack's bounds; where they leave nothing, the chart's own.
        QDateTime start = stackEarliest, end = stackLatest;
        if (!(start < end))
            start = ownEarliest;
        // Tested against the start as it may just have been replaced, so the stack's end is kept
        // where the chart's own start already lies before it.
        if (!(end > start))
            end = ownLatest;
        r = TimeSeriesChart::computeDataXRange(start, end, now, false);
        break;
    }
    // The stack's bounds play no part here, so the times of this chart need not line up with those
    // of its neighbours.
    case XRange::Own:
        r = TimeSeriesChart::computeShortXRange(ownEarliest, ownLatest, now);
        break;
    }
    return { r.min, r.max };
}

void HistoryChartStack::show(const HistoryChartModel::StackFrame& stack)
{
    if (stack.isEmpty()) {
        // Every chart is emptied as well, so no old lines remain behind the label and each chart
        // reports that it has no data.
        for (Chart& c : m_charts) {
            c.chart->setSeries({});
            c.layers->setCurrentIndex(0);
        }
        m_pages->setCurrentWidget(m_noData);
        layOut();
        return;
    }
    const QList<HistoryStackChart>& setups = m_controller.family().mobile.stack;
    // Read once for the whole stack: the bounds can fall back on now, and separate readings of the
    // clock would give charts with a shared axis slightly different ends.
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < m_charts.size() && i < stack.charts.size(); ++i)
        showChart(m_charts[i], setups[i], stack.charts[i], stack, now);
    // The page is switched before layOut(), which takes the height of the pages from the one that
    // is current.
    m_pages->setCurrentWidget(m_column);
    layOut();
}

void HistoryChartStack::showChart(Chart& c, const HistoryStackChart& setup,
    const HistoryChartModel::Frame& frame, const HistoryChartModel::StackFrame& stack, const QDateTime& now)
{
    if (frame.shows != HistoryChartModel::Frame::Shows::Chart) {
        QString text = tr_("no_data");
        if (setup.emptyNamesSeries && !setup.series.isEmpty()) {
            // value(0) gives an empty key when the setup names no series; the label of the
            // family's first stacked value then stands before the text.
            const QString key = setup.seriesNames.value(0);
            text = (key.isEmpty() ? m_controller.family().values[setup.series.first()].seriesLabel : tr_(key))
                + text;
        }
        c.noData->setText(text);
        c.chart->setSeries({});
        c.layers->setCurrentIndex(0);
        return;
    }
    QList<ChartSeries> shown;
    for (const HistoryChartModel::Series& s : frame.lines)
        shown.append({ s.name, QColor::fromRgba(s.argb), s.points });
    const HistoryChartModel::Axis& axis = frame.axis;
    // The unit after a title that does not end on it ("电压 (V)", but
    // "电流mA" as it stands), or after
    // each label of an untitled axis ("230 V").
    QString title = axis.title;
    // A unit V turns the title "Voltage" into "Voltage (V)". A title that already reads "Voltage
    // (V)" ends on the bracket and not on the unit, which is why the bracketed form is looked for
    // separately. With no unit, both texts stay as they are.
    QString labelUnit;
    if (!axis.unit.isEmpty() && title.isEmpty())
        labelUnit = axis.unit;
    else if (!axis.unit.isEmpty() && !title.endsWith(axis.unit)
        && !title.contains(QLatin1Char('(') + axis.unit + QLatin1Char(')')))
        title += QStringLiteral(" (") + axis.unit + QLatin1Char(')');
    // The options are set again only when the series, the result or the title differs from the
    // last time. A formatter, label or time lead that changes while all three stay the same would
    // not reach the chart.
    if (axis.series != c.optionsSeries || axis.result != c.optionsResult
        || title != c.chart->options().valueTitle) {
        // Starts from the chart's present options, so that the zoom, legend and axis rule chosen
        // in stackChartOptions() are kept.
        ChartOptions options = c.chart->options();
        options.valueTitle = title;
        options.valueUnit = labelUnit;
        options.tooltip
            = axis.grouped ? ChartOptions::Tooltip::HistoryGrouped : ChartOptions::Tooltip::History;
        if (axis.tooltipBorder)
            options.tooltipBorder = QColor::fromRgba(*axis.tooltipBorder);
        options.timeLead = axis.timeLead;
        options.formatValue = axis.formatValue;
        options.valueLabel = axis.valueLabel;
        c.optionsSeries = axis.series;
        c.optionsResult = axis.result;
        c.chart->setOptions(options);
    }
    // The stack's bounds and the chart's own both go in; the setup's rule decides which of them
    // count.
    const auto [start, end]
        = axisRange(setup.xRange, stack.earliest, stack.latest, frame.start, frame.end, now);
    c.chart->setSeries(shown, start, end);
    c.layers->setCurrentIndex(1);
}

void HistoryChartStack::resizeEvent(QResizeEvent* e)
{
    // Heights given as shares depend on the viewport, so they are worked out anew after the base
    // class has handled the resize.
    QScrollArea::resizeEvent(e);
    layOut();
}

void HistoryChartStack::layOut()
{
    // Each box its share of the view's height, or its own height; the view
    // scrolls when the boxes are taller than it.
    const QSize view = viewport()->size();
    const QList<HistoryStackChart>& setups = m_controller.family().mobile.stack;
    int total = 0;
    for (qsizetype i = 0; i < m_charts.size(); ++i) {
        const HistoryStackChart& setup = setups[i];
        const int margins = 2 * ScreenUtil::hPx(m_controller.family().mobile.stackCardMargin);
        // A share is rounded down: 0.5 of a view 601 high gives 300. Two such boxes with a card
        // margin of 4 and a gap of 8, at a scale of 1, need 2 * (300 + 8) + 8 = 624, so the column
        // scrolls by 23.
        const int height = setup.heightShare > 0 ? int(std::floor(setup.heightShare * view.height()))
                                                 : ScreenUtil::hPx(setup.height);
        // At least 1 pixel, also while the view has no height yet; the total below uses the same
        // limit, so that it matches the boxes.
        m_charts[i].box->setFixedHeight(std::max(height, 1));
        total += std::max(height, 1) + margins;
    }
    if (m_charts.size() > 1)
        total += int(m_charts.size() - 1) * ScreenUtil::hPx(m_controller.family().mobile.stackGap);
    const bool charts = m_pages->currentWidget() == m_column;
    // The column is at least as high as the view and grows with its boxes. The empty label gets
    // exactly the view's height, so there is nothing to scroll.
    m_pages->resize(view.width(), charts ? std::max(view.height(), total) : view.height());
}
