/*
 * Turns a stream of measurements into two live curves. A record passes through accept into two
 * bounded queues and marks the widget dirty; onFrame later copies the queues into the chart, so
 * arrival and drawing are decoupled. What was last handed to the chart is kept in m_drawn, and
 * selectPoint resolves clicks against that copy, not against queues that may have moved on.
 * Selected points are copies too, shown by showSelection until another click replaces them or
 * resetZoom clears them.
 */
#include "widgets/chart/realtime_chart.h"

#include "models/temperature_measurements.h"
#include "translations/app_translations.h"
#include "widgets/chart/time_series_chart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Builds the complete set of options each time, because setOptions replaces them all; only the
// legend differs between calls.
ChartOptions realtimeChartOptions(bool legend)
{
    ChartOptions o;
    o.curve = ChartOptions::Curve::Straight;
    o.timeRange = ChartOptions::TimeRange::DataDriven;
    o.timeGuard = false;
    o.valueTitle = QStringLiteral("温度(℃) / 湿度(%)");
    o.valueDecimals = 3;
    // The value axis with three decimals, and a tooltip of the point's value alone.
    o.valueLabelFormat = QStringLiteral("%.3f");
    o.trackballMaxLines = 1;
    // Gives the first value alone, so 23.4564 reads "23.456". The empty check comes first because
    // first() needs a non-empty list.
    o.trackballText = [](const QDateTime&, const QList<std::pair<int, double>>& values, bool) {
        return values.isEmpty() ? QString() : QString::number(values.first().second, 'f', 3);
    };
    o.legendAtTop = true;
    o.maxZoom = 100;
    o.zoomValueAxis = true;
    o.trackballMinPoints = 1;
    o.legend = legend;
    return o;
}

QToolButton* realtimeZoomButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

}

RealtimeChart::RealtimeChart(std::shared_ptr<Broadcast<MeasurementPtr>> dataStream, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("realtimeChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_noData = new QLabel(QStringLiteral("暂无数据"), m_stack);
    m_noData->setObjectName(QStringLiteral("noData"));
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setStyleSheet(QStringLiteral("color: grey; font-size: 16px;"));
    // Added first, so this page has index 0 and the chart page index 1; onFrame switches by these
    // numbers.
    m_stack->addWidget(m_noData);

    auto* chartPage = new QWidget(m_stack);
    auto* chartColumn = new QVBoxLayout(chartPage);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    auto* zoomRow = new QHBoxLayout();
    zoomRow->addStretch(1);
    auto* in = realtimeZoomButton(QStringLiteral("＋"), QStringLiteral("放大"), chartPage);
    in->setObjectName(QStringLiteral("zoomIn"));
    auto* out = realtimeZoomButton(QStringLiteral("－"), QStringLiteral("缩小"), chartPage);
    out->setObjectName(QStringLiteral("zoomOut"));
    auto* reset = realtimeZoomButton(QStringLiteral("⟳"), QStringLiteral("重置"), chartPage);
    reset->setObjectName(QStringLiteral("zoomReset"));
    connect(in, &QToolButton::clicked, this, &RealtimeChart::zoomIn);
    connect(out, &QToolButton::clicked, this, &RealtimeChart::zoomOut);
    connect(reset, &QToolButton::clicked, this, &RealtimeChart::resetZoom);
    zoomRow->addWidget(in);
    zoomRow->addWidget(out);
    zoomRow->addWidget(reset);
    chartColumn->addLayout(zoomRow);
    // Starts without a legend, matching the initial m_legendShown, which onFrame compares against.
    m_chart = new TimeSeriesChart(realtimeChartOptions(false), chartPage);
    chartColumn->addWidget(m_chart, 1);
    auto* timeTitle = new QLabel(QStringLiteral("时间"), chartPage);
    timeTitle->setAlignment(Qt::AlignCenter);
    chartColumn->addWidget(timeTitle);
    m_selection = new QLabel(chartPage);
    m_selection->setObjectName(QStringLiteral("selectedPoints"));
    m_selection->setAlignment(Qt::AlignCenter);
    m_selection->setWordWrap(true);
    m_selection->hide();
    chartColumn->addWidget(m_selection);
    connect(m_chart, &TimeSeriesChart::pointClicked, this, &RealtimeChart::selectPoint);
    m_stack->addWidget(chartPage);
    column->addWidget(m_stack);

    // A null stream is accepted: the widget then has no subscription and stays on the no-data
    // page.
    if (dataStream) {
        QPointer<RealtimeChart> self(this);
        m_subscription = dataStream->listen([self](const MeasurementPtr& record) {
            if (self)
                self->accept(record);
        });
    }
}

RealtimeChart::~RealtimeChart()
{
    // Cancelled before forget, so that a record can't mark this widget dirty again after the
    // coalescer has dropped it.
    m_subscription.cancel();
    FrameCoalescer::shared().forget(this);
}

bool RealtimeChart::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

void RealtimeChart::accept(const MeasurementPtr& record)
{
    // A null record also ends here, since dynamic_cast of a null pointer gives null.
    const auto* th = dynamic_cast<const TemperatureHumidityMeasurement*>(record.get());
    if (!th)
        return;
    // Appends, then trims from the front: a raw 23456 is stored as 23.456, and the 501st point
    // pushes out the oldest. The name is looked up on arrival and stays with the point.
    auto add = [&](std::deque<ChartDataPoint>& series, qint64 raw, const char* key) {
        series.push_back({ th->timestamp, double(raw) / 1000.0, tr_(key) });
        while (series.size() > std::size_t(kMaxPoints))
            series.pop_front();
    };
    add(m_temperature, th->tempValue, "temperature");
    add(m_humidity, th->humidityValue, "humidity");
    FrameCoalescer::shared().markDirty(this);
}

void RealtimeChart::onFrame()
{
    QList<ChartSeries> series;
    m_drawnKinds.clear();
    if (!m_temperature.empty()) {
        series.append({ tr_("temperature"), QColor(Qt::red),
            QList<ChartDataPoint>(m_temperature.begin(), m_temperature.end()) });
        m_drawnKinds << 0;
    }
    if (!m_humidity.empty()) {
        series.append({ tr_("humidity"), QColor(Qt::blue),
            QList<ChartDataPoint>(m_humidity.begin(), m_humidity.end()) });
        m_drawnKinds << 1;
    }
    const bool legend = series.size() > 1;
    // setOptions makes the chart rebuild, so it is called only when the legend changes. As accept
    // fills both queues together, the first record takes the count from 0 to 2 and turns the
    // legend on.
    if (legend != m_legendShown) {
        m_legendShown = legend;
        m_chart->setOptions(realtimeChartOptions(legend));
    }
    m_chart->setSeries(series);
    m_drawn = series;
    m_stack->setCurrentIndex(series.isEmpty() ? 0 : 1);
}

void RealtimeChart::selectPoint(int series, int index)
{
    // Both indices come from the chart and are checked against the list last drawn; a click
    // outside it changes nothing.
    if (series < 0 || series >= m_drawn.size() || index < 0 || index >= m_drawn[series].points.size())
        return;
    // Stored by kind, not by chart position, and as a copy, so the selection outlives the point's
    // removal from its queue.
    m_selected[m_drawnKinds[series]] = m_drawn[series].points[index];
    showSelection();
}

void RealtimeChart::showSelection()
{
    // Indexed by kind, in the same order as m_selected: 0 temperature, 1 humidity.
    static const QString units[] = { QStringLiteral("℃"), QStringLiteral("%") };
    QStringList texts;
    for (int kind = 0; kind < 2; ++kind)
        if (const auto& point = m_selected[kind])
            texts << QStringLiteral("%1: %2 %3 (%4)")
                         .arg(point->seriesName, QString::number(point->value, 'f', 3), units[kind],
                             point->time.toString(QStringLiteral("HH:mm:ss")));
    m_selection->setText(texts.join(QStringLiteral("    ")));
    m_selection->setVisible(!texts.isEmpty());
}

void RealtimeChart::zoomIn()
{
    // The reciprocal of zoomOut's factor, so one step in and one step out multiply to 1.
    m_chart->zoomBy(1 / 1.2);
}

void RealtimeChart::zoomOut()
{
    m_chart->zoomBy(1.2);
}

void RealtimeChart::resetZoom()
{
    m_chart->resetZoom();
    m_selected[0].reset();
    m_selected[1].reset();
    showSelection();
}
