#pragma once

#include "controllers/panel/template/chart_data_point.h"
#include "models/measurement_model.h"
#include "platform/broadcast.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/frame_coalescer.h"

#include <QList>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

// A temperature and humidity curve over time fed by a measurement stream:
// each TemperatureHumidityMeasurement adds its temperature (℃) and humidity
// (%RH), the raw thousandths divided by 1000; records of other classes add
// nothing. Each series keeps its newest 500 points; a burst of records
// redraws once per frame. Zoom in, zoom out and reset buttons above the
// chart, which zoom and pan both axes; a legend only while both series have
// points; "暂无数据" while neither has. A click on a point makes it its
// series' selected point, shown with its value and time in a strip below the
// chart; reset clears them. The subscription ends with the widget.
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
    // Hidden while no point is selected.
    QLabel* selectionStrip() const { return m_selection; }

    void zoomIn();
    void zoomOut();
    void resetZoom();

private:
    void accept(const MeasurementPtr& record);
    void onFrame() override;
    void selectPoint(int series, int index);
    void showSelection();

    Subscription m_subscription;
    std::deque<ChartDataPoint> m_temperature;
    std::deque<ChartDataPoint> m_humidity;
    QStackedWidget* m_stack;
    QLabel* m_noData;
    TimeSeriesChart* m_chart;
    QLabel* m_selection;
    bool m_legendShown = false;
    // What the chart draws, in its order, and which of the two series
    // (0 temperature, 1 humidity) each one is.
    QList<ChartSeries> m_drawn;
    QList<int> m_drawnKinds;
    std::optional<ChartDataPoint> m_selected[2];
};
