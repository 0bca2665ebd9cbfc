// Redraw cost of the temperature collectors' desktop charts over a full
// buffer of 2,000 readings: the chart cache rebuild of each family (thinning
// to 500 samples, one-decimal rounding, out-of-range values dropped) and one
// redraw of the two stacked E6 charts (cache, both series, both paints).
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "models/temperature_measurements.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Every 40th reading has a sensor off its range (a disconnected probe, or
// humidity 150 %), so the drops are part of the work.
std::vector<MarkedMeasurement> buffer(bool e6, int n)
{
    std::vector<MarkedMeasurement> out;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n);
    for (int i = 0; i < n; ++i) {
        const qint64 a = qint64(24500 + 800 * std::sin(i / 50.0));
        const qint64 b = i % 40 == 0 ? (e6 ? 150000 : 3000000) : qint64(45000 + 1200 * std::cos(i / 70.0));
        MeasurementPtr m;
        if (e6)
            m = std::make_shared<TemperatureHumidityMeasurement>(
                QStringLiteral("E6A0000001"), t0.addSecs(i), TemperatureHumidityFields { a, b });
        else
            m = std::make_shared<TwoChannelTemperatureMeasurement>(
                QStringLiteral("E5A0000001"), t0.addSecs(i), TwoChannelTemperatureFields { a, b });
        out.push_back({ m, i % 97 == 0, std::nullopt });
    }
    return out;
}

void BM_TemperatureCacheRebuild(benchmark::State& state)
{
    const bool e6 = state.range(0) == 6;
    const PanelFamily& family
        = e6 ? TemperatureCollect::tempHumidityFamily() : TemperatureCollect::twoChannelFamily();
    const auto readings = buffer(e6, 2000);
    PanelSeriesCache cache;
    for (auto _ : state) {
        cache.rebuild(family, readings);
        benchmark::DoNotOptimize(cache.series.data());
    }
    state.SetLabel(e6 ? "E6" : "E5");
}
BENCHMARK(BM_TemperatureCacheRebuild)->Arg(6)->Arg(5)->Unit(benchmark::kMicrosecond);

// One throttled redraw of the E6 panel's chart area: the cache, then each
// stacked chart its quantity's series and one paint.
void BM_E6StackedChartsRedraw(benchmark::State& state)
{
    const PanelFamily& family = TemperatureCollect::tempHumidityFamily();
    const auto readings = buffer(true, 2000);
    PanelSeriesCache cache;
    const MeasuringPanelBase core(family, std::nullopt);
    TimeSeriesChart temperature(family.chartOptions(0, core));
    TimeSeriesChart humidity(family.chartOptions(1, core));
    TimeSeriesChart* charts[] { &temperature, &humidity };
    for (TimeSeriesChart* chart : charts) {
        chart->resize(560, 300);
        chart->show();
    }
    QImage image(QSize(560, 300), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(family, readings);
        const QList<ChartDataPoint>& first = cache.series[0];
        for (int q = 0; q < 2; ++q) {
            const QList<ChartDataPoint> points = cache.group(q).first();
            charts[q]->setSeries({ ChartSeries { points.first().seriesName,
                                     QColor::fromRgba(family.quantities[q].argb), points } },
                first.first().time, first.last().time);
            QPainter painter(&image);
            charts[q]->render(&painter);
        }
    }
}
BENCHMARK(BM_E6StackedChartsRedraw)->Unit(benchmark::kMillisecond);

}
