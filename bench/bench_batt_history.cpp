// A battery pack's history on its way to the screen and to a file: reading
// 100,000 readings of 32 cells (one column per cell, or one list of cells)
// with their statistics, the cell extremes, the cell chart of 32 series (and
// the phone's, 32 cells of 2000 points), and the 41-column CSV.
#include "controllers/cloud_history/history_cell_group.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_period_read.h"
#include "models/device_model.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_cell_group.h"

#include <QApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

// The text of a D8 period answer of n readings a second apart, every 500th
// marked, a temperature missing now and then.
std::string battAnswerText(int n, bool cellList)
{
    std::string out
        = R"({"code":0,"message":"success","data":[{"Series":[{"columns":["time","zdy","dianliu","wendu1","wendu2")";
    if (cellList)
        out += R"(,"djdy")";
    else
        for (int c = 1; c <= 32; ++c)
            out += ",\"djdy" + std::to_string(c) + "\"";
    out += R"(,"sign"],"values":[)";
    out.reserve(size_t(n) * 240 + out.size());
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i) {
        const double wave = std::sin(i / 500.0);
        char head[160];
        std::snprintf(head, sizeof head, "%s[\"%s\",%d,%d,%s,%d%s", i ? "," : "",
            t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1().constData(),
            5120 + int(120 * wave), int(1200 * wave),
            i % 97 == 0 ? "65535" : std::to_string(270 + i % 40).c_str(), 290 + i % 30, cellList ? ",[" : "");
        out += head;
        for (int c = 0; c < 32; ++c) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "%s%d", c == 0 && cellList ? "" : ",",
                3300 + int(80 * wave) + (c * 7 + i) % 13);
            out += cell;
        }
        out += cellList ? "]," : ",";
        out += i % 500 == 0 ? "\"note\"]" : "null]";
    }
    out += "]}]}]}";
    return out;
}

const HistoryFamily& family()
{
    return battCollectHistoryFamily();
}

// The worker thread's part: the decode, the row walk with the 32 cells and
// the statistics, in both forms of the cells.
void BM_BattReadPeriodText(benchmark::State& state)
{
    const std::string text = battAnswerText(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        HistoryPeriodRead read;
        auto body = readHistoryPeriodAnswer(family(), text, read);
        if (read.parse.rows.size() != size_t(state.range(0)))
            state.SkipWithError("the answer did not read whole");
        benchmark::DoNotOptimize(read.parse.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattReadPeriodText)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

// The extremes of the visible cells, as a change of them recomputes.
void BM_BattCellExtremes(benchmark::State& state)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(family(), battAnswerText(int(state.range(0)), false), read);
    for (auto _ : state) {
        const HistoryChannelExtremes e
            = computeHistoryChannelExtremes(read.parse.rows, 4, 32, 0xFFFFFFFEu, 3);
        benchmark::DoNotOptimize(e.min.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattCellExtremes)->Arg(100000)->Unit(benchmark::kMillisecond);

// The page's cell chart; with lines drawn through Qt Charts' series instead
// (the chart's other path) when `throughSeries`, for comparison.
ChartOptions cellChartOptions(bool throughSeries)
{
    ChartOptions options = HistoryCellChart::chartOptions();
    options.ownLines = !throughSeries;
    return options;
}

// A change of the chart drawn as the window shows it: its preparation on the
// pool waited for (the window stays free meanwhile), then the chart rendered.
// Unwaited, a change is drawn by no render of the iteration, and its
// preparation's points stay held until the loop next turns: every
// iteration's, for the whole run.
template <class Change> void drawAfter(TimeSeriesChart& chart, Change change)
{
    QEventLoop loop;
    QObject::connect(&chart, &TimeSeriesChart::drawingCommitted, &loop, &QEventLoop::quit);
    change();
    if (chart.isPreparing())
        loop.exec();
    benchmark::DoNotOptimize(chart.grab());
}

QList<int> allCells()
{
    QList<int> cells;
    for (int cell = 0; cell < 32; ++cell)
        cells << cell;
    return cells;
}

// The cell chart's 32 series handed over and drawn once (as the screen
// shows it: the whole widget rendered).
void BM_BattCellChart(benchmark::State& state)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(family(), battAnswerText(int(state.range(0)), false), read);
    TimeSeriesChart chart(cellChartOptions(state.range(1) != 0));
    chart.resize(1100, 400);
    chart.show();
    const QList<int> cells = allCells();
    for (auto _ : state) {
        const QList<ChartSeries> series = historyCellSeries(read.parse.rows, cells, 1100);
        drawAfter(chart, [&] { chart.setSeries(series); });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattCellChart)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

// The cell chart as the page draws it for 32 cells over n readings
// (state.range(0)), through its own lines or, with state.range(1), through
// Qt Charts' series; drawn once.
struct DrawnCellChart {
    explicit DrawnCellChart(const benchmark::State& state)
        : chart(cellChartOptions(state.range(1) != 0))
    {
        HistoryPeriodRead read;
        readHistoryPeriodAnswer(family(), battAnswerText(int(state.range(0)), false), read);
        rows = std::make_shared<const std::vector<HistoryRow>>(std::move(read.parse.rows));
        chart.resize(1100, 400);
        chart.show();
        drawAfter(chart, [this] { chart.setSeries(toChartSeries(cache.series(rows, cells, 1100))); });
    }
    std::shared_ptr<const std::vector<HistoryRow>> rows;
    TimeSeriesChart chart;
    HistoryCellSeriesCache cache;
    QList<int> cells = allCells();
};

// Each iteration zooms in or out by turns (as the wheel or a pinch does),
// then renders the chart.
void zoomInAndOut(TimeSeriesChart& chart, benchmark::State& state)
{
    bool in = true;
    for (auto _ : state) {
        drawAfter(chart, [&] { chart.zoomBy(in ? 0.8 : 1.25); });
        in = !in;
    }
}

// Zoomed in to `zoom` of the range first; each iteration pans right or left
// by turns (as a drag does), then renders the chart.
void panZoomedIn(TimeSeriesChart& chart, double zoom, benchmark::State& state)
{
    drawAfter(chart, [&] { chart.zoomBy(zoom); });
    bool right = true;
    for (auto _ : state) {
        drawAfter(chart, [&] { chart.panBy(right ? 0.05 : -0.05); });
        right = !right;
    }
}

// A redraw of the drawn cell chart (the page's series, thinned as it thins
// them): a zoom, as the wheel does it, then the widget rendered.
void BM_BattCellChartZoom(benchmark::State& state)
{
    DrawnCellChart drawn(state);
    zoomInAndOut(drawn.chart, state);
}
BENCHMARK(BM_BattCellChartZoom)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

// The same after a deep zoom (a tenth of the range: a few points a pixel
// column), and a pan there, as a drag does it.
void BM_BattCellChartPanZoomedIn(benchmark::State& state)
{
    DrawnCellChart drawn(state);
    panZoomedIn(drawn.chart, 0.1, state);
}
BENCHMARK(BM_BattCellChartPanZoomedIn)
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);

// Cell 06 ticked off, or on again in its place, by turns.
void tickCellSix(QList<int>& cells, bool& off)
{
    if (off)
        cells.removeOne(5);
    else
        cells.insert(5, 5);
    off = !off;
}

// A cell ticked off and on again on the drawn chart: the page's series of
// the result kept per cell, the chart handed the visible ones and rendered.
void BM_BattCellTicked(benchmark::State& state)
{
    DrawnCellChart drawn(state);
    bool off = true;
    for (auto _ : state) {
        tickCellSix(drawn.cells, off);
        drawAfter(drawn.chart,
            [&] { drawn.chart.setSeries(toChartSeries(drawn.cache.series(drawn.rows, drawn.cells, 1100))); });
    }
}
BENCHMARK(BM_BattCellTicked)->Args({ 100000, 0 })->Args({ 100000, 1 })->Unit(benchmark::kMillisecond);

// The phone's cell chart: 32 cells of n points each (state.range(0)
// readings), in the phone's form (a pinch zooms) and size, its series built
// as the page builds them: thinned once per result into the controller's
// cache, a cell set taking only the cells it lacks ("thinned": the cells'
// series built in the timed loop). A zoom or a pan only redraws.
struct PhoneCellChart {
    explicit PhoneCellChart(const benchmark::State& state)
        : chart(cellChartOptions(false))
    {
        HistoryPeriodRead read;
        readHistoryPeriodAnswer(family(), battAnswerText(int(state.range(0)), false), read);
        rows = std::make_shared<const std::vector<HistoryRow>>(std::move(read.parse.rows));
        chart.setTouchForm(true);
        chart.resize(343, 520);
        chart.show();
        draw();
    }
    // The page's refresh: the cache's series of the visible cells handed to
    // the chart, then drawn.
    void draw()
    {
        thinned += int(cache.missing(rows, cells, kColumns).size());
        drawAfter(chart, [this] { chart.setSeries(toChartSeries(cache.series(rows, cells, kColumns))); });
    }
    // The page thins to at least this many time columns, whatever its width.
    static constexpr int kColumns = 1000;
    std::shared_ptr<const std::vector<HistoryRow>> rows;
    TimeSeriesChart chart;
    HistoryCellSeriesCache cache;
    QList<int> cells = allCells();
    int thinned = 0;
};

// A zoom of the drawn phone chart, as a pinch does it, then rendered.
void BM_BattPhoneCellChartZoom(benchmark::State& state)
{
    PhoneCellChart drawn(state);
    zoomInAndOut(drawn.chart, state);
}
BENCHMARK(BM_BattPhoneCellChartZoom)->Arg(2000)->Unit(benchmark::kMillisecond);

// A pan of the phone chart zoomed in to a fifth, as a drag does it.
void BM_BattPhoneCellChartPan(benchmark::State& state)
{
    PhoneCellChart drawn(state);
    panZoomedIn(drawn.chart, 0.2, state);
}
BENCHMARK(BM_BattPhoneCellChartPan)->Arg(2000)->Unit(benchmark::kMillisecond);

// A cell ticked off and on again through the cell sheet: the chart drawn
// afresh from the cache, which builds nothing it already holds.
void BM_BattPhoneCellSetChanged(benchmark::State& state)
{
    PhoneCellChart drawn(state);
    drawn.thinned = 0;
    bool off = true;
    for (auto _ : state) {
        tickCellSix(drawn.cells, off);
        drawn.draw();
    }
    state.counters["thinned"] = drawn.thinned;
}
BENCHMARK(BM_BattPhoneCellSetChanged)->Arg(2000)->Unit(benchmark::kMillisecond);

// A new result of the same readings: every cell thinned once, then drawn.
void BM_BattPhoneCellNewResult(benchmark::State& state)
{
    PhoneCellChart drawn(state);
    drawn.thinned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drawn.rows = std::make_shared<const std::vector<HistoryRow>>(*drawn.rows);
        state.ResumeTiming();
        drawn.draw();
    }
    state.counters["thinned"] = benchmark::Counter(drawn.thinned, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattPhoneCellNewResult)->Arg(2000)->Unit(benchmark::kMillisecond);

// The 41-column CSV of a downloaded range.
void BM_BattHistoryCsv(benchmark::State& state)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(family(), battAnswerText(int(state.range(0)), false), read);
    const DeviceModel device(
        QStringLiteral("D8B1000001"), QStringLiteral("Bench, left"), QStringLiteral("D8"));
    for (auto _ : state) {
        const QByteArray text = buildHistoryCsv(family(), read.parse.rows, device);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BattHistoryCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

}
