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

ChartOptions realtimeChartOptions(bool legend)
{
    ChartOptions o;
    o.curve = ChartOptions::Curve::Straight;
    o.timeRange = ChartOptions::TimeRange::DataDriven;
    o.timeGuard = false;
    o.valueTitle = QStringLiteral("温度(℃) / 湿度(%)");
    o.valueDecimals = 3;
    o.maxZoom = 100;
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
    m_chart = new TimeSeriesChart(realtimeChartOptions(false), chartPage);
    chartColumn->addWidget(m_chart, 1);
    auto* timeTitle = new QLabel(QStringLiteral("时间"), chartPage);
    timeTitle->setAlignment(Qt::AlignCenter);
    chartColumn->addWidget(timeTitle);
    m_stack->addWidget(chartPage);
    column->addWidget(m_stack);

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
    m_subscription.cancel();
    FrameCoalescer::shared().forget(this);
}

bool RealtimeChart::showsNoData() const
{
    return m_stack->currentWidget() == m_noData;
}

void RealtimeChart::accept(const MeasurementPtr& record)
{
    const auto* th = dynamic_cast<const TemperatureHumidityMeasurement*>(record.get());
    if (!th)
        return;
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
    if (!m_temperature.empty())
        series.append({ tr_("temperature"), QColor(Qt::red),
            QList<ChartDataPoint>(m_temperature.begin(), m_temperature.end()) });
    if (!m_humidity.empty())
        series.append({ tr_("humidity"), QColor(Qt::blue),
            QList<ChartDataPoint>(m_humidity.begin(), m_humidity.end()) });
    const bool legend = series.size() > 1;
    if (legend != m_legendShown) {
        m_legendShown = legend;
        m_chart->setOptions(realtimeChartOptions(legend));
    }
    m_chart->setSeries(series);
    m_stack->setCurrentIndex(series.isEmpty() ? 0 : 1);
}

void RealtimeChart::zoomIn()
{
    m_chart->zoomBy(1 / 1.2);
}

void RealtimeChart::zoomOut()
{
    m_chart->zoomBy(1.2);
}

void RealtimeChart::resetZoom()
{
    m_chart->resetZoom();
}
