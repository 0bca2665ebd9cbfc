#include "widgets/cloud_history/history_waveform_section.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "platform/off_thread.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_style.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

QList<ChartDataPoint> thinHistoryPoints(const QList<CloudDataPoint>& newestFirst, int columns)
{
    QList<ChartDataPoint> out;
    const qsizetype n = newestFirst.size();
    const auto chartPoint = [](const CloudDataPoint& p) {
        return ChartDataPoint { p.time.toDateTime(), p.value, p.seriesLabel, p.isMarked, false };
    };
    columns = std::max(columns, 1);
    if (n <= 4 * qsizetype(columns)) {
        out.reserve(n);
        for (qsizetype i = n - 1; i >= 0; --i)
            out.append(chartPoint(newestFirst[i]));
        return out;
    }
    // Each reading's time once: a local time's offset is a time-zone lookup.
    std::vector<qint64> ms;
    ms.reserve(size_t(n));
    for (const CloudDataPoint& p : newestFirst)
        ms.push_back(p.time.toMSecsSinceEpoch());
    const qint64 first = ms.back();
    const double width = double(std::max<qint64>(ms.front() - first, 1)) / columns;
    const auto columnOf
        = [&](qsizetype i) { return std::min(int(double(ms[size_t(i)] - first) / width), columns - 1); };
    out.reserve(6 * qsizetype(columns));
    qsizetype i = n - 1;
    while (i >= 0) {
        // One column: the run of points whose time falls into it.
        const int column = columnOf(i);
        qsizetype end = i;
        qsizetype lo = i, hi = i;
        for (; end >= 0 && columnOf(end) == column; --end) {
            if (newestFirst[end].value < newestFirst[lo].value)
                lo = end;
            if (newestFirst[end].value > newestFirst[hi].value)
                hi = end;
        }
        const qsizetype lastOfColumn = end + 1;
        for (qsizetype k = i; k >= lastOfColumn; --k)
            if (k == i || k == lo || k == hi || k == lastOfColumn || newestFirst[k].isMarked)
                out.append(chartPoint(newestFirst[k]));
        i = end;
    }
    return out;
}

namespace
{

// The history chart: every reading held, drawn thinned to the chart's width.
ChartOptions historyChartOptions(const HistoryFamily& family)
{
    ChartOptions options;
    options.curve = ChartOptions::Curve::MonotonicSpline;
    options.timeRange
        = family.chart.shortTimeRange ? ChartOptions::TimeRange::Short : ChartOptions::TimeRange::DataDriven;
    options.timeGuard = family.chart.xRangeGuard;
    options.timeLabels = ChartOptions::TimeLabels::ByUnit;
    options.valueAxis = family.chart.valueAxis == HistoryChartSetup::ValueAxis::MultiplesOf8
        ? ChartOptions::ValueAxis::MultiplesOf8
        : ChartOptions::ValueAxis::Automatic;
    options.maxZoom = family.chart.maxZoom;
    options.entryAnimationMs = family.chart.entryAnimationMs;
    // The chart holds every reading and thins what it shows to its width at
    // every zoom and pan: a zoomed view draws, and the trackball reaches, the
    // readings between the whole range's columns.
    options.thinToWidth = true;
    // Thousands of points a line, drawn anew at every zoom and pan: Qt
    // Charts' series cost per point, the chart's own layer per pixel.
    options.ownLines = true;
    options.trackballMinPoints = 1;
    options.trackballSticky = false;
    options.tooltip = ChartOptions::Tooltip::History;
    options.formatValue = [](double v) { return formatDcValue(v); };
    options.legend = false;
    options.legendClickHides = family.chart.legendClickHides;
    return options;
}

}

HistoryWaveformSection::HistoryWaveformSection(CloudHistoryController& controller, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("historyWaveformSection"));
    setStyleSheet(QStringLiteral("#historyWaveformSection { background: %1; border-radius: 12px; }")
                      .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);

    // A commit always redraws; other notices (info loads, a deletion) only
    // when the rows changed.
    connect(&controller, &CloudHistoryController::dataVersionChanged, this, [this] { refresh(true); });
    connect(&controller, &CloudHistoryController::updated, this, [this] { refresh(false); });
    // The energy tab follows its result and the box at once.
    connect(&controller, &CloudHistoryController::energyResultChanged, this, [this] { refresh(true); });
    connect(&controller, &CloudHistoryController::energyByTimeChanged, this, [this] { refresh(true); });
    // A tab chosen elsewhere (the energy box) starts afresh too.
    connect(&controller, &CloudHistoryController::selectedChannelChanged, this, [this] {
        m_chart->resetZoom();
        refresh(true);
    });
    refresh(true);
}

QWidget* HistoryWaveformSection::buildHeader()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const HistoryFamily& family = m_controller.family();
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("historyWaveformHeader"));
    header->setStyleSheet(QStringLiteral("#historyWaveformHeader { border-bottom: 1px solid %1; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.1)));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addWidget(HistoryStyle::label(tr_("waveform_chart"), 16, header, true));
    headerRow->addStretch(1);
    if (family.hasChannelToggle()) {
        addChannelToggle(headerRow, header);
        return header;
    }
    const auto addEntry = [&](quint32 argb, const QString& text, int size) {
        auto* dot = new QFrame(header);
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(QColor::fromRgba(argb))));
        headerRow->addWidget(dot);
        headerRow->addSpacing(6);
        headerRow->addWidget(HistoryStyle::label(text, size, header));
    };
    // A chart of several series under the legend: an entry for each, whether
    // or not the query gave it points.
    if (!family.tabs.isEmpty() && family.tabs[0].series.size() > 1) {
        const HistoryQuantityTab& tab = family.tabs[0];
        for (qsizetype i = 0; i < tab.series.size(); ++i) {
            if (i > 0)
                headerRow->addSpacing(16);
            addEntry(family.values[tab.series[i]].argb, tr_(tab.seriesKeys.value(i)), 12);
        }
        return header;
    }
    addEntry(0xFF2196F3, tr_(family.chart.legendKey), 14);
    if (family.chart.legendText) {
        // The unit the rows shown are in, or that the next query asks for.
        m_legend = qobject_cast<QLabel*>(headerRow->itemAt(headerRow->count() - 1)->widget());
        m_legend->setObjectName(QStringLiteral("historyLegend"));
        const auto follow = [this] {
            m_legend->setText(m_controller.family().chart.legendText(m_controller.headerContext()));
        };
        connect(&m_controller, &CloudHistoryController::queryOptionChanged, m_legend, follow);
        connect(&m_controller, &CloudHistoryController::dataVersionChanged, m_legend, follow);
        connect(&m_controller, &CloudHistoryController::updated, m_legend, follow);
        follow();
    }
    return header;
}

namespace
{

// A strip that scrolls sideways, for more tabs than fit; its buttons go into
// the row it hands back.
QScrollArea* channelStrip(QWidget* header, const AppThemeExtension& ext, QHBoxLayout*& buttonRow)
{
    auto* scroll = new QScrollArea(header);
    scroll->setObjectName(QStringLiteral("historyChannelStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setStyleSheet(QStringLiteral(
        "#historyChannelStrip, #historyChannelStrip > QWidget > QWidget"
        " { background: transparent; }"
        " QScrollBar:horizontal { height: 4px; background: transparent; }"
        " QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 20px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; }")
                              .arg(HistoryStyle::alpha(ext.textColor, 0.3)));
    auto* inner = new QWidget(scroll);
    buttonRow = new QHBoxLayout(inner);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(4);
    scroll->setWidget(inner);
    scroll->setFixedHeight(40);
    return scroll;
}

}

void HistoryWaveformSection::addChannelToggle(QHBoxLayout* headerRow, QWidget* header)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const HistoryFamily& family = m_controller.family();
    m_toggle = new QButtonGroup(this);
    m_toggle->setExclusive(true);
    // More than four tabs scroll sideways in a strip of segments at least
    // 90 px wide (wider where a label needs it).
    QHBoxLayout* buttonRow = headerRow;
    const bool strip = family.tabCount() > 4;
    if (strip) {
        m_strip = channelStrip(header, ext, buttonRow);
        // The strip takes what the title leaves.
        headerRow->addWidget(m_strip, 100);
    }
    for (int i = 0; i < family.tabCount(); ++i) {
        const QString icon = !family.tabs.isEmpty() ? family.tabs[i].icon
            : i == 0                                ? QString::fromUtf8("⚡ ")
                                                    : QString::fromUtf8("≋ ");
        const QString key = family.tabs.isEmpty() ? family.values[i].toggleKey : family.tabs[i].labelKey;
        auto* b = new QPushButton(icon + tr_(key), header);
        b->setObjectName(QStringLiteral("historyChannel"));
        b->setCheckable(true);
        b->setMinimumWidth(90);
        b->setFixedHeight(32);
        b->setStyleSheet(
            QStringLiteral("#historyChannel { background: %1; color: %2; border: none; border-radius: 8px;"
                           " font-size: 13px; padding: 0px 10px; }"
                           " #historyChannel:checked { background: %3; color: %4; }")
                .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.7),
                    cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor)));
        m_toggle->addButton(b, i);
        buttonRow->addWidget(b);
        if (strip)
            b->setFixedWidth(std::max(90, b->sizeHint().width()));
    }
    if (family.energyTab) {
        // The energy tab after the quantities, in the same look.
        auto* b = new QPushButton(QString::fromUtf8("≋ ") + tr_(family.energyTab->labelKey), header);
        b->setObjectName(QStringLiteral("historyChannel"));
        b->setCheckable(true);
        b->setMinimumWidth(90);
        b->setFixedHeight(32);
        b->setStyleSheet(
            m_toggle->buttons().isEmpty() ? QString() : m_toggle->buttons().first()->styleSheet());
        m_toggle->addButton(b, family.energyTabIndex());
        headerRow->addWidget(b);
    }
    if (strip) {
        int width = 0;
        for (QAbstractButton* b : m_toggle->buttons())
            width += b->width() + buttonRow->spacing();
        m_strip->setMaximumWidth(width);
    }
    if (QAbstractButton* b = m_toggle->button(m_controller.selectedChannel()))
        b->setChecked(true);
    connect(m_toggle, &QButtonGroup::idClicked, this, [this](int id) {
        m_controller.switchChannel(id);
        // A new channel starts with its full range and no zoom.
        m_chart->resetZoom();
        refresh(true);
        m_chart->startEntryAnimation();
    });
}

QWidget* HistoryWaveformSection::buildBody()
{
    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_noData = HistoryStyle::noDataLabel(body);
    m_stack->addWidget(m_noData);
    const ChartOptions options = historyChartOptions(m_controller.family());
    auto* chartBox = new QWidget(body);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(8, 8, 8, 8);
    m_chart = new TimeSeriesChart(options, chartBox);
    m_chart->setObjectName(QStringLiteral("historyChart"));
    m_chart->setMinimumHeight(120);
    chartLayout->addWidget(m_chart);
    m_stack->addWidget(chartBox);
    const HistoryFamily& family = m_controller.family();
    for (int t = 0; t <= family.tabCount(); ++t) {
        const HistoryEnergyTab* tab = family.energyTabAt(t);
        if (!tab)
            continue;
        // Each energy tab charts its own series of the energy query.
        HistoryEnergyQuery query = family.energyQuery.value_or(HistoryEnergyQuery {});
        query.unit = tab->unit;
        if (!tab->chartSeries.isEmpty()) {
            const QList<HistoryEnergySeries> all = query.allSeries();
            query.series.clear();
            for (const int s : tab->chartSeries)
                query.series.append(all.value(s));
        }
        auto* chart = new HistoryEnergyChart(query, body);
        m_energyCharts.append({ t, chart });
        m_stack->addWidget(chart);
    }
    if (!m_energyCharts.isEmpty())
        m_energyChart = m_energyCharts.first().second;
    return body;
}

int HistoryWaveformSection::shownSeries() const
{
    return shownTabSeries().value(0, 0);
}

QList<int> HistoryWaveformSection::shownTabSeries() const
{
    const HistoryFamily& family = m_controller.family();
    if (!family.hasChannelToggle())
        return family.tabs.isEmpty() ? QList<int> { 0 } : family.tabs[0].series;
    return family.tabSeries(m_controller.selectedChannel());
}

bool HistoryWaveformSection::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

namespace
{
// A series of more rows than this is prepared on the thread pool: the pass over
// it takes longer than a frame. Fewer are drawn at once.
constexpr size_t kInlineChartRows = 20000;
// A series prepared there is thinned first to this many time columns (each
// keeping its first, lowest, highest and last reading): a grid far finer than
// any plot, so the chart's own thinning of the visible range keeps every
// extreme down to a deep zoom, while the UI thread is handed tens of
// thousands of points instead of millions.
constexpr int kPreparedColumns = 16384;
}

// What the chart is given for one series: every point, oldest first (the
// chart thins what it shows of them to its width at every zoom and pan), and
// the label the value axis names.
struct HistoryWaveformSection::Drawing {
    QString label;
    QList<ChartDataPoint> points; // empty: the series has no point
};

HistoryWaveformSection::Drawing HistoryWaveformSection::drawingOf(const QList<CloudDataPoint>& newestFirst)
{
    Drawing drawing;
    if (newestFirst.isEmpty())
        return drawing;
    drawing.label = newestFirst.first().seriesLabel;
    drawing.points.reserve(newestFirst.size());
    for (auto p = newestFirst.crbegin(); p != newestFirst.crend(); ++p)
        drawing.points.append({ p->time.toDateTime(), p->value, p->seriesLabel, p->isMarked, false });
    return drawing;
}

bool HistoryWaveformSection::showsEnergy() const
{
    return m_energyChart && m_stack->currentWidget() == m_energyChart;
}

void HistoryWaveformSection::showEnergyTab()
{
    // The columns show while the box is ticked and the last energy query
    // found some; otherwise the tab says there is nothing.
    const HistoryEnergyResult& energy = m_controller.energyResult();
    ++m_drawing;
    const int selected = m_controller.selectedChannel();
    for (const auto& [tab, chart] : m_energyCharts)
        if (tab == selected)
            m_energyChart = chart;
    if (!m_controller.energyByTime() || energy.items.empty() || energy.timeType == QLatin1String("none")) {
        m_stack->setCurrentWidget(m_noData);
        return;
    }
    const HistoryEnergyTab* tab = m_controller.family().energyTabAt(selected);
    if (tab && !tab->chartSeries.isEmpty()) {
        // The tab's own series of every entry, in its order.
        HistoryEnergyResult own;
        own.timeType = energy.timeType;
        for (const EnergyByTimeRangeItem& item : energy.items) {
            EnergyByTimeRangeItem e { item.time, item.value(tab->chartSeries.first()) };
            for (qsizetype k = 1; k < tab->chartSeries.size(); ++k)
                e.further.push_back(item.value(tab->chartSeries[k]));
            own.items.push_back(std::move(e));
        }
        m_energyChart->setResult(own);
    } else {
        m_energyChart->setResult(energy);
    }
    m_stack->setCurrentWidget(m_energyChart);
}

void HistoryWaveformSection::refresh(bool force)
{
    if (m_strip)
        if (QAbstractButton* b = m_toggle->button(m_controller.selectedChannel())) {
            b->setChecked(true);
            m_strip->ensureWidgetVisible(b, 0, 0);
        }
    if (m_energyChart && m_controller.family().energyTabAt(m_controller.selectedChannel())) {
        if (QAbstractButton* b = m_toggle->button(m_controller.selectedChannel()); b && !b->isChecked())
            b->setChecked(true);
        m_shown = { m_controller.dataVersion(), m_controller.dataList().size() };
        showEnergyTab();
        return;
    }
    const std::pair<qint64, size_t> shown { m_controller.dataVersion(), m_controller.dataList().size() };
    if (!force && shown == m_shown)
        return;
    m_shown = shown;
    const QList<int> series = shownTabSeries();
    if (m_controller.dataList().size() > kInlineChartRows) {
        prepareOffThread(series);
        return;
    }
    ++m_drawing;
    QList<Drawing> drawings;
    for (const int s : series)
        drawings.append(drawingOf(m_controller.points(s)));
    show(series, drawings);
}

QCoro::Task<void> HistoryWaveformSection::prepareOffThread(QList<int> series)
{
    const quint64 generation = ++m_drawing;
    QPointer<HistoryWaveformSection> self(this);
    auto prepare = [&family = m_controller.family(), rows = m_controller.sharedDataList(), series,
                       result = m_controller.resultContext()]() mutable {
        QList<Drawing> drawings;
        for (const int s : series) {
            const QList<CloudDataPoint> points = CloudHistoryController::pointsOf(family, *rows, s, result);
            drawings.append(points.isEmpty()
                    ? Drawing {}
                    : Drawing { points.first().seriesLabel, thinHistoryPoints(points, kPreparedColumns) });
        }
        rows.reset();
        return drawings;
    };
    QCoro::Task<QList<Drawing>> preparing = offthread::run(std::move(prepare));
    const QList<Drawing> drawings = co_await preparing;
    if (!self || generation != m_drawing)
        co_return;
    show(series, drawings);
}

void HistoryWaveformSection::show(const QList<int>& series, const QList<Drawing>& drawings)
{
    const HistoryFamily& family = m_controller.family();
    QList<ChartSeries> shown;
    std::optional<QDateTime> first, last;
    // A legend family draws its first tab.
    const HistoryQuantityTab* tab = family.tabs.isEmpty()
        ? nullptr
        : &family.tabs[family.hasChannelToggle() ? m_controller.selectedChannel() : 0];
    for (qsizetype i = 0; i < series.size() && i < drawings.size(); ++i) {
        const Drawing& d = drawings[i];
        // A series without points is left out; the others still draw.
        if (d.points.isEmpty())
            continue;
        const HistoryValueColumn& column = family.values[series[i]];
        const QString name = tab ? tr_(tab->seriesKeys.value(i)) : column.seriesLabel;
        shown.append({ name, QColor::fromRgba(column.argb), d.points });
        if (!family.chart.markedDots)
            for (ChartDataPoint& p : shown.last().points)
                p.isMarked = false;
        if (!first || d.points.first().time < *first)
            first = d.points.first().time;
        if (!last || d.points.last().time > *last)
            last = d.points.last().time;
    }
    if (shown.isEmpty()) {
        m_stack->setCurrentWidget(m_noData);
        m_chart->setSeries({});
        return;
    }
    const int firstShown = series[std::distance(drawings.begin(),
        std::find_if(
            drawings.begin(), drawings.end(), [](const Drawing& d) { return !d.points.isEmpty(); }))];
    const HistoryValueColumn& column = family.values[firstShown];
    ChartOptions options = m_chart->options();
    // One series: the axis title names it by its points' label. Several:
    // an untitled axis, a legend naming each, and one tooltip line each.
    const bool several = tab != nullptr;
    options.valueTitle = several        ? QString()
        : family.chart.titleByToggleKey ? tr_(column.toggleKey)
                                        : drawings.value(int(series.indexOf(firstShown))).label;
    options.valueLabelFormat = column.axisLabelFormat;
    if (family.chart.tooltipBorderBySeries)
        options.tooltipBorder = QColor::fromRgba(column.argb);
    // An untitled axis of several series names their unit on its labels.
    if (family.chart.valueUnitOnAxis)
        options.valueUnit = several ? column.unit : QString();
    // Under the section's legend the chart draws none of its own.
    options.legend = several && family.hasChannelToggle();
    options.tooltip = several ? ChartOptions::Tooltip::HistoryGrouped : ChartOptions::Tooltip::History;
    // The tooltip writes the value as the series' statistics do; a series
    // whose texts follow the result labels the value axis with them too.
    const HistoryResultContext result = m_controller.resultContext();
    options.formatValue = [&column, result](double v) { return column.valueText(v, result); };
    options.valueLabel = {};
    if (column.text)
        options.valueLabel = options.formatValue;
    // A series whose axis names its unit names it in the tooltip too.
    if (!column.axisLabelFormat.isEmpty())
        options.formatValue = [format = options.formatValue, unit = QLatin1Char(' ') + column.unit](
                                  double v) { return format(v) + unit; };
    if (firstShown != m_optionsSeries || options.valueTitle != m_chart->options().valueTitle
        || result != m_optionsResult) {
        m_optionsSeries = firstShown;
        m_optionsResult = result;
        m_chart->setOptions(options);
    }
    if (family.chart.shortTimeRange)
        // The short rule reads the points' bounds as the range asked for.
        m_chart->setSeries(shown, *first, *last);
    else
        m_chart->setSeries(shown);
    m_stack->setCurrentIndex(1);
}
