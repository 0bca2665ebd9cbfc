// The bus terminals under load. Micro: one serial chunk appended to a
// receive cache and box already at the 1 MiB bound (its cost must not grow
// with the cache), the frame tick after a burst that filled the cache, and
// the redraw of 1 MiB as spaced hex that an option change costs. Stream: a
// device sending 20,000 long chunks as fast as it can at the U4's page and
// the H5's serial tab (peak memory, the loop's lag, the backlog left when the
// last chunk left). Soak: the serial collector's terminal and the multimeter's
// CAN terminal open while the device simulator streams 11.5 kB/s of serial
// data and 1,000 CAN frames/s through a real broker, and the phone's CAN
// terminal under the same frames; reports the event loop's
// lag (a probe timer every 5 ms: how late the loop serves it), what reached
// the pages and resident memory at start and end (CORVANE_BENCH_SECONDS runs
// longer).
#include "bench_link.h"
#include "bench_support.h"
#include "controllers/page_services.h"
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_rx_cache.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "serial_page_open.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/simulator_process.h"
#include "support/temp_storage.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "widgets/frame_coalescer.h"
#include "widgets/terminal/cached_text_delegate.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/terminal/can_frame_table_view.h"
#include "widgets/terminal/uart_receive_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPaintEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{

void quietTerminalBench(QtMsgType, const QMessageLogContext&, const QString&) { }

QVariantMap serialMessage(int bytes)
{
    QVariantList data;
    for (int i = 0; i < bytes; ++i)
        data << (0x20 + i % 95);
    return { { "type", "serialRxData" }, { "data", data } };
}

// A terminal whose parameter stream the bench feeds by hand.
struct HandFedLink {
    std::function<void(const QVariantMap&)> listener;
    TerminalLink link()
    {
        return { [this](const QString&, std::function<void(const QVariantMap&)> fn) {
                    listener = std::move(fn);
                    return Subscription([this] { listener = nullptr; });
                },
            [](const QString&, int, const QList<int>&) { return true; } };
    }
};

// The cache alone: append plus the chunk's text, at the bound.
void BM_UartCacheAppendAtBound(benchmark::State& state)
{
    UartRxCache cache;
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray chunk(int(state.range(0)), 'x');
    while (cache.bytes() + chunk.size() <= UartRxCache::kMaxBytes)
        cache.append(now, chunk);
    const UartRxOptions hex { true, true, true };
    for (auto _ : state) {
        const int dropped = cache.append(now, chunk);
        QString text = UartRxCache::renderChunk(cache.chunks().back(), hex);
        benchmark::DoNotOptimize(dropped);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * chunk.size());
}
BENCHMARK(BM_UartCacheAppendAtBound)->Arg(128)->Arg(512);

// The whole path of a chunk in an open terminal: the terminal, the cache, the
// box's append and, at the bound, the cut of the oldest chunk from its start.
// Arguments: chunk bytes, then the cache's fill in KiB (1024: at the bound,
// every append cuts; 64: a small cache, kept small) to show the cost does not
// grow with the cache.
void BM_UartReceiveBoxAppendAtBound(benchmark::State& state)
{
    HandFedLink link;
    UartTerminal terminal(
        DeviceModel(QStringLiteral("U4A1000001"), QStringLiteral("bench"), QStringLiteral("U4")),
        link.link());
    terminal.start();
    UartReceiveView box(terminal);
    box.resize(800, 500);
    box.show();
    const QVariantMap message = serialMessage(int(state.range(0)));
    const qint64 fill = state.range(1) * 1024;
    auto refill = [&] {
        while (terminal.cache().bytes() + state.range(0) <= fill)
            link.listener(message);
        // Shown at its size, everything laid out before the clock runs.
        QCoreApplication::processEvents();
        box.flush();
    };
    refill();
    qint64 n = 0;
    for (auto _ : state) {
        // A chunk a frame: its cut and its append reach the box on their own.
        link.listener(message);
        box.flush();
        if (fill < UartRxCache::kMaxBytes && ++n % 64 == 0) {
            state.PauseTiming();
            terminal.clearReceive();
            refill();
            state.ResumeTiming();
        }
    }
    QCoreApplication::processEvents();
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["cache_kib"] = double(terminal.cache().bytes()) / 1024.0;
}
BENCHMARK(BM_UartReceiveBoxAppendAtBound)
    ->Args({ 128, 1024 })
    ->Args({ 128, 64 })
    ->Unit(benchmark::kMicrosecond);

// The frame tick after a burst of long chunks that filled the cache (1 MiB
// in 1 KiB chunks, as text or as spaced hex with times): what one tick of
// the box costs at most.
void BM_UartReceiveBoxTickAfterABurst(benchmark::State& state)
{
    HandFedLink link;
    UartTerminal terminal(
        DeviceModel(QStringLiteral("U4A1000001"), QStringLiteral("bench"), QStringLiteral("U4")),
        link.link());
    terminal.start();
    terminal.setHexReceive(state.range(0) != 0);
    terminal.setHexSpace(state.range(0) != 0);
    terminal.setShowTime(state.range(0) != 0);
    UartReceiveView box(terminal);
    box.resize(800, 500);
    box.show();
    const QVariantMap message = serialMessage(1024);
    for (auto _ : state) {
        for (int i = 0; i < 1024; ++i)
            link.listener(message);
        FrameCoalescer::shared().flush();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_UartReceiveBoxTickAfterABurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An option change at the bound: 1 MiB drawn again as spaced hex with times,
// the text alone and the box.
void BM_UartFullRenderSpacedHex(benchmark::State& state)
{
    UartRxCache cache;
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray chunk(128, 'x');
    while (cache.bytes() + chunk.size() <= UartRxCache::kMaxBytes)
        cache.append(now, chunk);
    for (auto _ : state) {
        QString text = cache.render({ true, true, false });
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * cache.bytes());
}
BENCHMARK(BM_UartFullRenderSpacedHex)->Unit(benchmark::kMillisecond);

void BM_UartReceiveBoxRedrawSpacedHex(benchmark::State& state)
{
    HandFedLink link;
    UartTerminal terminal(
        DeviceModel(QStringLiteral("U4A1000001"), QStringLiteral("bench"), QStringLiteral("U4")),
        link.link());
    terminal.start();
    UartReceiveView box(terminal);
    box.resize(800, 500);
    box.show();
    const QVariantMap message = serialMessage(128);
    while (terminal.cache().bytes() + 128 <= UartRxCache::kMaxBytes)
        link.listener(message);
    terminal.setHexReceive(true);
    bool spaced = false;
    for (auto _ : state) {
        spaced = !spaced;
        terminal.setHexSpace(spaced);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * terminal.cache().bytes());
}
BENCHMARK(BM_UartReceiveBoxRedrawSpacedHex)->Iterations(4)->Unit(benchmark::kMillisecond);

// The area every paint event asked for, in pixels, by the painted widget's
// class and name (CORVANE_BENCH_PAINTS=1 prints the largest at the end).
class PaintArea : public QObject
{
public:
    PaintArea() { qApp->installEventFilter(this); }
    ~PaintArea() override { qApp->removeEventFilter(this); }
    double pixels() const { return m_pixels; }
    void print() const
    {
        if (qEnvironmentVariableIntValue("CORVANE_BENCH_PAINTS") == 0)
            return;
        QList<std::pair<double, QString>> rows;
        for (auto it = m_byWidget.cbegin(); it != m_byWidget.cend(); ++it)
            rows.append({ it.value(), it.key() });
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (qsizetype i = 0; i < rows.size() && i < 15; ++i)
            fprintf(stderr, "%12.0f px  %s\n", rows[i].first, qPrintable(rows[i].second));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            double area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += double(r.width()) * double(r.height());
            m_pixels += area;
            QObject* named = watched;
            if (named->objectName() == QLatin1String("qt_scrollarea_viewport") && named->parent())
                named = named->parent();
            m_byWidget[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ')
                + named->objectName()]
                += area;
        }
        return false;
    }

private:
    double m_pixels = 0;
    QHash<QString, double> m_byWidget;
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The broker, the live link of a signed-in phone and the device simulator
// with the U4 and the H5, for the soaks.
struct LiveDevices {
    testsupport::TempStorage storage;
    testsupport::BrokerFixture broker { { { QStringLiteral("13800000001"), QStringLiteral("13800000001") },
        { QStringLiteral("device"), QStringLiteral("devpw") } } };
    testsupport::SimulatorProcess simulator;

    bool start(benchmark::State& state)
    {
        MqttMessageService* mqtt = connectBenchLink(
            storage, broker, { QStringLiteral("U4A1000001"), QStringLiteral("H5A1000001") });
        testsupport::SimulatorProcess::Options devices;
        devices.port = broker.port();
        devices.user = "device";
        devices.password = "devpw";
        devices.rate = 1;
        if (!mqtt || !simulator.start(devices)) {
            state.SkipWithError("no live link or simulator");
            return false;
        }
        return true;
    }
    ~LiveDevices()
    {
        simulator.stop();
        Registry::resetInstance();
    }
};

// Both terminals open against the simulator's streams.
void BM_TerminalsUnderStreams(benchmark::State& state)
{
    const int longer = qEnvironmentVariableIntValue("CORVANE_BENCH_SECONDS");
    const int seconds = longer > 0 ? longer : int(state.range(0));
    const QString u4 = QStringLiteral("U4A1000001");
    const QString h5 = QStringLiteral("H5A1000001");
    LiveDevices live;
    if (!live.start(state))
        return;
    testsupport::SimulatorProcess& simulator = live.simulator;
    const QtMessageHandler previous = qInstallMessageHandler(quietTerminalBench);
    for (auto _ : state) {
        UartRs485PanelDesktopPage uart(DeviceModel(u4, QStringLiteral("bench"), QStringLiteral("U4")),
            nullptr, PageServices::fromRegistry());
        uart.resize(1200, 800);
        uart.show();
        CanPanelDesktopPage can(DeviceModel(h5, QStringLiteral("bench"), QStringLiteral("H5")), nullptr,
            PageServices::fromRegistry());
        can.resize(1200, 800);
        can.show();
        simulator.control(
            "serial-stream " + u4.toLatin1() + " " + QByteArray::number(qint64(state.range(1))));
        simulator.control("can-stream " + h5.toLatin1() + " " + QByteArray::number(qint64(state.range(2))));
        // The first seconds fill the frame table; memory is taken then and
        // again once the serial cache has reached its bound.
        testsupport::waitUntil([&] { return can.terminal().frames().size() == 500 || state.range(2) == 0; });
        QCoreApplication::processEvents();
        const double rssStart = benchsupport::residentMiB();
        const qint64 rxBefore = uart.terminal().rxCount();
        const qint64 framesBefore = can.terminal().rxCount();
        QElapsedTimer clock;
        clock.start();
        const double uiCpuStart = threadCpuSeconds();
        auto* cells = qobject_cast<CachedTextDelegate*>(can.frameTable()->itemDelegate());
        const qint64 cellsBefore = cells ? cells->cachedDraws() : 0;
        const qint64 copiesBefore = cells ? cells->pictureDraws() : 0;
        benchsupport::LoopLagProbe probe(clock);
        probe.start();
        PaintArea painted;
        double rssPeak = rssStart;
        double rssAtBound = 0;
        QTimer memory;
        QObject::connect(&memory, &QTimer::timeout, [&] {
            rssPeak = std::max(rssPeak, benchsupport::residentMiB());
            if (rssAtBound == 0 && uart.terminal().cache().bytes() + 1024 >= UartRxCache::kMaxBytes)
                rssAtBound = benchsupport::residentMiB();
        });
        memory.start(1000);
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        memory.stop();
        simulator.control("serial-stream " + u4.toLatin1() + " 0");
        simulator.control("can-stream " + h5.toLatin1() + " 0");
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        // This thread is the UI thread: the pages, the live link's decoding and delivery.
        state.counters["ui_thread_cpu_share"] = (threadCpuSeconds() - uiCpuStart) / elapsed;
        state.counters["serial_bytes_per_s"] = double(uart.terminal().rxCount() - rxBefore) / elapsed;
        state.counters["can_frames_per_s"] = double(can.terminal().rxCount() - framesBefore) / elapsed;
        state.counters["serial_cache_kib"] = double(uart.terminal().cache().bytes()) / 1024.0;
        state.counters["painted_mpx_per_s"] = painted.pixels() / 1e6 / elapsed;
        state.counters["can_cells_drawn_per_s"]
            = cells ? double(cells->cachedDraws() - cellsBefore) / elapsed : 0;
        state.counters["can_cells_copied_per_s"]
            = cells ? double(cells->pictureDraws() - copiesBefore) / elapsed : 0;
        painted.print();
        probe.report(state);
        state.counters["rss_start_mib"] = rssStart;
        state.counters["rss_peak_mib"] = rssPeak;
        state.counters["rss_at_serial_bound_mib"] = rssAtBound;
        state.counters["rss_end_mib"] = benchsupport::residentMiB();
    }
    qInstallMessageHandler(previous);
}
// Seconds, serial bytes/s, CAN frames/s.
BENCHMARK(BM_TerminalsUnderStreams)
    ->Args({ 120, 11500, 1000 })
    ->Args({ 30, 11500, 1000 })
    ->Args({ 30, 11500, 0 })
    ->Args({ 30, 0, 1000 })
    ->Args({ 30, 0, 0 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The phone's CAN terminal (375 x 812) while the simulator streams CAN frames
// through the broker: the share of a core the UI thread takes, the frames
// that reached the page, and the rows the list has in view of the 500 it
// holds (a table view asks for and paints only those).
void BM_MobileCanPageUnderFrames(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const QString h5 = QStringLiteral("H5A1000001");
    LiveDevices live;
    if (!live.start(state))
        return;
    ScreenUtil::setScreenSize(QSize(375, 812));
    const QtMessageHandler previous = qInstallMessageHandler(quietTerminalBench);
    for (auto _ : state) {
        CanPanelMobilePage can(DeviceModel(h5, QStringLiteral("bench"), QStringLiteral("H5")), nullptr,
            PageServices::fromRegistry());
        can.resize(375, 812);
        can.show();
        live.simulator.control(
            "can-stream " + h5.toLatin1() + " " + QByteArray::number(qint64(state.range(1))));
        testsupport::waitUntil([&] { return can.terminal().frames().size() == 500; });
        QCoreApplication::processEvents();
        const qint64 framesBefore = can.terminal().rxCount();
        QElapsedTimer clock;
        clock.start();
        const double uiCpuStart = threadCpuSeconds();
        benchsupport::LoopLagProbe probe(clock);
        probe.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        live.simulator.control("can-stream " + h5.toLatin1() + " 0");
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        state.counters["ui_thread_cpu_share"] = (threadCpuSeconds() - uiCpuStart) / elapsed;
        state.counters["can_frames_per_s"] = double(can.terminal().rxCount() - framesBefore) / elapsed;
        CanFrameTableView* list = can.frameList();
        const int first = list->rowAt(0);
        const int last = list->rowAt(list->viewport()->height() - 1);
        state.counters["rows_held"] = can.frameModel()->rowCount();
        state.counters["rows_in_view"]
            = first < 0 ? 0 : (last < 0 ? can.frameModel()->rowCount() : last) - first + 1;
        probe.report(state);
    }
    qInstallMessageHandler(previous);
}
// Seconds, CAN frames/s.
BENCHMARK(BM_MobileCanPageUnderFrames)->Args({ 30, 1000 })->Iterations(1)->Unit(benchmark::kSecond);

// The serial chunks the bench's device streams: 83 frames of 1,000 to 1,082
// printable bytes.
std::vector<QByteArray> serialChunkFrames(const QString& id)
{
    std::vector<QByteArray> frames;
    for (int i = 0; i < 83; ++i) {
        QByteArray data(1000 + i, Qt::Uninitialized);
        for (int b = 0; b < data.size(); ++b)
            data[b] = char(0x20 + (i * 7 + b) % 95);
        frames.push_back(DeviceFrame::build(id, 0x0C05, data));
    }
    return frames;
}

// CORVANE_BENCH_HEX=1: the data as spaced hex with times.
void showHexWhenAsked(UartTerminal& terminal)
{
    if (qEnvironmentVariableIntValue("CORVANE_BENCH_HEX") != 0) {
        terminal.setHexReceive(true);
        terminal.setHexSpace(true);
        terminal.setShowTime(true);
    }
}

// What reached the page, how long after the last chunk left the marker was
// shown, and the resident memory.
void reportSerialRun(benchmark::State& state, const UartTerminal& terminal, qint64 shownAt, qint64 sentAt,
    double rssStart, double rssPeak)
{
    state.counters["received_chunks"] = double(terminal.rxCount()) / 1041.0;
    state.counters["serial_bytes_per_s"] = double(terminal.rxCount()) / (double(shownAt) / 1000.0);
    state.counters["tail_ms"] = double(shownAt - sentAt);
    state.counters["rss_start_mib"] = rssStart;
    state.counters["rss_peak_mib"] = rssPeak;
    state.counters["rss_end_mib"] = benchsupport::residentMiB();
}

// A device streaming serial chunks of 1,000 to 1,082 bytes (the longest a
// frame carries) as fast as its client sends them, through a real broker, at
// the U4's serial page (0) or the H5's serial tab (1), both on the desktop
// page set, and then a parameter report as the end marker: resident memory
// at its peak and after the stream, the event loop's lag, what reached the
// page, and how long after the last chunk left the marker was shown (the
// backlog the page still had to work through). CORVANE_BENCH_HEX=1 shows the
// data as spaced hex with times.
void BM_SerialPageUnderFastStream(benchmark::State& state)
{
    const bool h5 = state.range(0) == 1;
    const int chunks = int(state.range(1));
    const QString id = h5 ? QStringLiteral("H5A1000001") : QStringLiteral("U4A1000001");
    testsupport::TempStorage storage;
    testsupport::BrokerFixture broker { { { QStringLiteral("13800000001"), QStringLiteral("13800000001") },
        { QStringLiteral("device"), QStringLiteral("devpw") } } };
    MqttMessageService* mqtt = connectBenchLink(storage, broker, { id });
    DeviceClient device(
        QStringLiteral("127.0.0.1"), broker.port(), QStringLiteral("device"), QStringLiteral("devpw"));
    if (!mqtt || !device.connect()) {
        state.SkipWithError("no live link or device client");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(quietTerminalBench);
    const std::vector<QByteArray> frames = serialChunkFrames(id);
    // 115200 baud: the page shows it once every chunk before it was taken.
    const QByteArray marker = DeviceFrame::build(id, 0x0C04, QByteArray::fromHex("0c000003"));
    const QString topic = QStringLiteral("device_txd/") + id;
    for (auto _ : state) {
        OpenSerialPage open;
        UartRs485PanelDesktopPage* page = open.show(id, h5);
        if (!page) {
            state.SkipWithError("no serial page");
            break;
        }
        UartTerminal& terminal = page->terminal();
        showHexWhenAsked(terminal);
        QCoreApplication::processEvents();
        const double rssStart = benchsupport::residentMiB();
        double rssPeak = rssStart;
        QElapsedTimer clock;
        clock.start();
        benchsupport::LoopLagProbe probe(clock);
        probe.start();
        QTimer memory;
        QObject::connect(
            &memory, &QTimer::timeout, [&] { rssPeak = std::max(rssPeak, benchsupport::residentMiB()); });
        memory.start(50);
        std::atomic<qint64> sentAt { -1 };
        std::thread publisher([&] {
            benchsupport::pinPublisher();
            for (int i = 0; i < chunks; ++i)
                device.send(topic, frames[size_t(i) % frames.size()]);
            device.publish(topic, marker);
            sentAt = clock.elapsed();
        });
        const bool shown = testsupport::waitUntil(
            [&] { return terminal.baudRate() == QLatin1String("115200"); }, std::chrono::seconds(300));
        const qint64 shownAt = clock.elapsed();
        publisher.join();
        rssPeak = std::max(rssPeak, benchsupport::residentMiB());
        probe.stop();
        memory.stop();
        if (!shown) {
            state.SkipWithError("the end marker never reached the page");
            break;
        }
        reportSerialRun(state, terminal, shownAt, sentAt, rssStart, rssPeak);
        probe.report(state);
    }
    qInstallMessageHandler(previous);
    Registry::resetInstance();
}
// Page (0 the U4's page, 1 the H5's serial tab), chunks.
BENCHMARK(BM_SerialPageUnderFastStream)
    ->Args({ 0, 20000 })
    ->Args({ 1, 20000 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}
