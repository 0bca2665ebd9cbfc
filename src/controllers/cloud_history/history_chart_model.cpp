/*
 * Turns a controller's history rows into ready-to-draw frames, one for the selected tab or one per
 * chart of a stack. Controller signals lead to refresh(), which picks the series and fetches their
 * points, inline or on a worker, as one Drawing per series; show() then builds the frame through
 * static functions, stores it and emits frameChanged(). Drawings pair with the series list by
 * position, so both must keep the same order. Points come in newest first and leave oldest first.
 * m_drawing numbers the drawings asked for, so a worker's result that a later request has
 * overtaken is dropped.
 */
#include "controllers/cloud_history/history_chart_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_family.h"
#include "platform/off_thread.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

// Walks the list from its back, so the output runs oldest first without a sort. The run of points
// in each time column is found by comparing neighbours, which relies on the list being ordered by
// time.
QList<ChartDataPoint> thinHistoryPoints(const QList<CloudDataPoint>& newestFirst, int columns)
{
    QList<ChartDataPoint> out;
    const qsizetype n = newestFirst.size();
    const auto chartPoint = [](const CloudDataPoint& p) {
        return ChartDataPoint { p.time.toDateTime(), p.value, p.seriesLabel, p.isMarked, false };
    };
    // At least one column, since the width below divides by this count.
    columns = std::max(columns, 1);
    // A column keeps up to four unmarked points, so below this size thinning could gain nothing.
    // The widening to qsizetype keeps the product from overflowing int.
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
    // A span of at least 1 ms keeps the width above zero when all readings share one time. With
    // 1000 ms and 4 columns the width is 250 ms: a reading at 600 ms falls into column 2, and the
    // newest, at 1000 ms, would give 4 and is held to column 3.
    const double width = double(std::max<qint64>(ms.front() - first, 1)) / columns;
    const auto columnOf
        = [&](qsizetype i) { return std::min(int(double(ms[size_t(i)] - first) / width), columns - 1); };
    out.reserve(6 * qsizetype(columns));
    qsizetype i = n - 1;
    while (i >= 0) {
        // One column: the run of points whose time falls into it.
        const int column = columnOf(i);
        // `end` moves towards newer points and stops one past the run. The point at i is in its
        // own column by definition, so the inner loop takes at least one step and the outer loop
        // always advances.
        qsizetype end = i;
        qsizetype lo = i, hi = i;
        for (; end >= 0 && columnOf(end) == column; --end) {
            // Strict comparisons keep the oldest of equal extremes.
            if (newestFirst[end].value < newestFirst[lo].value)
                lo = end;
            if (newestFirst[end].value > newestFirst[hi].value)
                hi = end;
        }
        const qsizetype lastOfColumn = end + 1;
        // One pass in time order adds a point once even if it is, say, both first and lowest. An
        // unmarked run of 3, 9, 9, 1, 4, 5 (oldest first) gives 3, 9, 1, 5: the second 9 and the 4
        // go.
        for (qsizetype k = i; k >= lastOfColumn; --k)
            if (k == i || k == lo || k == hi || k == lastOfColumn || newestFirst[k].isMarked)
                out.append(chartPoint(newestFirst[k]));
        i = end;
    }
    return out;
}

HistoryChartModel::HistoryChartModel(CloudHistoryController& controller, QObject* parent, Role role)
    : QObject(parent)
    , m_controller(controller)
    , m_role(role)
{
    // Gives stack() one NoData frame per chart before the first drawing, so a page can index it by
    // chart from the start.
    m_stack.charts.resize(controller.family().mobile.stack.size());
    // A commit always redraws; other notices (info loads, a deletion) only
    // when the rows changed.
    connect(&controller, &CloudHistoryController::dataVersionChanged, this, [this] { refresh(true); });
    connect(&controller, &CloudHistoryController::updated, this, [this] { refresh(false); });
    // The energy tab follows its result and the box at once.
    // The stack draws every series whatever the tab: the tabs and the energy
    // box leave it as it is.
    if (role == Role::Stack)
        return;
    connect(&controller, &CloudHistoryController::energyResultChanged, this, [this] { refresh(true); });
    connect(&controller, &CloudHistoryController::energyByTimeChanged, this, [this] { refresh(true); });
    // A tab chosen elsewhere (the energy box) starts afresh too.
    connect(&controller, &CloudHistoryController::selectedChannelChanged, this, [this] {
        // Sent before the redraw, so a view has gone back to the full range by the time the new
        // tab's frame arrives.
        emit windowReset();
        refresh(true);
    });
}

HistoryChartModel::~HistoryChartModel() = default;

// Without a channel toggle the selected channel is ignored: the first tab counts, or value column
// 0 when the family has no tabs.
QList<int> HistoryChartModel::shownTabSeries() const
{
    const HistoryFamily& family = m_controller.family();
    if (!family.hasChannelToggle())
        return family.tabs.isEmpty() ? QList<int> { 0 } : family.tabs[0].series;
    return family.tabSeries(m_controller.selectedChannel());
}

QString HistoryChartModel::rowUnitOf(
    const HistoryFamily& family, const std::vector<HistoryRow>& newestFirst, int series)
{
    if (series < 0 || series >= family.values.size() || !family.values[series].statisticsRowUnit)
        return {};
    // Rows with NaN for the series are passed over: if the newest row lacks a value and the one
    // before has it, the unit comes from the latter. The search ends at the first hit.
    for (const HistoryRow& row : newestFirst)
        if (series < row.values.size() && !std::isnan(row.values[series]))
            return row.seriesUnits.value(series);
    return {};
}

// Leaves the unit empty, since the points carry none; refresh() fills it in from the rows.
HistoryChartModel::Drawing HistoryChartModel::drawingOf(const QList<CloudDataPoint>& newestFirst)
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

HistoryEnergyQuery HistoryChartModel::energyQueryOf(const HistoryFamily& family, int tab)
{
    HistoryEnergyQuery query = family.energyQuery.value_or(HistoryEnergyQuery {});
    const HistoryEnergyTab* energy = family.energyTabAt(tab);
    if (!energy)
        return query;
    query.unit = energy->unit;
    if (!energy->chartSeries.isEmpty()) {
        // chartSeries holds positions in the full list, so that list is taken before the query's
        // own series are cleared. The tab's order is kept, and a position out of range yields a
        // default series.
        const QList<HistoryEnergySeries> all = query.allSeries();
        query.series.clear();
        for (const int s : energy->chartSeries)
            query.series.append(all.value(s));
    }
    return query;
}

HistoryChartModel::Frame HistoryChartModel::energyFrameOf(
    const HistoryFamily& family, int tab, bool energyByTime, const HistoryEnergyResult& energy)
{
    Frame frame;
    frame.energyTab = tab;
    // The frame still names its energy tab here, so a view can tell an energy tab without data
    // from an ordinary tab without points.
    if (!energyByTime || energy.items.empty() || energy.timeType == QLatin1String("none"))
        return frame;
    frame.shows = Frame::Shows::Energy;
    const HistoryEnergyTab* own = family.energyTabAt(tab);
    if (!own || own->chartSeries.isEmpty()) {
        frame.energy = energy;
        return frame;
    }
    // The tab's own series of every entry, in its order.
    frame.energy.timeType = energy.timeType;
    for (const EnergyByTimeRangeItem& item : energy.items) {
        // The tab's first series becomes the entry's main value and the rest follow in `further`.
        // With chartSeries {2, 0}, the main value is item.value(2) and `further` holds
        // item.value(0).
        EnergyByTimeRangeItem e { item.time, item.value(own->chartSeries.first()) };
        for (qsizetype k = 1; k < own->chartSeries.size(); ++k)
            e.further.push_back(item.value(own->chartSeries[k]));
        frame.energy.items.push_back(std::move(e));
    }
    return frame;
}

// Every index in `series` must be a valid position in family.values, and under a channel toggle
// selectedTab must be a valid tab, as both are used unchecked.
HistoryChartModel::Frame HistoryChartModel::frameOf(const HistoryFamily& family, int selectedTab,
    const QList<int>& series, const QList<Drawing>& drawings, const HistoryResultContext& result)
{
    Frame frame;
    frame.series = series;
    std::optional<QDateTime> first, last;
    // A legend family draws its first tab.
    const HistoryQuantityTab* tab
        = family.tabs.isEmpty() ? nullptr : &family.tabs[family.hasChannelToggle() ? selectedTab : 0];
    // The axis follows the first series that has points, not the first listed: with series {3, 4}
    // and no points for 3, title, label format and unit come from column 4.
    int firstShown = -1;
    QString firstLabel;
    for (qsizetype i = 0; i < series.size() && i < drawings.size(); ++i) {
        const Drawing& d = drawings[i];
        // A series without points is left out; the others still draw.
        if (d.points.isEmpty())
            continue;
        const HistoryValueColumn& column = family.values[series[i]];
        if (firstShown < 0) {
            firstShown = series[i];
            firstLabel = d.label;
        }
        // The name is looked up by the position in the tab, not in frame.lines, so a series left
        // out for lack of points does not shift the names of those after it.
        const QString name = tab ? tr_(tab->seriesKeys.value(i)) : column.seriesLabel;
        frame.lines.append({ name, column.argb, d.points });
        if (!family.chart.markedDots)
            for (ChartDataPoint& p : frame.lines.last().points)
                p.isMarked = false;
        // Each series is oldest first, so its ends are its bounds; series may start and stop at
        // different times, hence the comparison across all of them.
        if (!first || d.points.first().time < *first)
            first = d.points.first().time;
        if (!last || d.points.last().time > *last)
            last = d.points.last().time;
    }
    if (frame.lines.isEmpty())
        return frame;
    frame.shows = Frame::Shows::Chart;
    if (family.chart.shortTimeRange) {
        // The short rule reads the points' bounds as the range asked for.
        frame.start = *first;
        frame.end = *last;
    }
    // The formatters below hold this column by reference, so the family must outlive the frame and
    // every copy of its axis.
    const HistoryValueColumn& column = family.values[firstShown];
    Axis& axis = frame.axis;
    axis.series = firstShown;
    axis.result = result;
    // One series: the axis title names it by its points' label. Several:
    // an untitled axis, a legend naming each, and one tooltip line each.
    const bool several = tab != nullptr;
    // `several` is true for any family with tabs, even if a single series is drawn; the points'
    // label or toggle key is used only by families without tabs.
    axis.title = several ? QString() : family.chart.titleByToggleKey ? tr_(column.toggleKey) : firstLabel;
    axis.labelFormat = column.axisLabelFormat;
    if (family.chart.tooltipBorderBySeries)
        axis.tooltipBorder = column.argb;
    // An untitled axis of several series names their unit on its labels.
    if (family.chart.valueUnitOnAxis && several)
        axis.unit = column.unit;
    // Under the section's legend the chart draws none of its own.
    axis.legend = several && family.hasChannelToggle();
    axis.grouped = several;
    // The tooltip writes the value as the series' statistics do; a series
    // whose texts follow the result labels the value axis with them too.
    axis.formatValue = [&column, result](double v) { return column.valueText(v, result); };
    // Must stay ahead of the unit being appended below: the labels take the plain text, while only
    // the tooltip's formatter gains the unit.
    if (column.text)
        axis.valueLabel = axis.formatValue;
    // A series whose axis names its unit names it in the tooltip too.
    if (!column.axisLabelFormat.isEmpty())
        axis.formatValue = [format = axis.formatValue, unit = QLatin1Char(' ') + column.unit](
                               double v) { return format(v) + unit; };
    return frame;
}

// Several charts may draw the same series, so each looks its drawing up by series number in the
// shared list instead of by its own position.
HistoryChartModel::StackFrame HistoryChartModel::stackFrameOf(const HistoryFamily& family,
    const QList<int>& series, const QList<Drawing>& drawings, const HistoryResultContext& result)
{
    StackFrame stack;
    for (const HistoryStackChart& chart : family.mobile.stack) {
        Frame frame;
        frame.series = chart.series;
        int firstShown = -1;
        QString firstLabel;
        quint32 firstColour = 0;
        for (qsizetype i = 0; i < chart.series.size(); ++i) {
            const int s = chart.series[i];
            const qsizetype at = series.indexOf(s);
            if (at < 0 || at >= drawings.size() || drawings[at].points.isEmpty())
                continue;
            const Drawing& d = drawings[at];
            const HistoryValueColumn& column = family.values[s];
            const QString nameKey = chart.seriesNames.value(i);
            Series line { nameKey.isEmpty() ? column.seriesLabel : tr_(nameKey),
                chart.colours.value(i, column.argb), d.points };
            // Marks are cleared from position dotSeries on: with 1 and three series, the first
            // keeps its marks and the other two lose them. A negative value leaves all as they
            // are. Only this chart's copy of the points changes.
            if (chart.dotSeries >= 0 && i >= chart.dotSeries)
                for (ChartDataPoint& p : line.points)
                    p.isMarked = false;
            // Takes the colour the line is drawn in, which may be the chart's own instead of the
            // column's, so the tooltip border matches the line.
            if (firstShown < 0) {
                firstShown = s;
                firstLabel = d.label;
                firstColour = line.argb;
            }
            // The chart's own bounds: the short rule and the Own range read them.
            if (!frame.start.isValid() || line.points.first().time < frame.start)
                frame.start = line.points.first().time;
            if (!frame.end.isValid() || line.points.last().time > frame.end)
                frame.end = line.points.last().time;
            frame.lines.append(std::move(line));
        }
        if (firstShown >= 0) {
            frame.shows = Frame::Shows::Chart;
            if (!stack.earliest.isValid() || frame.start < stack.earliest)
                stack.earliest = frame.start;
            if (!stack.latest.isValid() || frame.end > stack.latest)
                stack.latest = frame.end;
            const HistoryValueColumn& column = family.values[firstShown];
            Axis& axis = frame.axis;
            axis.series = firstShown;
            axis.result = result;
            axis.title = chart.title == HistoryStackChart::Title::ByPoints ? firstLabel
                : chart.title == HistoryStackChart::Title::ByKey           ? tr_(chart.titleKey)
                                                                           : QString();
            // A chart names its unit in its title or on its labels, unless
            // its page draws them bare; where the rows name their own, the
            // newest reading's.
            if (chart.namesUnit)
                axis.unit
                    = column.statisticsRowUnit ? drawings[series.indexOf(firstShown)].unit : column.unit;
            if (chart.tooltipBorderBySeries)
                axis.tooltipBorder = firstColour;
            axis.legend = chart.legend;
            axis.grouped = chart.tooltip == HistoryStackChart::Tooltip::Grouped || chart.series.size() > 1;
            // Later choices replace earlier ones: the column's text, then the DC text, then fixed
            // decimals. The unit is appended last to whichever won, so 3.14159 at two decimals
            // reads "3.14" plus the unit. The unit is translated now, and a language change shows
            // only after a redraw.
            axis.formatValue = [&column, result](double v) { return column.valueText(v, result); };
            if (chart.dcValueTexts)
                axis.formatValue = formatDcValue;
            if (chart.decimals >= 0)
                axis.formatValue
                    = [decimals = chart.decimals](double v) { return QString::number(v, 'f', decimals); };
            axis.timeLead = chart.timeLead;
            if (!chart.unitKey.isEmpty())
                axis.formatValue = [format = axis.formatValue, unit = tr_(chart.unitKey)](
                                       double v) { return format(v) + unit; };
            // The axis labels keep the column's own text, without the chart's fixed decimals or
            // appended unit.
            if (column.text && !chart.dcValueTexts)
                axis.valueLabel = [&column, result](double v) { return column.valueText(v, result); };
        }
        // A chart without points is appended too, as NoData, so charts[k] stays the frame of the
        // family's k-th stack chart.
        stack.charts.append(std::move(frame));
    }
    return stack;
}

// A series used by several charts is listed once, at its first appearance, so its points are
// fetched only once.
QList<int> HistoryChartModel::drawnSeries() const
{
    if (m_role == Role::Tabs)
        return shownTabSeries();
    QList<int> series;
    for (const HistoryStackChart& chart : m_controller.family().mobile.stack)
        for (const int s : chart.series)
            if (!series.contains(s))
                series.append(s);
    return series;
}

void HistoryChartModel::show(const QList<int>& series, const QList<Drawing>& drawings)
{
    const HistoryFamily& family = m_controller.family();
    if (m_role == Role::Stack) {
        m_stack = stackFrameOf(family, series, drawings, m_controller.resultContext());
        emit frameChanged();
        return;
    }
    setFrame(frameOf(family, m_controller.selectedChannel(), series, drawings, m_controller.resultContext()));
}

// Stored before the signal, so a slot that reads frame() gets the new one.
void HistoryChartModel::setFrame(Frame frame)
{
    m_frame = std::move(frame);
    emit frameChanged();
}

void HistoryChartModel::refresh(bool force)
{
    const HistoryFamily& family = m_controller.family();
    const int selected = m_controller.selectedChannel();
    const std::pair<qint64, size_t> shown { m_controller.dataVersion(), m_controller.dataList().size() };
    // An energy tab draws even without force, as its content does not depend on the rows. Renewing
    // m_drawing here keeps a waveform still being prepared from replacing the energy frame later.
    if (m_role == Role::Tabs && family.energyTabAt(selected)) {
        m_shown = shown;
        ++m_drawing;
        setFrame(energyFrameOf(family, selected, m_controller.energyByTime(), m_controller.energyResult()));
        return;
    }
    if (!force && shown == m_shown)
        return;
    // Noted before the points are ready, so an unforced notice for the same rows does not start a
    // second preparation while one is running.
    m_shown = shown;
    const QList<int> series = drawnSeries();
    // Counts rows of the whole result, not points of a series: 20000 are still drawn inline, 20001
    // go to the worker.
    if (m_controller.dataList().size() > inlineRows) {
        prepareOffThread(series);
        return;
    }
    // Outdates any preparation still running, so its older result cannot overwrite this drawing.
    ++m_drawing;
    QList<Drawing> drawings;
    for (const int s : series) {
        drawings.append(drawingOf(m_controller.points(s)));
        drawings.last().unit = rowUnitOf(m_controller.family(), m_controller.dataList(), s);
    }
    show(series, drawings);
}

// Takes the series by value because the coroutine goes on after refresh() has returned and its
// local list is gone.
QCoro::Task<void> HistoryChartModel::prepareOffThread(QList<int> series)
{
    const quint64 generation = ++m_drawing;
    QPointer<HistoryChartModel> self(this);
    // The worker shares ownership of the rows, so a new query cannot free them mid-pass, but holds
    // the family by reference: that must outlive the pass. It uses no member of the model, which
    // may be destroyed meanwhile.
    auto prepare = [&family = m_controller.family(), rows = m_controller.sharedDataList(), series,
                       result = m_controller.resultContext()]() mutable {
        QList<Drawing> drawings;
        for (const int s : series) {
            const QList<CloudDataPoint> points = CloudHistoryController::pointsOf(family, *rows, s, result);
            drawings.append(points.isEmpty()
                    ? Drawing {}
                    : Drawing { points.first().seriesLabel, rowUnitOf(family, *rows, s),
                        thinHistoryPoints(points, preparedColumns) });
        }
        // Gives the rows up as soon as the pass is done; if this was the last owner, the large
        // list is freed on the worker, not on the window's thread.
        rows.reset();
        return drawings;
    };
    QCoro::Task<QList<Drawing>> preparing = offthread::run(std::move(prepare));
    const QList<Drawing> drawings = co_await preparing;
    // The pointer is tested first, since reading m_drawing of a destroyed model would be invalid.
    // A tab change in the meantime also renews m_drawing, so these series are not shown under
    // another tab's names.
    if (!self || generation != m_drawing)
        co_return;
    show(series, drawings);
}
