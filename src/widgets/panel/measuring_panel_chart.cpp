// MeasuringPanelView: the chart card (one chart, or a column of stacked
// charts), their heights and their redraw.
#include "widgets/panel/measuring_panel_view.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/icons.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_action_row.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/panel_marking.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

// fromRgba() keeps the alpha held in the model's colour, which the plain QColor constructor for an
// RGB value would drop.
QList<ChartSeries> chartSeries(const QList<PanelChartModel::Series>& series)
{
    QList<ChartSeries> drawn;
    drawn.reserve(series.size());
    for (const PanelChartModel::Series& s : series)
        drawn.append({ s.name, QColor::fromRgba(s.argb), s.points });
    return drawn;
}

}

// Builds one of three forms: a bare chart, a header with a legend over a chart column, or a header
// with a toggle over one chart. Each fills m_charts and lets m_chart point to its first entry,
// which refreshChart() relies on. The family and the chart model have to be set before the call.
QWidget* MeasuringPanelView::buildChartPanel(QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* chartPanel = makePanelCard(parent);
    auto* chartColumn = new QVBoxLayout(chartPanel);
    if (!m_family.chartListHeaders && m_family.chartLayout.kind == PanelChartLayout::Kind::Toggle) {
        // The bare chart: the family's one quantity, no title or toggle,
        // filling its card but for 8 on every side.
        chartColumn->setContentsMargins(8, 8, 8, 8);
        m_chart = new TimeSeriesChart(chartPanel);
        m_chart->setMinimumHeight(m_family.chartMinimumHeight);
        m_charts = { m_chart };
        chartColumn->addWidget(m_chart, 1);
        return chartPanel;
    }
    auto* header = new QWidget(chartPanel);
    header->setObjectName(QStringLiteral("chartHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    headerRow->addStretch(1);
    auto* title = new QLabel(m_family.chartTitle ? m_family.chartTitle() : tr_("waveform_chart"), header);
    title->setObjectName(QStringLiteral("chartTitle"));
    title->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cssColor(ext.textColor)));
    headerRow->addWidget(title);
    if (m_family.chartRefreshButton) {
        auto* refresh = new QPushButton(QStringLiteral("⟳"), header);
        refresh->setObjectName(QStringLiteral("chartRefresh"));
        refresh->setToolTip(tr_("refresh"));
        refresh->setFlat(true);
        connect(refresh, &QPushButton::clicked, m_chartModel, &PanelChartModel::startAfresh);
        headerRow->addWidget(refresh);
    }
    // 16 between the title and the quantity toggle, the row's own spacing
    // included.
    const bool toggles = m_family.chartLayout.kind == PanelChartLayout::Kind::Toggle;
    // With a row spacing of 6 this adds 10, making 16 in total; a spacing above 16 adds nothing
    // instead of a negative amount.
    headerRow->addSpacing(toggles ? std::max(0, 16 - headerRow->spacing()) : 16);
    chartColumn->addWidget(header);
    if (m_family.chartHeaderDivider) {
        auto* line = new QFrame(chartPanel);
        line->setObjectName(QStringLiteral("chartHeaderDivider"));
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("QFrame#chartHeaderDivider { background: %1; border: none; }")
                                .arg(cssColor(withAlpha(ext.textColor, 0.1))));
        chartColumn->addWidget(line);
    }
    if (m_family.chartLayout.kind != PanelChartLayout::Kind::Toggle) {
        // A static legend: every quantity is always charted, so the header
        // has nothing to choose. A combined chart's entries are chips tinted
        // with their colour.
        const bool chips = m_family.chartLayout.kind == PanelChartLayout::Kind::Combined;
        for (const PanelQuantity& q : m_family.quantities) {
            // A quantity can bring several series, and each gets its own entry, named after the
            // series key.
            for (const PanelSeries& s : q.series()) {
                const QColor c = QColor::fromRgba(s.argb);
                auto* entry = new QWidget(header);
                entry->setObjectName(QStringLiteral("legend_") + s.key);
                auto* entryRow = new QHBoxLayout(entry);
                entryRow->setContentsMargins(chips ? 8 : 0, 2, chips ? 8 : 0, 2);
                entryRow->setSpacing(6);
                auto* bar = new QFrame(entry);
                bar->setFixedSize(16, 3);
                bar->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(c)));
                entryRow->addWidget(bar);
                auto* text = new QLabel(tr_(s.key), entry);
                text->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; background: transparent;")
                                        .arg(cssColor(ext.textColor)));
                entryRow->addWidget(text);
                // The name selector keeps the tint and rounding on the entry itself. The series
                // key becomes part of that selector, so it may hold only characters valid in a
                // style sheet name.
                if (chips)
                    entry->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 6px; }")
                                             .arg(entry->objectName(), cssColorAlpha(c, 0.1)));
                headerRow->addWidget(entry);
            }
        }
        headerRow->addStretch(1);
        chartColumn->addWidget(buildChartColumn(chartPanel), 1);
        return chartPanel;
    }
    headerRow->addStretch(1);
    // The row and the group are kept in members and hold no buttons yet. A button's id is used as
    // an index into m_toggleChannels, so the ids have to follow that list's order.
    m_toggleRow = headerRow;
    m_toggle = new QButtonGroup(this);
    m_toggle->setExclusive(true);
    connect(m_toggle, &QButtonGroup::idClicked, this, [this](int i) {
        // Ids that QButtonGroup assigns by itself are negative; those and ids past the list's end
        // are ignored.
        if (i >= 0 && i < m_toggleChannels.size())
            selectChannel(m_toggleChannels[i]);
    });
    m_chart = new TimeSeriesChart(chartPanel);
    m_chart->setMinimumHeight(m_family.chartMinimumHeight);
    m_charts = { m_chart };
    if (m_family.chartShare < 1.0) {
        // The chart takes its share of the area under the header, the rest
        // stays blank below it.
        auto* area = new QWidget(chartPanel);
        area->setObjectName(QStringLiteral("chartArea"));
        auto* areaColumn = new QVBoxLayout(area);
        areaColumn->setContentsMargins(0, 0, 0, 0);
        areaColumn->setSpacing(0);
        m_chart->setParent(area);
        // The share becomes a pair of stretch factors: 0.75 gives 75 for the chart and 25 for the
        // blank below. The chart's minimum height still holds, so in a low area it can take more
        // than its share.
        const int share = int(std::lround(m_family.chartShare * 100));
        areaColumn->addWidget(m_chart, share);
        areaColumn->addStretch(100 - share);
        chartColumn->addWidget(area, 1);
        return chartPanel;
    }
    chartColumn->addWidget(m_chart, 1);
    return chartPanel;
}

// The charts of a stacked or combined layout in a vertical scroll area; their
// options are set once, so that zoom and pan live as long as the page.
QWidget* MeasuringPanelView::buildChartColumn(QWidget* parent)
{
    m_chartScroll = new QScrollArea(parent);
    m_chartScroll->setObjectName(QStringLiteral("chartScroll"));
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setFrameShape(QFrame::NoFrame);
    m_chartScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chartScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* column = new QWidget(m_chartScroll);
    column->setObjectName(QStringLiteral("chartColumn"));
    column->setAutoFillBackground(false);
    auto* charts = new QVBoxLayout(column);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(0); // the charts fill 0.99 of the area: no scroll bar at rest
    // A stacked layout has one chart for each quantity; a combined one has a single chart, whose
    // options are asked for with index 0.
    const int count
        = m_family.chartLayout.kind == PanelChartLayout::Kind::Stacked ? int(m_family.quantities.size()) : 1;
    for (int q = 0; q < count; ++q) {
        auto* chart = m_family.chartOptions ? new TimeSeriesChart(m_family.chartOptions(q, *m_core), column)
                                            : new TimeSeriesChart(column);
        chart->setObjectName(QStringLiteral("chart_%1").arg(q));
        charts->addWidget(chart);
        // Appended here, while the other two forms assign the list, so m_charts has to be empty
        // when the column is built.
        m_charts.append(chart);
    }
    charts->addStretch(1);
    // A stacked layout without quantities has no charts, and value(0) then gives null where an
    // index would be out of range.
    m_chart = m_charts.value(0);
    m_chartScroll->setWidget(column);
    // The chart heights follow the height of the viewport, not that of the view, so it's the
    // viewport whose events are watched.
    m_chartScroll->viewport()->installEventFilter(this);
    // The scroll area isn't shown yet, so this call sets the fallback heights; the real ones need
    // another call once it is visible.
    fitChartHeights();
    return m_chartScroll;
}

// For an area 600 high and a factor of 0.3 the height is 1.1 * 600 * 0.3 = 198, so three such
// charts take 594, just under the area. Without a usable height (NaN, infinite, zero or negative)
// the base is 420, which gives 126 for the same factor.
int MeasuringPanelView::chartHeightFor(double areaHeight, double heightFactor)
{
    const double base = std::isfinite(areaHeight) && areaHeight > 0 ? 1.1 * areaHeight : 420.0;
    return int(std::lround(base * heightFactor));
}

void MeasuringPanelView::fitChartHeights()
{
    if (!m_chartScroll)
        return;
    const int height = m_chartScroll->viewport()->height();
    // Before the scroll area is visible its viewport height isn't yet the laid-out one, so NaN is
    // passed to choose the fallback.
    const int each = chartHeightFor(
        m_chartScroll->isVisible() ? double(height) : qQNaN(), m_family.chartLayout.heightFactor);
    for (TimeSeriesChart* chart : m_charts)
        chart->setFixedHeight(each);
}

// Takes one frame from the model and works only from that, so the empty look, the series and the
// time window belong together. The order of the early returns matters: missing readings clear the
// charts first, and only then can a frame that doesn't draw leave the former picture in place.
void MeasuringPanelView::refreshChart()
{
    const PanelChartModel::Frame frame = m_chartModel->frame();
    // Without readings one "no_data" stands for the whole chart area.
    for (qsizetype i = 1; i < m_charts.size(); ++i)
        m_charts[i]->setVisible(frame.hasReadings);
    // That one in 16 and 32 in from every side unless the family gives its
    // own room; a chart of readings without points of its own in 14.
    const int emptyRoom = m_family.chartNoReadingsPadding > 0 ? m_family.chartNoReadingsPadding : 32;
    for (TimeSeriesChart* chart : m_charts)
        chart->setEmptyLook(frame.hasReadings ? 14 : 16, frame.hasReadings ? 0 : emptyRoom);
    // The series are cleared whatever the frame says about drawing, so no old curve stays behind
    // once the readings are gone.
    if (!frame.hasReadings) {
        for (TimeSeriesChart* chart : m_charts)
            chart->setSeries({});
        return;
    }
    // The charts keep the series they were last given.
    if (!frame.draws)
        return;
    if (m_family.chartLayout.kind != PanelChartLayout::Kind::Toggle) {
        drawChartColumn(frame);
        return;
    }
    const int channel = frame.channel;
    if (m_family.chartOptions) {
        // The options are asked for on each drawn frame but handed over only when the channel, a
        // unit or the number of decimals differs, since setting them anew can cost the user's zoom
        // and pan. A change in another option alone doesn't reach the chart until one of these
        // changes too.
        ChartOptions options = m_family.chartOptions(channel, *m_core);
        if (channel != m_optionsChannel || options.unit != m_chart->options().unit
            || options.valueUnit != m_chart->options().valueUnit
            || options.valueDecimals != m_chart->options().valueDecimals) {
            m_optionsChannel = channel;
            m_chart->setOptions(std::move(options));
        }
    }
    QList<ChartSeries> drawn = chartSeries(frame.charts.value(0));
    // Scales the list built just above, right before drawing: a factor of 1000 turns 0.25 into
    // 250. Only the toggle's chart is scaled; drawChartColumn() passes its points on as they are.
    if (const double scale = m_family.chartValueScale ? m_family.chartValueScale(*m_core) : 1.0; scale != 1.0)
        for (ChartSeries& s : drawn)
            for (ChartDataPoint& p : s.points)
                p.value *= scale;
    m_chart->setSeries(drawn, frame.start, frame.end);
}

// Every chart of a stacked layout draws its quantity, the combined chart all
// of them; all take the window of the first series.
void MeasuringPanelView::drawChartColumn(const PanelChartModel::Frame& frame)
{
    // Stops at the shorter of the two lists, so a chart without an entry in the frame keeps what
    // it showed. The common start and end keep the time axes of stacked charts in step.
    for (qsizetype i = 0; i < frame.charts.size() && i < m_charts.size(); ++i)
        m_charts[i]->setSeries(chartSeries(frame.charts[i]), frame.start, frame.end);
}
