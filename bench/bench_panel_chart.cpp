// Redraw cost of a desktop live panel's chart over a full buffer: the chart
// cache rebuild (thinning 2,000 readings to 500 points per quantity), the
// series update and one paint of the chart widget, for one series and for
// twelve; the two-channel DC panel's and the transmitter's redraws; the
// A9's desktop and phone redraws; and the list model's batch.
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "controllers/panel/template/panel_thinning.h"
#include "models/ac_measurements.h"
#include "models/dc_measurements.h"
#include "models/multimeter_measurement.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/desktop/panels/transmitter/d9_transmitter_family.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace
{

std::vector<MarkedMeasurement> fullBuffer(int n)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n / 10);
    for (int i = 0; i < n; ++i) {
        const qint64 uv = qint64(12e6 + 1e6 * std::sin(i / 50.0));
        buffer.push_back(
            { std::make_shared<DCVoltageCurrentMeasurement>(QStringLiteral("D4A0000001"),
                  t0.addMSecs(100LL * i), DCVoltageCurrentFields { uv, 50000000 + i, 1500000000 - i }),
                i % 97 == 0, std::nullopt });
    }
    return buffer;
}

void BM_ChartCacheRebuild(benchmark::State& state)
{
    const auto buffer = fullBuffer(int(state.range(0)));
    PanelSeriesCache cache;
    for (auto _ : state) {
        cache.rebuild(DCCollect::family(), buffer);
        benchmark::DoNotOptimize(cache.series.data());
    }
}
BENCHMARK(BM_ChartCacheRebuild)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The H4 multimeter's cache over a full buffer of one gear: thinned to 500
// padded points, each rounded to 0.1 and named by its gear.
void BM_MultimeterChartCache(benchmark::State& state)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-200);
    for (int i = 0; i < int(state.range(0)); ++i)
        buffer.push_back(
            { std::make_shared<MultimeterNoLcdMeasurement>(QStringLiteral("H4A0000001"),
                  t0.addMSecs(100LL * i),
                  MultimeterNoLcdFields { 10, 1, 0, qint64(3.3e6 + 5e5 * std::sin(i / 50.0)), 0 }),
                i % 97 == 0, std::nullopt });
    PanelSeriesCache cache;
    for (auto _ : state) {
        cache.rebuild(Multimeter::family(Multimeter::Model::NoLcd), buffer);
        benchmark::DoNotOptimize(cache.series.data());
    }
}
BENCHMARK(BM_MultimeterChartCache)->Arg(1500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One H5 chart update over a full buffer: every one of the 2,000 readings a
// point (no thinning), handed to the chart and painted.
void BM_ColourScreenChartUpdate(benchmark::State& state)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-200);
    for (int i = 0; i < 2000; ++i)
        buffer.push_back(
            { std::make_shared<MultimeterNoLcdMeasurement>(QStringLiteral("H5A0000001"),
                  t0.addMSecs(100LL * i),
                  MultimeterNoLcdFields { 10, 1, 0, qint64(3.3e6 + 5e5 * std::sin(i / 50.0)), 0 }),
                i % 97 == 0, std::nullopt });
    const PanelFamily& family = Multimeter::family(Multimeter::Model::ColourScreen);
    const MeasuringPanelBase core(family, std::nullopt);
    PanelSeriesCache cache;
    TimeSeriesChart chart(family.chartOptions(0, core));
    chart.resize(560, 300);
    chart.show();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(family, buffer);
        const auto& points = cache.series[0];
        chart.setSeries({ ChartSeries { points.first().seriesName, QColor(0xFF2196F3), points } },
            points.first().time, points.last().time);
        QPainter painter(&image);
        chart.render(&painter);
    }
    state.counters["points"] = double(cache.series[0].size());
}
BENCHMARK(BM_ColourScreenChartUpdate)->Unit(benchmark::kMillisecond);

// One throttled redraw as the page does it: cache, series, paint.
void BM_ChartRedrawFullBuffer(benchmark::State& state)
{
    const auto buffer = fullBuffer(2000);
    PanelSeriesCache cache;
    TimeSeriesChart chart;
    chart.resize(700, 420);
    chart.show();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(DCCollect::family(), buffer);
        const auto& points = cache.series[0];
        chart.setSeries({ ChartSeries { points.first().seriesName, QColor(0xFF2196F3), points } },
            points.first().time, points.last().time);
        QPainter painter(&image);
        chart.render(&painter);
    }
}
BENCHMARK(BM_ChartRedrawFullBuffer)->Unit(benchmark::kMillisecond);

// One redraw of a chart of 12 series (four quantities of three phases, say)
// thinned from 2,000 readings at shared positions: thinning, series, paint.
void BM_ChartRedraw12Series(benchmark::State& state)
{
    constexpr int kReadings = 2000;
    constexpr int kSeries = 12;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-kReadings / 10);
    std::vector<std::array<double, kSeries>> readings(kReadings);
    std::vector<QDateTime> times(kReadings);
    for (int i = 0; i < kReadings; ++i)
        times[i] = t0.addMSecs(100LL * i);
    for (int i = 0; i < kReadings; ++i)
        for (int s = 0; s < kSeries; ++s)
            readings[i][s] = 100 * s + 10 * std::sin(i / 50.0 + s);
    TimeSeriesChart chart;
    chart.resize(700, 420);
    chart.show();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const QList<int> at = thinIndices(kReadings, PanelThinning {});
        QList<ChartSeries> series(kSeries);
        for (int s = 0; s < kSeries; ++s) {
            series[s].name = QStringLiteral("S%1").arg(s);
            series[s].color = QColor::fromHsv(30 * s, 200, 220);
            series[s].points.reserve(at.size());
            for (int i : at)
                series[s].points.append({ times[i], readings[i][s], series[s].name, i % 97 == 0, false });
        }
        chart.setSeries(series, series[0].points.first().time, series[0].points.last().time);
        QPainter painter(&image);
        chart.render(&painter);
    }
}
BENCHMARK(BM_ChartRedraw12Series)->Unit(benchmark::kMillisecond);

std::vector<MarkedMeasurement> d7Buffer(int n)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n / 10);
    for (int i = 0; i < n; ++i) {
        const qint64 mv = qint64(12000 + 300 * std::sin(i / 50.0));
        buffer.push_back({ std::make_shared<MultiChannelDCMeasurement>(QStringLiteral("D7A0000001"),
                               t0.addMSecs(100LL * i),
                               MultiChannelDCFields { mv, 1500 + i % 400, mv * 15 / 100, 1200 + i, 30, 2 * mv,
                                   -800 - i % 400, -mv * 16 / 100, 800 + i, 10 }),
            i % 97 == 0, std::nullopt });
    }
    return buffer;
}

// One throttled redraw of the D7 panel: six series thinned from 2,000
// readings (500 points each, not padded), the voltage chart's two series
// drawn and painted, and the list's batch of 100 rows × 10 columns.
void BM_MultiChannelRedraw(benchmark::State& state)
{
    const auto buffer = d7Buffer(2000);
    const PanelFamily& family = MultiChannelDCCollect::family();
    PanelSeriesCache cache;
    const MeasuringPanelBase core(family, std::nullopt);
    TimeSeriesChart chart(family.chartOptions(0, core));
    chart.resize(700, 420);
    chart.show();
    ReadingTableModel model(family);
    const DeviceSettings settings;
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(family, buffer);
        const QList<QList<ChartDataPoint>> lists = cache.group(0);
        chart.setSeries({ ChartSeries { lists[0].first().seriesName, QColor(0xFF2196F3), lists[0] },
                            ChartSeries { lists[1].first().seriesName, QColor(0xFFFF9800), lists[1] } },
            lists[0].first().time, lists[0].last().time);
        QPainter painter(&image);
        chart.render(&painter);
        model.refresh(buffer, settings, std::nullopt);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_MultiChannelRedraw)->Unit(benchmark::kMillisecond);

std::vector<MarkedMeasurement> d9Buffer(int n)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n / 10);
    for (int i = 0; i < n; ++i) {
        const qint64 ua = qint64(12000 + 4000 * std::sin(i / 50.0));
        buffer.push_back({ std::make_shared<TransmitterMeasurement>(QStringLiteral("D9A0000001"),
                               t0.addMSecs(100LL * i), TransmitterFields { 1, ua, ua / 4, 0, 2, "MPa" }),
            i % 97 == 0, std::nullopt });
    }
    return buffer;
}

// One throttled redraw of the D9 panel: both series (measured, converted)
// thinned from 2,000 readings by the newest reading's mode, the converted
// chart drawn and painted.
void BM_TransmitterRedraw(benchmark::State& state)
{
    const auto buffer = d9Buffer(2000);
    const PanelFamily& family = D9Transmitter::family();
    PanelSeriesCache cache;
    TimeSeriesChart chart;
    chart.resize(700, 420);
    chart.show();
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(family, buffer);
        const auto& points = cache.series[D9Transmitter::Converted];
        chart.setSeries({ ChartSeries { points.first().seriesName, QColor(0xFFF44336), points } },
            cache.series[D9Transmitter::Measured].first().time,
            cache.series[D9Transmitter::Measured].last().time);
        QPainter painter(&image);
        chart.render(&painter);
    }
}
BENCHMARK(BM_TransmitterRedraw)->Unit(benchmark::kMillisecond);

std::vector<MarkedMeasurement> a9Buffer(int n)
{
    std::vector<MarkedMeasurement> buffer;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-n / 10);
    for (int i = 0; i < n; ++i) {
        ThreePhaseACFields f;
        f.acav = qint64(2300 + 30 * std::sin(i / 50.0)), f.acbv = f.acav + 10, f.accv = f.acav - 10;
        f.acac = 5000 + i % 300, f.acbc = 5100, f.accc = 4900;
        f.acayggl = 11500, f.acbyggl = 11600, f.accyggl = 11400, f.aczyggl = 34500;
        f.acae = 985, f.acbe = 990, f.acce = 980, f.acpl = 5000, f.acnc = 120 + i % 50;
        f.acwda = 250 + i % 10;
        f.acwdb = 251;
        if (i % 3)
            f.acwdc = 252; // a sensor that drops out now and then
        buffer.push_back({ std::make_shared<ThreePhaseACMeasurement>(
                               QStringLiteral("A9A0000001"), t0.addMSecs(100LL * i), f),
            i % 97 == 0, std::nullopt });
    }
    return buffer;
}

// One throttled redraw of the A9 panel: twelve series thinned from 2,000
// readings (200 padded slots each), the voltage chart's three phases drawn and
// painted, and the list's batch of 50 rows × 34 columns.
void BM_ThreePhaseA9Redraw(benchmark::State& state)
{
    const auto buffer = a9Buffer(2000);
    const PanelFamily& family = ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9);
    PanelSeriesCache cache;
    const MeasuringPanelBase core(family, std::nullopt);
    TimeSeriesChart chart(family.chartOptions(0, core));
    chart.resize(700, 420);
    chart.show();
    ReadingTableModel model(family);
    const DeviceSettings settings;
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        cache.rebuild(family, buffer);
        const QList<QList<ChartDataPoint>> lists = cache.group(0);
        QList<ChartSeries> series;
        for (const auto& l : lists)
            series.append({ l.first().seriesName, QColor(0xFFF44336), l });
        chart.setSeries(series, lists[0].first().time, lists[0].last().time);
        QPainter painter(&image);
        chart.render(&painter);
        model.refresh(buffer, settings, std::nullopt);
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    }
}
BENCHMARK(BM_ThreePhaseA9Redraw)->Unit(benchmark::kMillisecond);

// One paced redraw of the A9's phone panel over its full buffer: the four
// charts' twelve series from 1,000 readings (every reading taken, the
// temperatures' gaps left out), drawn per pixel column and painted at the
// phone's width, and the list's 200 rows × 34 columns, every cell's text
// made and the table painted. Arg 0: both; 1: the charts; 2: the list.
void BM_ThreePhaseA9MobileRedraw(benchmark::State& state)
{
    const auto buffer = a9Buffer(1000);
    const PanelCoreFamily& family = ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9);
    const DeviceSettings settings;
    MobilePanelChart chart;
    chart.resize(343, 1020);
    chart.show();
    MobilePanelList list(family);
    list.resize(375, 1020);
    list.show();
    QImage chartImage(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QImage listImage(list.size(), QImage::Format_ARGB32_Premultiplied);
    const bool charts = state.range(0) != 2;
    const bool table = state.range(0) != 1;
    for (auto _ : state) {
        if (charts) {
            chart.draw(PanelChartModel::mobileFrame(family, buffer, settings));
            QPainter painter(&chartImage);
            chart.render(&painter);
        }
        if (table) {
            list.refresh(buffer, settings, std::nullopt);
            ReadingTableModel* model = list.model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    benchmark::DoNotOptimize(model->data(model->index(r, c), Qt::DisplayRole));
            QPainter painter(&listImage);
            list.render(&painter);
        }
    }
    state.counters["series"] = charts ? double(chart.charts().size() * 3) : 0;
    state.counters["rows"] = table ? list.model()->rowCount() : 0;
    state.counters["columns"] = table ? list.model()->columnCount() : 0;
}
BENCHMARK(BM_ThreePhaseA9MobileRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ListBatch(benchmark::State& state)
{
    auto buffer = fullBuffer(2000);
    ReadingTableModel model(DCCollect::family());
    const DeviceSettings settings;
    for (auto _ : state) {
        model.refresh(buffer, settings, std::nullopt);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ListBatch)->Unit(benchmark::kMicrosecond);

}
