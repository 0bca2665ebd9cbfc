#pragma once

#include "controllers/panel/chart_data_point.h"
#include "models/measurement_model.h"
#include "platform/broadcast.h"
#include "widgets/frame_coalescer.h"

#include <QWidget>

#include <deque>
#include <memory>

class QLabel;
class QStackedWidget;
class TimeSeriesChart;

// A temperature and humidity curve over time fed by a measurement stream:
// each TemperatureHumidityMeasurement adds its temperature (℃) and humidity
// (%RH), the raw thousandths divided by 1000; records of other classes add
// nothing. Each series keeps its newest 500 points; a burst of records
// redraws once per frame. Zoom in, zoom out and reset buttons above the
// chart; a legend only while both series have points; "暂无数据" while
// neither has. The subscription ends with the widget.
class RealtimeChart : public QWidget, private FrameCoalescer::Client
{
    Q_OBJECT
public:
    static constexpr int kMaxPoints = 500;

    explicit RealtimeChart(std::shared_ptr<Broadcast<MeasurementPtr>> dataStream, QWidget* parent = nullptr);
    ~RealtimeChart() override;

    TimeSeriesChart* chart() const { return m_chart; }
    int temperatureCount() const { return int(m_temperature.size()); }
    int humidityCount() const { return int(m_humidity.size()); }
    bool showsNoData() const;

    void zoomIn();
    void zoomOut();
    void resetZoom();

private:
    void accept(const MeasurementPtr& record);
    void onFrame() override;

    Subscription m_subscription;
    std::deque<ChartDataPoint> m_temperature;
    std::deque<ChartDataPoint> m_humidity;
    QStackedWidget* m_stack;
    QLabel* m_noData;
    TimeSeriesChart* m_chart;
    bool m_legendShown = false;
};
