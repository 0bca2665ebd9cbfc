// Histories queried on an open desktop or phone page, from the service stand-in, until
// the page has drawn them: the answer read, the table reset and painted, the
// statistics, and the chart thinned and drawn. lag_max_ms is the longest the
// window's event loop stood still meanwhile (the shared 5 ms probe), which is
// what a user feels as a frozen window.
// - the E6 and the D8 with 1,000,000 readings, every 100th marked;
// - hostile rows: a remark of 10 MB (E6, D8), 1,000 cells more per row than
//   the columns name (A9);
// - the D8's ordinary day of 1,440 readings with its 32 cells;
// - the phone's DC page: 1,000,000 readings, and a zoom or pan of 100,000;
// - the phone pages of the D4, the D9 and the E6 with 1,000,000 readings, and
//   the A9's with 1,000 cells more per row.
#include "bench_support.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "support/coro.h"
#include "support/history_env.h"
#include "views/desktop/cloud_history/batt_collect_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/temp_humidity_cloud_data_desktop_page.h"
#include "views/desktop/cloud_history/three_phase_ac_a9_cloud_data_desktop_page.h"
#include "views/mobile/cloud_history/d9_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/dc_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/temp_humidity_cloud_data_mobile_page.h"
#include "views/mobile/cloud_history/three_phase_ac_a9_cloud_data_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_chart_stack.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace
{

const QDateTime kEnd(QDate(2026, 1, 20), QTime(12, 0));

// What varies between the answers: the readings, how often one is marked,
// and a remark of this many bytes on the newest and the oldest reading.
struct Rows {
    int count = 0;
    int markEvery = 100;
    size_t remarkBytes = 0;
};

// The time of reading i of count, one second apart, the last at kEnd.
void appendTime(std::string& out, int i, int count)
{
    static const QDateTime start = kEnd;
    const QDateTime t = start.addSecs(-(count - 1) + i);
    const QDate day = t.date();
    const int s = t.time().msecsSinceStartOfDay() / 1000;
    char text[32];
    const int n = std::snprintf(text, sizeof text, "\"%04d-%02d-%02d %02d:%02d:%02d\"", day.year(),
        day.month(), day.day(), s / 3600, s / 60 % 60, s % 60);
    out.append(text, size_t(n));
}

void appendSign(std::string& out, int i, const Rows& rows)
{
    if (rows.remarkBytes > 0 && (i == 0 || i == rows.count - 1)) {
        out += '"';
        out.append(rows.remarkBytes, 'x');
        out += '"';
    } else {
        out += i % rows.markEvery == 0 ? "\"note\"" : "null";
    }
}

std::string answer(const std::string& columns, const Rows& rows,
    const std::function<void(std::string&, int)>& values, size_t rowBytes)
{
    std::string out
        = R"({"code":0,"message":"success","data":[{"Series":[{"columns":[)" + columns + R"(],"values":[)";
    out.reserve(size_t(rows.count) * rowBytes + 2 * rows.remarkBytes + 256);
    for (int i = 0; i < rows.count; ++i) {
        out += i ? ",[" : "[";
        appendTime(out, i, rows.count);
        values(out, i);
        out += ',';
        appendSign(out, i, rows);
        out += ']';
    }
    return out + "]}]}]}";
}

std::string e6Answer(const Rows& rows)
{
    return answer(R"("time","tandh1_value","tandh2_value","sign")", rows,
        [](std::string& out, int i) {
            char v[32];
            out.append(v, size_t(std::snprintf(v, sizeof v, ",%d,%d", 21000 + i % 4000, 50000 + i % 3000)));
        },
        48);
}

// With the 32 cells as columns of their own, or without any cell.
std::string d8Answer(const Rows& rows, bool cells)
{
    std::string columns = R"("time","zdy","dianliu","wendu1","wendu2")";
    if (cells)
        for (int c = 1; c <= 32; ++c)
            columns += ",\"djdy" + std::to_string(c) + "\"";
    columns += R"(,"sign")";
    return answer(
        columns, rows,
        [cells](std::string& out, int i) {
            char v[48];
            out.append(v,
                size_t(std::snprintf(
                    v, sizeof v, ",%d,%d,%d,%d", 5120 + i % 120, i % 1200, 270 + i % 40, 290 + i % 30)));
            if (cells)
                for (int c = 0; c < 32; ++c)
                    out.append(v, size_t(std::snprintf(v, sizeof v, ",%d", 3300 + (c * 7 + i) % 13)));
        },
        cells ? 220 : 50);
}

// The D9's: its first channel's measured volts and converted value.
std::string d9Answer(const Rows& rows)
{
    return answer(R"("time","channel","meas_value","convert_value","decimals","unit","sign")", rows,
        [](std::string& out, int i) {
            char v[64];
            out.append(v,
                size_t(std::snprintf(
                    v, sizeof v, ",0,%d,%d,2,\"kPa\"", 4000000 + i % 2000 * 100, 1234 + i % 500)));
        },
        64);
}

// The A9's columns, and after its values `extra` cells no column names.
std::string a9Answer(const Rows& rows, int extra)
{
    static const char* const names[] = { "acac", "acav", "acbv", "accv", "acbc", "accc", "acnc", "acayggl",
        "acbyggl", "accyggl", "aczyggl", "acawggl", "acbwggl", "accwggl", "aczwggl", "acpl", "acwda", "acwdb",
        "acwdc", "acae", "acbe", "acce", "acaygdl", "acbygdl", "accygdl", "acygzdl", "acawgdl", "acbwgdl",
        "accwgdl", "acwgzdl" };
    std::string columns = R"("time")";
    for (const char* n : names)
        columns += ",\"" + std::string(n) + "\"";
    columns += R"(,"sign")";
    // The extra cells stand between the values and the sign, which the
    // answer's columns place last.
    std::string tail;
    for (int k = 0; k < extra; ++k)
        tail += ",0";
    std::string text = answer(
        columns, rows,
        [](std::string& out, int i) {
            for (size_t c = 0; c < std::size(names); ++c) {
                char v[16];
                out.append(v, size_t(std::snprintf(v, sizeof v, ",%d", 2300 + int(c) * 10 + i % 7)));
            }
        },
        190);
    // Rows as the hostile peer sends them: the extra cells after the sign.
    return benchsupport::withExtraCells(text, tail);
}

// With CORVANE_BENCH_TURNS=<ms> set, every stretch longer than that in which
// the window's event loop served no 5 ms timer is written to stderr as
// "turn <start ns> <ms>" on the monotonic clock, to line a profile's samples
// up with the long turns; then, for its three longest steps between one
// event handed out and the next, the event, its receiver and the step's ms
// (what the turn was doing: a paint, a queued call, a resumed coroutine).
class LongTurnLog : public QObject
{
public:
    LongTurnLog()
        : m_boundMs(qEnvironmentVariableIntValue("CORVANE_BENCH_TURNS"))
    {
        if (m_boundMs <= 0)
            return;
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = nowNs();
            const double ms = double(now - m_last) / 1e6;
            const qint64 cpu = cpuNs();
            if (m_last && ms > m_boundMs) {
                std::fprintf(stderr, "turn %lld %.1f (%.1f ms on the core)\n", static_cast<long long>(m_last),
                    ms, double(cpu - m_lastCpu) / 1e6);
                std::sort(
                    m_steps.begin(), m_steps.end(), [](const Step& a, const Step& b) { return a.ns > b.ns; });
                for (size_t i = 0; i < m_steps.size() && i < 3; ++i)
                    std::fprintf(stderr, "  step %.1f ms after event %d to %s\n", double(m_steps[i].ns) / 1e6,
                        m_steps[i].type, m_steps[i].receiver.c_str());
            }
            m_steps.clear();
            m_last = now;
            m_lastCpu = cpu;
        });
        m_timer.start();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const qint64 now = nowNs();
        if (m_stepStart && now - m_stepStart > 1000000)
            m_steps.push_back({ now - m_stepStart, m_stepType, m_stepReceiver });
        m_stepStart = now;
        m_stepType = int(e->type());
        m_stepReceiver = std::string(watched->metaObject()->className()) + "("
            + watched->objectName().toStdString() + ")";
        return false;
    }

private:
    struct Step {
        qint64 ns;
        int type;
        std::string receiver;
    };
    static qint64 nowNs()
    {
        timespec t {};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    // The window's thread's own time: a turn far longer than this waited for
    // a core (a loaded machine) rather than worked.
    static qint64 cpuNs()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    int m_boundMs = 0;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_stepStart = 0;
    int m_stepType = 0;
    std::string m_stepReceiver;
    std::vector<Step> m_steps;
};

// The query on an open page of this kind, until its chart holds points and
// the loop has turned on for a while (the paints the commit asked for); the
// probe spans it all.
// Where the user has scrolled the record table to: its last column (the
// remarks) in view.
void showTheRemarks(QWidget& page)
{
    for (QTableView* table : page.findChildren<QTableView*>())
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
}

template <class Page>
void queryOnPage(benchmark::State& state, const QString& deviceId, const std::string& body, size_t rows,
    const std::function<void(Page&)>& prepare = {}, bool remarksInView = false)
{
    testsupport::HistoryEnv env;
    Page page(testsupport::HistoryEnv::device(deviceId));
    page.resize(1400, 900);
    page.show();
    if (prepare)
        prepare(page);
    CloudHistoryController& c = page.controller();
    c.setStartTime(kEnd.addDays(-12));
    c.setEndTime(kEnd);
    // The page's chart, or the last of a phone's stack (drawn with the others).
    TimeSeriesChart* chart = nullptr;
    if constexpr (requires { page.chartStack(); })
        if (page.chartStack())
            chart = page.chartStack()->chart(page.chartStack()->chartCount() - 1);
    if (!chart)
        chart = page.waveformSection()->chart();
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    const LongTurnLog turns;
    for (auto _ : state) {
        env.fake.service().addFault({ .path = "/v2/history/period", .rawBody = body, .times = 1 });
        chart->setSeries({});
        testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(100));
        probe.start();
        testsupport::runTask(c.getCloudData(), std::chrono::minutes(10));
        const bool drawn
            = testsupport::waitUntil([&] { return chart->pointCount(0) > 0; }, std::chrono::minutes(10));
        if (remarksInView)
            showTheRemarks(page);
        testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(500));
        probe.stop();
        if (!drawn || c.dataList().size() != rows)
            state.SkipWithError("the history did not reach the page");
    }
    probe.report(state);
    state.SetItemsProcessed(state.iterations() * qint64(rows));
}

void BM_E6HistoryOnThePage(benchmark::State& state)
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<TempHumidityCloudDataDesktopPage>(
        state, QStringLiteral("E6A1000001"), e6Answer(rows), size_t(rows.count));
}
BENCHMARK(BM_E6HistoryOnThePage)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_D8HistoryOnThePage(benchmark::State& state)
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<BattCollectCloudDataDesktopPage>(
        state, QStringLiteral("D8A1000001"), d8Answer(rows, false), size_t(rows.count));
}
BENCHMARK(BM_D8HistoryOnThePage)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// A day of a pack's readings with every cell, the cell chart in front.
void BM_D8DayWithCellsOnThePage(benchmark::State& state)
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<BattCollectCloudDataDesktopPage>(state, QStringLiteral("D8A1000001"), d8Answer(rows, true),
        size_t(rows.count), [](BattCollectCloudDataDesktopPage& page) { page.selectChart(2); });
}
BENCHMARK(BM_D8DayWithCellsOnThePage)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_E6RemarkOfTenMegabytes(benchmark::State& state)
{
    const Rows rows { .count = 1000, .markEvery = 100, .remarkBytes = 10u << 20 };
    queryOnPage<TempHumidityCloudDataDesktopPage>(
        state, QStringLiteral("E6A1000001"), e6Answer(rows), size_t(rows.count), {}, true);
}
BENCHMARK(BM_E6RemarkOfTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_D8RemarkOfTenMegabytes(benchmark::State& state)
{
    const Rows rows { .count = 1000, .markEvery = 100, .remarkBytes = 10u << 20 };
    queryOnPage<BattCollectCloudDataDesktopPage>(
        state, QStringLiteral("D8A1000001"), d8Answer(rows, true), size_t(rows.count), {}, true);
}
BENCHMARK(BM_D8RemarkOfTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_A9ThousandExtraCells(benchmark::State& state)
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<ThreePhaseACA9CloudDataDesktopPage>(
        state, QStringLiteral("A9A1000001"), a9Answer(rows, 1000), size_t(rows.count));
}
BENCHMARK(BM_A9ThousandExtraCells)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The phone's DC page at 375 x 812: a query of 1,000,000 readings (the
// window's longest stall while it is read and drawn).
void BM_DcPhoneHistoryOnThePage(benchmark::State& state)
{
    const int count = int(state.range(0));
    queryOnPage<DCCollectCloudDataMobilePage>(state, QStringLiteral("D4A1000001"),
        testsupport::HistoryEnv::largeDcAnswer(count, kEnd), size_t(count),
        [](DCCollectCloudDataMobilePage& page) { page.resize(375, 812); });
}
BENCHMARK(BM_DcPhoneHistoryOnThePage)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// A family's phone page at 375 x 812: a query of 1,000,000 readings, read,
// committed and drawn (lag_max_ms: the window's longest stall meanwhile).
template <class Page>
void phoneHistoryOnThePage(benchmark::State& state, const char* deviceId, std::string (*text)(const Rows&))
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<Page>(state, QString::fromLatin1(deviceId), text(rows), size_t(rows.count),
        [](Page& page) { page.resize(375, 812); });
}

std::string d4Answer(const Rows& rows)
{
    return testsupport::HistoryEnv::largeDcAnswer(rows.count, kEnd);
}

void BM_PhoneHistoryOnThePage(benchmark::State& state, const std::string& family)
{
    if (family == "D4")
        phoneHistoryOnThePage<DCCollectCloudDataMobilePage>(state, "D4A1000001", d4Answer);
    else if (family == "D9")
        phoneHistoryOnThePage<D9CloudDataMobilePage>(state, "D9A1000001", d9Answer);
    else
        phoneHistoryOnThePage<TempHumidityCloudDataMobilePage>(state, "E6A1000001", e6Answer);
}
BENCHMARK_CAPTURE(BM_PhoneHistoryOnThePage, D4, std::string("D4"))
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PhoneHistoryOnThePage, D9, std::string("D9"))
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PhoneHistoryOnThePage, E6, std::string("E6"))
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The A9's phone page with 1,000 cells more per row than the columns name:
// its own statistics card takes the figures of the commit.
void BM_A9PhoneThousandExtraCells(benchmark::State& state)
{
    const Rows rows { .count = int(state.range(0)), .markEvery = 100 };
    queryOnPage<ThreePhaseACA9CloudDataMobilePage>(state, QStringLiteral("A9A1000001"), a9Answer(rows, 1000),
        size_t(rows.count), [](ThreePhaseACA9CloudDataMobilePage& page) { page.resize(375, 812); });
}
BENCHMARK(BM_A9PhoneThousandExtraCells)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The phone's DC stack of 100,000 readings a channel: one zoom step (in or
// out, as a pinch makes it) and a pan of one chart, then the stack's three
// charts painted.
void BM_DcPhoneZoomAndPan(benchmark::State& state)
{
    const int count = int(state.range(0));
    testsupport::HistoryEnv env;
    DCCollectCloudDataMobilePage page(testsupport::HistoryEnv::device(QStringLiteral("D4A1000001")));
    page.resize(375, 812);
    page.show();
    CloudHistoryController& c = page.controller();
    c.setStartTime(kEnd.addDays(-12));
    c.setEndTime(kEnd);
    env.fake.service().addFault({ .path = "/v2/history/period",
        .rawBody = testsupport::HistoryEnv::largeDcAnswer(count, kEnd),
        .times = 1 });
    testsupport::runTask(c.getCloudData(), std::chrono::minutes(10));
    HistoryChartStack* stack = page.chartStack();
    TimeSeriesChart* chart = stack->chart(1);
    if (!testsupport::waitUntil(
            [&] {
                for (int i = 0; i < stack->chartCount(); ++i)
                    if (stack->chart(i)->pointCount(0) == 0)
                        return false;
                return true;
            },
            std::chrono::minutes(2)))
        state.SkipWithError("the history did not reach the page");
    page.setDisplayMode(0);
    page.showFullscreen();
    testsupport::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    int step = 0;
    for (auto _ : state) {
        // In to the deepest zoom and out again, panning along the way.
        const bool in = step++ % 20 < 10;
        chart->zoomBy(in ? 0.8 : 1.25, 0.5);
        chart->panBy(in ? 0.002 : -0.002);
        stack->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DcPhoneZoomAndPan)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}
