// A large history answer on its way to the screen: reading a DC period answer
// of N rows into rows (the worker-thread part), and building the waveform of
// one series from those rows (points, thinning to the chart's width, the
// chart's update).
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_csv.h"
#include "controllers/cloud_history/history_family.h"
#include "controllers/cloud_history/history_parse.h"
#include "controllers/cloud_history/history_period_read.h"
#include "controllers/cloud_history/history_statistics.h"
#include "models/device_model.h"
#include "platform/json_depth.h"
#include "utils/dc_format_util.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_table_model.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include "bench_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace
{

nlohmann::json dcAnswer(int n)
{
    nlohmann::json values = nlohmann::json::array();
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i) {
        nlohmann::json sign = i % 500 == 0 ? nlohmann::json("note") : nlohmann::json();
        values.push_back({ t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
            int(12e6 + 1e6 * std::sin(i / 500.0)), 150000 + i % 1000, 1500 + i % 100, sign });
    }
    return { { "code", 0 },
        { "data",
            nlohmann::json::array({ { { "Series",
                nlohmann::json::array(
                    { { { "columns", { "time", "dcv_value", "dcma_value", "dca_value", "sign" } },
                        { "values", values } } }) } } }) } };
}

ChartOptions historyChartOptions()
{
    ChartOptions options;
    options.curve = ChartOptions::Curve::MonotonicSpline;
    options.timeRange = ChartOptions::TimeRange::DataDriven;
    options.timeLabels = ChartOptions::TimeLabels::ByUnit;
    return options;
}

// The points of the first value column, as the page hands them to the chart.
QList<CloudDataPoint> firstSeriesPoints(const std::vector<HistoryRow>& rows)
{
    QList<CloudDataPoint> points;
    points.reserve(qsizetype(rows.size()));
    for (const HistoryRow& r : rows)
        points.append({ r.time, r.values[0], QStringLiteral("V"), r.isMarked });
    return points;
}

void BM_ParsePeriodAnswer(benchmark::State& state)
{
    const nlohmann::json body = dcAnswer(int(state.range(0)));
    for (auto _ : state) {
        HistoryPeriodParse parsed = parseHistoryPeriod(dcCollectHistoryFamily(), body);
        benchmark::DoNotOptimize(parsed.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParsePeriodAnswer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same parse for the colour-screen multimeter (two-wire resistance, every
// twentieth reading an overload) and the transmitter (its seven columns read
// by the row mapper, channels 0, 1 and 3 in turn): within 1.5 × the DC's.
nlohmann::json meterAnswer(int n)
{
    nlohmann::json values = nlohmann::json::array();
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i) {
        nlohmann::json sign = i % 500 == 0 ? nlohmann::json("note") : nlohmann::json();
        const long long raw = i % 20 == 7 ? 4294967295LL : (long long)(1e6 + 3e5 * std::sin(i / 500.0));
        values.push_back(
            { t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(), raw, sign });
    }
    return { { "code", 0 },
        { "data",
            nlohmann::json::array({ { { "Series",
                nlohmann::json::array(
                    { { { "columns", { "time", "value", "sign" } }, { "values", values } } }) } } }) } };
}

nlohmann::json transmitterAnswer(int n)
{
    nlohmann::json values = nlohmann::json::array();
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    static const int channels[] = { 0, 1, 3 };
    for (int i = 0; i < n; ++i) {
        nlohmann::json sign = i % 500 == 0 ? nlohmann::json("note") : nlohmann::json();
        const int channel = channels[i % 3];
        values.push_back({ t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
            channel, int(2.5e6 + 1e5 * std::sin(i / 500.0)), 3456 + i % 100, channel == 3 ? 0 : 2,
            channel == 3 ? nlohmann::json() : nlohmann::json(" kPa"), sign });
    }
    return { { "code", 0 },
        { "data",
            nlohmann::json::array({ { { "Series",
                nlohmann::json::array({ { { "columns",
                                              { "time", "channel", "meas_value", "convert_value", "decimals",
                                                  "unit", "sign" } },
                    { "values", values } } }) } } }) } };
}

void BM_ParsePeriodAnswerH5(benchmark::State& state)
{
    const nlohmann::json body = meterAnswer(int(state.range(0)));
    for (auto _ : state) {
        HistoryPeriodParse parsed = parseHistoryPeriod(multimeterHistoryFamily(true), body, 8);
        benchmark::DoNotOptimize(parsed.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParsePeriodAnswerH5)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParsePeriodAnswerD9(benchmark::State& state)
{
    const nlohmann::json body = transmitterAnswer(int(state.range(0)));
    for (auto _ : state) {
        HistoryPeriodParse parsed = parseHistoryPeriod(transmitterHistoryFamily(), body);
        benchmark::DoNotOptimize(parsed.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParsePeriodAnswerD9)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The peak resident set since the last reset, in MiB (VmHWM; writing 5 to
// clear_refs starts it again from the current size, freed heap given back first).
void resetPeakResident()
{
    malloc_trim(0); // freed pages of an earlier pass do not count
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// From the answer's text to rows and statistics, as the query does it now:
// one pass that decodes, reads the table and frees the tree. peak_mib is how
// far the resident set rose above the text.
void BM_ReadPeriodTextOneHop(benchmark::State& state)
{
    const std::string text = dcAnswer(int(state.range(0))).dump();
    double peak = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double base = benchsupport::residentMiB();
        HistoryPeriodRead read;
        auto body = readHistoryPeriodAnswer(dcCollectHistoryFamily(), text, read);
        benchmark::DoNotOptimize(read.parse.rows.data());
        peak = std::max(peak, peakResidentMiB() - base);
    }
    state.counters["peak_mib"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPeriodTextOneHop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same work as two steps handing the whole tree from one to the other, as
// the query did before (a decode, then the table and statistics).
void BM_ReadPeriodTextTwoSteps(benchmark::State& state)
{
    const std::string text = dcAnswer(int(state.range(0))).dump();
    double peak = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double base = benchsupport::residentMiB();
        auto body = std::make_shared<const nlohmann::json>(jsondepth::parse<nlohmann::json>(text));
        HistoryPeriodRead read { parseHistoryPeriod(dcCollectHistoryFamily(), *body), {} };
        body.reset();
        read.stats = historyStatisticsOf(dcCollectHistoryFamily(), read.parse.rows);
        benchmark::DoNotOptimize(read.parse.rows.data());
        peak = std::max(peak, peakResidentMiB() - base);
    }
    state.counters["peak_mib"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadPeriodTextTwoSteps)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BuildWaveform(benchmark::State& state)
{
    const HistoryPeriodParse parsed
        = parseHistoryPeriod(dcCollectHistoryFamily(), dcAnswer(int(state.range(0))));
    TimeSeriesChart chart(historyChartOptions());
    chart.resize(600, 400);
    for (auto _ : state) {
        const QList<CloudDataPoint> points = firstSeriesPoints(parsed.rows);
        chart.setSeries({ { QStringLiteral("V"), Qt::blue, thinHistoryPoints(points, 600) } });
        benchmark::DoNotOptimize(chart.pointCount(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildWaveform)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a committed answer costs the UI thread: the statistics of every
// series, one reset of the record table (fixed row height) and its repaint,
// and the waveform of the first series built and drawn.
void BM_CommitOnTheUiThread(benchmark::State& state)
{
    const HistoryFamily& family = dcCollectHistoryFamily();
    const HistoryPeriodParse parsed = parseHistoryPeriod(family, dcAnswer(int(state.range(0))));
    HistoryTableModel model(
        family, DeviceModel(QStringLiteral("D4A1000001"), QStringLiteral("Bench"), QStringLiteral("D4")));
    QTableView table;
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(36);
    table.setModel(&model);
    table.resize(1100, 400);
    table.show();
    TimeSeriesChart chart(historyChartOptions());
    chart.resize(1100, 300);
    chart.show();
    for (auto _ : state) {
        std::vector<HistoryStats> stats;
        for (qsizetype i = 0; i < family.values.size(); ++i)
            stats.push_back(computeHistoryStats(parsed.rows, int(i)));
        model.reset(&parsed.rows);
        table.viewport()->repaint();
        const QList<CloudDataPoint> points = firstSeriesPoints(parsed.rows);
        chart.setSeries({ { QStringLiteral("V"), Qt::blue, thinHistoryPoints(points, chart.width()) } });
        chart.repaint();
        benchmark::DoNotOptimize(stats.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitOnTheUiThread)->Arg(100000)->Unit(benchmark::kMillisecond);

// The CSV export of a downloaded range: every row's cells, quoted where
// needed, as the UTF-8 that goes to the file.
void BM_HistoryCsv(benchmark::State& state)
{
    const HistoryPeriodParse parsed
        = parseHistoryPeriod(dcCollectHistoryFamily(), dcAnswer(int(state.range(0))));
    const DeviceModel device(
        QStringLiteral("D4A1000001"), QStringLiteral("Bench, left"), QStringLiteral("D4"));
    for (auto _ : state) {
        const QByteArray text = buildHistoryCsv(dcCollectHistoryFamily(), parsed.rows, device);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HistoryCsv)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The two-channel DC answer: the widest rows yet, ten value columns and the
// sign, the counters rising, a marked record every 500.
std::string d7AnswerText(int n)
{
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    std::string text = R"({"code":0,"data":[{"Series":[{"columns":["time","dcv1","dca1","dcp1","forward1",)"
                       R"("reverse1","dcv2","dca2","dcp2","forward2","reverse2","sign"],"values":[)";
    text.reserve(size_t(n) * 110 + 256);
    for (int i = 0; i < n; ++i) {
        const nlohmann::json row = {
            t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(),
            int(24000 + 1200 * std::sin(i / 500.0)),
            3500 + i % 700,
            8400 + i % 2800,
            320000 + i / 10,
            12000 + i / 100,
            int(12000 + 800 * std::cos(i / 300.0)),
            1800 + i % 500,
            2160 + i % 900,
            140000 + i / 20,
            4000 + i / 200,
            i % 500 == 0 ? nlohmann::json("note") : nlohmann::json(),
        };
        if (i)
            text += ',';
        text += row.dump();
    }
    text += "]}]}]}";
    return text;
}

std::vector<HistoryRow> d7Rows(int n)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(multiChannelDCHistoryFamily(), d7AnswerText(n), read);
    return std::move(read.parse.rows);
}

// The D7 answer's text to rows and statistics on a worker thread, as the
// query reads it, while the window's event loop turns: ms is the read,
// lag_max_ms the longest the loop waited meanwhile.
void BM_D7ReadOffTheUiThread(benchmark::State& state)
{
    const std::string text = d7AnswerText(int(state.range(0)));
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    size_t rows = 0;
    for (auto _ : state) {
        std::atomic<bool> done { false };
        HistoryPeriodRead read;
        probe.start();
        std::thread worker([&] {
            auto body = readHistoryPeriodAnswer(multiChannelDCHistoryFamily(), text, read);
            benchmark::DoNotOptimize(body);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        worker.join();
        probe.stop();
        rows = read.parse.rows.size();
        state.PauseTiming();
        {
            const HistoryPeriodRead gone = std::move(read);
        }
        state.ResumeTiming();
    }
    if (rows != size_t(state.range(0)))
        state.SkipWithError("not every record was read");
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_D7ReadOffTheUiThread)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CSV of a D7 download (eleven value cells a row, quoted texts).
void BM_D7HistoryCsv(benchmark::State& state)
{
    const std::vector<HistoryRow> rows = d7Rows(int(state.range(0)));
    const DeviceModel device(
        QStringLiteral("D7A1000001"), QStringLiteral("Bench, left"), QStringLiteral("D7"));
    for (auto _ : state) {
        const QByteArray text = buildHistoryCsv(multiChannelDCHistoryFamily(), rows, device);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_D7HistoryCsv)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// ---- The three-phase A9: 35 columns a row ----
namespace
{

// The text of an A9 period answer of n readings a second apart, as the
// service sends it: its columns in an order of their own, every 500th marked.
std::string a9AnswerText(int n)
{
    static const char* const columns[] = { "time", "acac", "acav", "acbv", "accv", "acbc", "accc", "acnc",
        "acayggl", "acbyggl", "accyggl", "aczyggl", "acawggl", "acbwggl", "accwggl", "aczwggl", "acpl",
        "acwda", "acwdb", "acwdc", "acae", "acbe", "acce", "acaygdl", "acbygdl", "accygdl", "acygzdl",
        "acawgdl", "acbwgdl", "accwgdl", "acwgzdl", "sign" };
    std::string out = R"({"code":0,"message":"success","data":[{"Series":[{"columns":[)";
    for (size_t c = 0; c < std::size(columns); ++c)
        out += (c ? ",\"" : "\"") + std::string(columns[c]) + "\"";
    out += R"(],"values":[)";
    out.reserve(size_t(n) * 190 + out.size());
    const QDateTime t0(QDate(2026, 3, 1), QTime(0, 0));
    for (int i = 0; i < n; ++i) {
        const double wave = std::sin(i / 500.0);
        const int v = 2300 + int(30 * wave), a = 10000 + int(4000 * wave), p = 21850 + int(8700 * wave);
        const long long e = 500000 + i / 10;
        char row[400];
        std::snprintf(row, sizeof row,
            "%s[\"%s\",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld,%lld,%lld,%lld,"
            "%lld,%lld,%lld,%lld,%s]",
            i ? "," : "",
            t0.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1().constData(), a, v, v - 5,
            v + 5, a - 900, a + 900, 1200 + i % 50, p, p - 2000, p + 2000, 3 * p, 5200, 4700, 5600, 15500,
            5000 + i % 5, 330 + i % 40, 340, 360, 950, 940, 960, e, e - 300, e + 200, 3 * e, e / 4,
            e / 4 - 10, e / 4 + 10, 3 * e / 4, i % 500 == 0 ? "\"note\"" : "null");
        out += row;
    }
    out += "]}]}]}";
    return out;
}

const HistoryFamily& a9Family()
{
    return threePhaseHistoryFamily(true);
}

// The worker thread's part of an A9 answer: the decode, the row walk of its
// 35 columns and the statistics of every series and tab, as one hop.
void BM_A9ReadPeriodText(benchmark::State& state)
{
    const std::string text = a9AnswerText(int(state.range(0)));
    for (auto _ : state) {
        HistoryPeriodRead read;
        auto body = readHistoryPeriodAnswer(a9Family(), text, read);
        if (read.parse.rows.size() != size_t(state.range(0)))
            state.SkipWithError("the answer did not read whole");
        benchmark::DoNotOptimize(read.parse.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_A9ReadPeriodText)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same reading of 5,000 rows that each carry 1,000 cells more than the
// columns name (a hostile answer), with peak_mib as above.
void BM_A9ReadThousandExtraCells(benchmark::State& state)
{
    const std::string plain = a9AnswerText(int(state.range(0)));
    std::string extra;
    for (int k = 0; k < 1000; ++k)
        extra += ",0";
    const std::string text = benchsupport::withExtraCells(plain, extra);
    double peak = 0;
    for (auto _ : state) {
        resetPeakResident();
        const double base = benchsupport::residentMiB();
        HistoryPeriodRead read;
        auto body = readHistoryPeriodAnswer(a9Family(), text, read);
        if (read.parse.rows.size() != size_t(state.range(0)))
            state.SkipWithError("the answer did not read whole");
        benchmark::DoNotOptimize(read.parse.rows.data());
        peak = std::max(peak, peakResidentMiB() - base);
    }
    state.counters["peak_mib"] = peak;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_A9ReadThousandExtraCells)->Arg(5000)->Unit(benchmark::kMillisecond);

// What a committed A9 answer costs the UI thread: one reset of the 34-column
// table and its repaint, and the three phase lines of the current tab (with
// the neutral) thinned to the chart's width and drawn.
void BM_A9CommitOnTheUiThread(benchmark::State& state)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(a9Family(), a9AnswerText(int(state.range(0))), read);
    HistoryTableModel model(
        a9Family(), DeviceModel(QStringLiteral("A9A1000001"), QStringLiteral("Bench"), QStringLiteral("A9")));
    QTableView table;
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(36);
    table.setModel(&model);
    table.resize(1100, 400);
    table.show();
    TimeSeriesChart chart(historyChartOptions());
    chart.resize(1100, 300);
    chart.show();
    const QList<int> series = a9Family().tabSeries(1);
    for (auto _ : state) {
        model.reset(&read.parse.rows);
        table.viewport()->repaint();
        QList<ChartSeries> lines;
        for (const int s : series)
            lines.append({ a9Family().values[s].seriesLabel, Qt::blue,
                thinHistoryPoints(
                    CloudHistoryController::pointsOf(a9Family(), read.parse.rows, s), chart.width()) });
        chart.setSeries(lines);
        chart.repaint();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_A9CommitOnTheUiThread)->Arg(100000)->Unit(benchmark::kMillisecond);

// The CSV of a downloaded A9 range: 35 cells a row. The numbers are checked
// once against the formatters the table uses.
void BM_A9HistoryCsv(benchmark::State& state)
{
    HistoryPeriodRead read;
    readHistoryPeriodAnswer(a9Family(), a9AnswerText(int(state.range(0))), read);
    const DeviceModel device(
        QStringLiteral("A9A1000001"), QStringLiteral("Bench, left"), QStringLiteral("A9"));
    {
        const QByteArray text = buildHistoryCsv(a9Family(), read.parse.rows, device);
        const QList<QByteArray> first = text.mid(text.indexOf('\n') + 1, 400).split(',');
        const HistoryRow& oldest = read.parse.rows.back();
        if (first.value(1) != formatDecimalRule(oldest.values[0]).toUtf8()
            || first.value(7) != formatDecimalRule(oldest.values[9]).toUtf8())
            state.SkipWithError("the CSV's numbers differ from the formatters'");
    }
    for (auto _ : state) {
        const QByteArray text = buildHistoryCsv(a9Family(), read.parse.rows, device);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_A9HistoryCsv)->Arg(1000000)->Unit(benchmark::kMillisecond);

}
