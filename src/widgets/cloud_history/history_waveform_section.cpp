#include "widgets/cloud_history/history_waveform_section.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "widgets/app_theme.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_energy_chart.h"
#include "widgets/cloud_history/history_style.h"
#include "widgets/flow_layout.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace history_waveform_section
{

// The chart's card below the header: the desktop's chart takes a share of
// its height, 8 in from its edges, never less than its least height.
class ChartBox : public QWidget
{
public:
    ChartBox(double share, QWidget* parent)
        : QWidget(parent)
        , m_share(share)
    {
    }
    void setChart(QWidget* chart) { m_chart = chart; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (!m_chart || !(m_share > 0))
            return;
        m_chart->setMaximumHeight(std::max(m_chart->minimumHeight(), int(std::lround(m_share * height()))));
    }

private:
    double m_share;
    QWidget* m_chart = nullptr;
};

}

// The history chart: every reading held, drawn thinned to the chart's width.
ChartOptions HistoryWaveformSection::chartOptions(const HistoryFamily& family)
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
    options.trackballPlainLine = true;
    options.tooltip = ChartOptions::Tooltip::History;
    options.formatValue = [](double v) { return formatDcValue(v); };
    options.legend = false;
    options.legendClickHides = family.chart.legendClickHides;
    options.onCard = family.chart.transparentGround;
    options.legendPx = family.chart.legendPx;
    options.plotBorderWidth = family.chart.plotBorderWidth;
    options.chartMargin = family.chart.chartMargin;
    return options;
}

HistoryWaveformSection::HistoryWaveformSection(CloudHistoryController& controller, QWidget* parent, Form form)
    : QFrame(parent)
    , m_controller(controller)
    , m_model(new HistoryChartModel(controller, this))
    , m_form(form)
{
    setObjectName(QStringLiteral("historyWaveformSection"));
    setStyleSheet(QStringLiteral("#historyWaveformSection { background: %1; border-radius: 12px; }")
                      .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);
    m_chart->setTouchForm(form == Form::Phone);

    connect(m_model, &HistoryChartModel::windowReset, m_chart, &TimeSeriesChart::resetZoom);
    connect(m_model, &HistoryChartModel::frameChanged, this, [this] {
        syncToggle();
        show(m_model->frame());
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
    QLabel* title = HistoryStyle::label(tr_("waveform_chart"), 16, header, true);
    if (family.hasChannelToggle()) {
        addChannelToggle(headerRow, header, title);
        return header;
    }
    headerRow->addWidget(title);
    headerRow->addStretch(1);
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
        // Its gaps exactly: 6 after a dot, 16 between two entries.
        headerRow->setSpacing(0);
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

void HistoryWaveformSection::addChannelToggle(QHBoxLayout* headerRow, QWidget* header, QLabel* title)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const HistoryFamily& family = m_controller.family();
    m_toggle = new QButtonGroup(this);
    m_toggle->setExclusive(true);
    // On a phone more than two tabs (the energy tab among them) scroll
    // sideways in a strip beside the title, as a desktop family's do that
    // asks for it. Otherwise on the desktop the tabs flow with the title, the
    // title at the left and the tabs at the right, wrapping onto further rows
    // (under the title too) where the card is too narrow for one, so that
    // every label stays whole and inside the card and the section keeps its
    // half of the page's width.
    const bool phone = m_form == Form::Phone;
    const bool strip = phone ? family.tabCount() + (family.energyTab ? 1 : 0) > 2 : family.chart.toggleStrip;
    const bool flows = !phone && !strip && family.tabCount() > 1;
    QLayout* segments = headerRow;
    if (flows) {
        auto* box = new QWidget(header);
        box->setObjectName(QStringLiteral("historyChannelSegments"));
        auto* flow = new FlowLayout(box, 4, 4);
        flow->setRowAlignment(Qt::AlignRight);
        flow->setFirstItemLeading(true);
        flow->addWidget(title);
        headerRow->addWidget(box);
        segments = flow;
    } else {
        headerRow->addWidget(title);
        headerRow->addStretch(1);
    }
    if (strip) {
        QHBoxLayout* stripRow = nullptr;
        m_strip = channelStrip(header, ext, stripRow);
        // The strip takes what the title leaves.
        headerRow->addWidget(m_strip, 100);
        segments = stripRow;
    }
    const QString style
        = QStringLiteral("#historyChannel { background: %1; color: %2; border: none; border-radius: 8px;"
                         " font-size: %5px; padding: 0px 8px; }"
                         " #historyChannel:checked { background: %3; color: %4; }")
              .arg(cssColor(ext.inputBackgroundColor), HistoryStyle::alpha(ext.textColor, 0.7),
                  cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor))
              .arg(family.chart.toggleFontPx);
    const auto addSegment = [&](const QString& text, int id) {
        auto* b = new QPushButton(text, segments->parentWidget());
        b->setObjectName(QStringLiteral("historyChannel"));
        b->setCheckable(true);
        b->setFixedHeight(32);
        b->setStyleSheet(style);
        // As wide as its label needs, at least 90.
        b->setFixedWidth(std::max(90, b->sizeHint().width()));
        m_toggle->addButton(b, id);
        segments->addWidget(b);
    };
    const QStringList& icons = family.chart.toggleIcons;
    const QString waves = QString::fromUtf8("≋ ");
    for (int i = 0; i < family.tabCount(); ++i) {
        const QString icon = !family.tabs.isEmpty() ? family.tabs[i].icon
            : i < icons.size()                      ? icons[i]
            : i == 0                                ? QString::fromUtf8("⚡ ")
                                                    : waves;
        const QString key = family.tabs.isEmpty() ? family.values[i].toggleKey : family.tabs[i].labelKey;
        addSegment(icon + tr_(key), i);
    }
    // The energy tab after the quantities, in the same look.
    if (family.energyTab)
        addSegment(icons.value(family.energyTabIndex(), waves) + tr_(family.energyTab->labelKey),
            family.energyTabIndex());
    if (strip) {
        int width = 0;
        for (QAbstractButton* b : m_toggle->buttons())
            width += b->width() + segments->spacing();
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
    const ChartOptions options = chartOptions(m_controller.family());
    auto* chartBox = new history_waveform_section::ChartBox(m_form == Form::Desktop ? 0.95 : 0, body);
    auto* chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(8, 8, 8, 8);
    m_chart = new TimeSeriesChart(options, chartBox);
    m_chart->setObjectName(QStringLiteral("historyChart"));
    // The desktop page scrolls rather than draw a plot too low to read
    // between its time axis and its legend; the phone gives its own heights.
    m_chart->setMinimumHeight(m_form == Form::Desktop ? kDesktopChartLeastHeight : 120);
    chartLayout->addWidget(m_chart, 1);
    // What the chart's share leaves stays under it.
    chartLayout->addStretch(0);
    chartBox->setChart(m_chart);
    m_stack->addWidget(chartBox);
    const HistoryFamily& family = m_controller.family();
    for (int t = 0; t <= family.tabCount(); ++t) {
        if (!family.energyTabAt(t))
            continue;
        // Each energy tab charts its own series of the energy query.
        auto* chart = new HistoryEnergyChart(HistoryChartModel::energyQueryOf(family, t), body);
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
    return m_model->shownTabSeries();
}

bool HistoryWaveformSection::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

bool HistoryWaveformSection::showsEnergy() const
{
    return m_energyChart && m_stack->currentWidget() == m_energyChart;
}

void HistoryWaveformSection::syncToggle()
{
    if (!m_toggle)
        return;
    QAbstractButton* b = m_toggle->button(m_controller.selectedChannel());
    if (!b)
        return;
    if (m_strip) {
        b->setChecked(true);
        m_strip->ensureWidgetVisible(b, 0, 0);
    } else if (m_energyChart && m_controller.family().energyTabAt(m_controller.selectedChannel())
        && !b->isChecked()) {
        b->setChecked(true);
    }
}

void HistoryWaveformSection::refresh(bool force)
{
    syncToggle();
    m_model->refresh(force);
}

void HistoryWaveformSection::show(const HistoryChartModel::Frame& frame)
{
    using Shows = HistoryChartModel::Frame::Shows;
    if (frame.energyTab >= 0) {
        // The columns show while the box is ticked and the last energy query
        // found some; otherwise the tab says there is nothing.
        for (const auto& [tab, chart] : m_energyCharts)
            if (tab == frame.energyTab)
                m_energyChart = chart;
        if (frame.shows != Shows::Energy || !m_energyChart) {
            m_stack->setCurrentWidget(m_noData);
            return;
        }
        m_energyChart->setResult(frame.energy);
        m_stack->setCurrentWidget(m_energyChart);
        return;
    }
    if (frame.shows != Shows::Chart) {
        m_stack->setCurrentWidget(m_noData);
        m_chart->setSeries({});
        return;
    }
    QList<ChartSeries> shown;
    for (const HistoryChartModel::Series& s : frame.lines)
        shown.append({ s.name, QColor::fromRgba(s.argb), s.points });
    const HistoryChartModel::Axis& axis = frame.axis;
    ChartOptions options = m_chart->options();
    options.valueTitle = axis.title;
    options.valueLabelFormat = axis.labelFormat;
    if (axis.tooltipBorder)
        options.tooltipBorder = QColor::fromRgba(*axis.tooltipBorder);
    if (m_controller.family().chart.valueUnitOnAxis)
        options.valueUnit = axis.unit;
    options.legend = axis.legend;
    options.tooltip = axis.grouped ? ChartOptions::Tooltip::HistoryGrouped : ChartOptions::Tooltip::History;
    options.formatValue = axis.formatValue;
    options.valueLabel = axis.valueLabel;
    if (axis.series != m_optionsSeries || options.valueTitle != m_chart->options().valueTitle
        || axis.result != m_optionsResult) {
        m_optionsSeries = axis.series;
        m_optionsResult = axis.result;
        m_chart->setOptions(options);
    }
    if (frame.start.isValid())
        m_chart->setSeries(shown, frame.start, frame.end);
    else
        m_chart->setSeries(shown);
    m_stack->setCurrentIndex(1);
}
