// An open DC collector panel offered 10,000 frames per second through the path
// the application runs: the live link's decoder, the device stream, the device
// registry (the device's record and reactive copy) and the panel's reading
// rule, its throttled redraw of chart, list, cards and frame, and the widgets'
// paint. The registry loads its device list from the service stand-in, as at
// sign-in (the multimeter's feed changes its gear now and then). Reports readings taken in per second,
// event-loop lag (a probe timer every 5 ms: how late the loop serves it) and resident memory at start and
// end.
//
// Two feeds: frames handed to the live link's decoder on the UI thread
// (BM_PanelLiveThroughTheRegistry), and frames a device publishes to a real
// Mosquitto broker, which the live link receives on its network thread and
// re-posts to the UI thread (BM_PanelLiveThroughTheBroker). That device is a
// process of its own (the program re-run with --publish-feed), on cores apart
// from the bench's: CORVANE_PUBLISHER_CPUS (e.g. "12" or "10-12"), by default
// every core outside the bench's own affinity set, so the publisher takes
// nothing from the client it feeds. The broker moves to those cores too (it
// stands for the service's, on another machine). The publisher reports the
// rate it kept up by its own clock (publisher_rate_per_s).
//
// The phone's DC page takes the broker's feed too
// (BM_MobileDCPanelThroughTheBroker): its core debounces, so the bench also
// counts the redraws during the feed and after its last reading, and how long
// after that reading the last redraw was done.
#include "bench_support.h"
#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/fake_service_fixture.h"
#include "views/desktop/panels/battery_pack/batt_collect_family.h"
#include "views/desktop/panels/dc/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc/multi_channel_dc_collect_family.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/three_phase_ac/three_phase_ac_collect_family.h"
#include "views/mobile/panels/dc/dc_collect_panel_mobile_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace
{

void quietBench(QtMsgType, const QMessageLogContext&, const QString&) { }

QByteArray dcFrame(const QString& id, quint32 uv)
{
    QByteArray p = QByteArray::fromHex("0000000003");
    for (auto [type, value] : { std::pair { 1, uv }, std::pair { 3, 2000000u }, std::pair { 4, 3000000u } }) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return DeviceFrame::build(id, 0x0A05, p);
}

using benchsupport::residentMiB;

// One D7 frame (0x1105): both channels' mV, mA, 0.01 W, then the counters.
QByteArray d7Frame(const QString& id, quint32 mv)
{
    QByteArray p(5, 0);
    auto signedValue = [&](qint64 v) {
        p.append(char(v < 0 ? 1 : 0));
        DeviceFrame::put32(p, quint32(std::llabs(v)));
    };
    for (qint64 ch : { 1, 2 }) {
        signedValue(qint64(mv) * ch);
        signedValue(1500 * ch);
        signedValue(qint64(mv) * 15 / 100 * ch);
        DeviceFrame::put32(p, 1200);
        DeviceFrame::put32(p, 30);
    }
    return DeviceFrame::build(id, 0x1105, p);
}

// One E6 frame (0x0A05): temperature (record 7) and humidity (record 13) in
// thousandths; the humidity follows the temperature's swing.
QByteArray e6Frame(const QString& id, quint32 milli)
{
    QByteArray p = QByteArray::fromHex("0000000002");
    for (auto [type, value] : { std::pair { 7, milli }, std::pair { 13, 45000u + (milli % 1000) } }) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, value);
    }
    return DeviceFrame::build(id, 0x0A05, p);
}

// One D8 frame (0x1005) as the simulator sends it: 16 cells near 3.3 V
// around `mv`, the second temperature sensor absent.
QByteArray d8Frame(const QString& id, quint32 mv)
{
    QByteArray p = QByteArray::fromHex("00020010");
    p += QByteArray::fromHex("00012c"); // 3.00 A
    p += QByteArray::fromHex("000109"); // 26.5 ℃
    p += QByteArray::fromHex("00ffff");
    QByteArray cells;
    quint32 total = 0;
    for (int c = 0; c < 32; ++c) {
        const quint32 v = c < 16 ? mv + quint32(c) : 0;
        total += v;
        cells.append(char((v >> 8) & 0xFF));
        cells.append(char(v & 0xFF));
    }
    p.append(char(((total / 10) >> 8) & 0xFF));
    p.append(char((total / 10) & 0xFF));
    return DeviceFrame::build(id, 0x1005, p + cells);
}

// One A9 frame (0x0F05, 103 bytes): the totals and energies, the three
// phases around `dv` tenths of a volt, the frequency, the neutral current and
// the three temperatures.
QByteArray a9Frame(const QString& id, quint32 dv)
{
    QByteArray p;
    auto put2 = [&](quint32 v) {
        p.append(char((v >> 8) & 0xFF));
        p.append(char(v & 0xFF));
    };
    for (quint32 v : { 123456u, 2345u, 34500u, 1200u })
        DeviceFrame::put32(p, v);
    DeviceFrame::put32(p, 41000); // phase A energies
    DeviceFrame::put32(p, 780);
    for (int phase = 0; phase < 3; ++phase) {
        if (phase > 0) {
            DeviceFrame::put32(p, 41000 + 10 * phase);
            DeviceFrame::put32(p, 780);
        }
        put2(dv + 10 * phase);
        DeviceFrame::put32(p, 5000 + 100 * phase);
        DeviceFrame::put32(p, 11500);
        DeviceFrame::put32(p, 400);
        put2(985);
    }
    put2(5000);
    DeviceFrame::put32(p, 120);
    for (int phase = 0; phase < 3; ++phase) {
        p.append(char(0));
        put2(250 + quint32(phase));
    }
    return DeviceFrame::build(id, 0x0F05, p);
}

// One H4 or H5 reading (0x0805): interval, gear, sign, magnitude in the gear's base
// unit, unit code 0.
QByteArray h4Frame(const QString& id, int gear, quint32 value)
{
    QByteArray p = QByteArray::fromHex("000a");
    p.append(char(gear));
    p.append(char(0));
    DeviceFrame::put32(p, value);
    p.append(char(0));
    return DeviceFrame::build(id, 0x0805, p);
}

// A value swinging around `base` by `swing`, frame by frame.
quint32 swingAt(quint32 base, double swing, qint64 n)
{
    return base + quint32(swing * std::sin(double(n) / 40.0));
}

const QString kBenchPhone = QStringLiteral("13800000001");
const QString kBenchDevice = QStringLiteral("D4A1000001"); // the seed's D4 of that account

// What a device of a family sends: its frame, around `base` by `swing`.
struct BenchFeed {
    const PanelFamily& family;
    QString id;
    std::function<QByteArray(const QString&, quint32)> frame;
    quint32 base;
    double swing;

    // The n-th frame when it depends on more than the value (a gear); empty: `frame`.
    std::function<QByteArray(const QString&, qint64 n)> nth = {};

    QByteArray at(qint64 n) const { return nth ? nth(id, n) : frame(id, swingAt(base, swing, n)); }
    QByteArray filler(int i) const { return frame(id, base + quint32(i)); }
};

// The signed-in account, its registry and live link, as after sign-in. With a
// broker the live link connects to it; without one frames are handed to its
// decoder directly.
struct PanelBenchStack {
    QTemporaryDir dir;
    std::unique_ptr<testsupport::FakeServiceFixture> service;
    MqttMessageService* mqtt = nullptr;
    DeviceController* devices = nullptr;
    std::optional<DeviceModel> device;

    bool start(const testsupport::BrokerFixture* broker, const QString& id)
    {
        StorageService::Options o;
        o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        o.keychainService = QStringLiteral("corvane-bench");
        StorageService::setInstance(std::make_unique<StorageService>(o));
        testsupport::runTask(StorageService::instance().init());
        testsupport::runTask(StorageService::instance().saveUserPhone(kBenchPhone));
        Registry::resetInstance();
        service = std::make_unique<testsupport::FakeServiceFixture>();
        service->signIn(kBenchPhone);
        mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
        if (broker) {
            qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
            mqtt->setTestModeProvider([] { return false; });
            mqtt->setPortOverride(broker->port());
        }
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        // The registry subscribes the device's stream once the list is loaded.
        testsupport::waitUntil(
            [&] { return mqtt->getDeviceStream(id)->hasListener(); }, std::chrono::seconds(10));
        if (broker && !testsupport::waitUntil([&] { return mqtt->isConnected(); }, std::chrono::seconds(10)))
            return false;
        // Frames count from the broker's confirmation of the device's topic.
        if (broker
            && !testsupport::waitUntil(
                [&] { return broker->log().contains(QStringLiteral(" device_txd/") + id); },
                std::chrono::seconds(10)))
            return false;
        for (const DeviceModel& d : devices->getDevicesForView())
            if (d.deviceId == id)
                device = d;
        return device.has_value();
    }
    ~PanelBenchStack()
    {
        Registry::resetInstance();
        service.reset();
        StorageService::resetInstance();
    }
};

constexpr int kFillFrames = 1999;

// The page under test over the device, shown at its platform's size.
struct OpenPanel {
    std::unique_ptr<QWidget> page;
    MeasuringPanelBase* core = nullptr;
};
using PanelMaker = std::function<OpenPanel(const DeviceModel&)>;

// The desktop's page of the family, 1200 x 800.
PanelMaker desktopPanel(const PanelFamily& family)
{
    return [&family](const DeviceModel& device) {
        auto view
            = std::make_unique<MeasuringPanelView>(family, device, nullptr, PageServices::fromRegistry());
        view->resize(1200, 800);
        MeasuringPanelBase* core = &view->core();
        return OpenPanel { std::move(view), core };
    };
}

// The phone's DC page, 375 x 812.
OpenPanel mobileDcPanel(const DeviceModel& device)
{
    auto page = std::make_unique<DCCollectPanelMobilePage>(device, nullptr, PageServices::fromRegistry());
    page->resize(375, 812);
    MeasuringPanelBase* core = page->core();
    return OpenPanel { std::move(page), core };
}

// How long the bench watches for redraws after the last reading: past the
// slowest pace, the desktop's trailing redraw within a second.
constexpr int kSettleMs = 1500;

// Runs an open panel for `seconds` while `startFeed` offers frames, and
// reports what it took in, the loop's lag and memory, and the redraws during
// the feed and after its last reading. startFeed gets the
// clock; the returned function stops the feed and answers how many frames
// were offered. Frames lost on the way (in the fill or the run, at the live
// link or after it) end the run with an error that says how many and where.
void runOpenPanel(benchmark::State& state, MqttMessageService& mqtt, const PanelMaker& makePanel,
    const DeviceModel& device, int seconds, const std::function<void(MeasuringPanelBase&)>& fill,
    const std::function<std::function<qint64()>(const QElapsedTimer&)>& startFeed,
    const std::function<void(MeasuringPanelBase&, qint64 expected)>& drain)
{
    QElapsedTimer clock;
    clock.start();
    // Records the live link decoded for the device, whoever takes them, and
    // when the last came.
    qint64 arrived = 0;
    qint64 lastArrivalNs = 0;
    qint64 firstFeedFrame = -1;
    qint64 firstFeedNs = 0;
    qint64 longestGapNs = 0; // between two of the feed's readings
    qint64 longestGapEndNs = 0;
    auto arrivals = mqtt.getDeviceStream(device.deviceId)->listen([&](const MeasurementPtr&) {
        ++arrived;
        const qint64 now = clock.nsecsElapsed();
        if (arrived == firstFeedFrame)
            firstFeedNs = now;
        else if (firstFeedNs && now - lastArrivalNs > longestGapNs) {
            longestGapNs = now - lastArrivalNs;
            longestGapEndNs = now;
        }
        lastArrivalNs = now;
    });
    OpenPanel panel = makePanel(device);
    MeasuringPanelBase& core = *panel.core;
    // Connected after the page's own handler: the time is that of a redraw done.
    std::vector<qint64> redraws;
    QObject::connect(&core, &MeasuringPanelBase::redraw, [&] { redraws.push_back(clock.nsecsElapsed()); });
    panel.page->show();
    // A full buffer first, so that every redraw works on a full buffer.
    const qint64 fillBefore = core.receivedCount();
    fill(core);
    const qint64 fillTaken = core.receivedCount() - fillBefore;
    state.counters["fill_offered"] = kFillFrames;
    state.counters["fill_arrived"] = double(arrived);
    state.counters["fill_taken"] = double(fillTaken);
    if (fillTaken < kFillFrames) {
        state.SkipWithError(QStringLiteral("the fill lost %1 of %2 frames (%3 arrived at the live link)")
                                .arg(kFillFrames - fillTaken)
                                .arg(kFillFrames)
                                .arg(arrived)
                                .toStdString()
                                .c_str());
        return;
    }
    const double rssStart = residentMiB();
    const qint64 takenBefore = core.receivedCount();
    const qint64 arrivedBefore = arrived;
    firstFeedFrame = arrivedBefore + 1;

    const qint64 runStartNs = clock.nsecsElapsed();
    benchsupport::LoopLagProbe probe(clock);
    probe.start();
    std::function<qint64()> stopFeed = startFeed(clock);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // The lag is the feed's: stopping the publisher is the bench's own business.
    probe.stop();
    const qint64 sent = stopFeed();
    const double elapsed = double(clock.nsecsElapsed() - runStartNs) / 1e9;
    const double taken = double(core.receivedCount() - takenBefore);
    // What was still on its way when the feed stopped: the panel's backlog.
    drain(core, takenBefore + sent);
    const qint64 takenAll = core.receivedCount() - takenBefore;
    const qint64 arrivedAll = arrived - arrivedBefore;
    const double backlog = double(takenAll) - taken;
    // The redraws the last reading brings.
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    const auto firstAfter = std::upper_bound(redraws.begin(), redraws.end(), lastArrivalNs);
    // From the feed's first reading: the fill's own redraw may come before it.
    const auto duringFeed = std::count_if(
        redraws.begin(), firstAfter, [&](qint64 t) { return firstFeedNs && t > firstFeedNs; });
    state.counters["redraws_during_feed"] = double(duringFeed);
    // A gap past a debounced pace lets a redraw in during the feed.
    state.counters["longest_gap_ms"] = double(longestGapNs) / 1e6;
    state.counters["longest_gap_end_s"] = double(longestGapEndNs - firstFeedNs) / 1e9;
    state.counters["redraws_after_last"] = double(redraws.end() - firstAfter);
    state.counters["last_redraw_after_ms"]
        = firstAfter == redraws.end() ? -1.0 : double(redraws.back() - lastArrivalNs) / 1e6;
    state.counters["offered"] = double(sent);
    state.counters["arrived"] = double(arrivedAll);
    state.counters["taken"] = double(takenAll);
    state.counters["offered_per_s"] = double(sent) / elapsed;
    state.counters["taken_per_s"] = taken / elapsed;
    state.counters["taken_share"] = sent ? taken / double(sent) : 0;
    state.counters["backlog_at_stop"] = backlog;
    probe.report(state);
    state.counters["rss_start_mib"] = rssStart;
    state.counters["rss_end_mib"] = residentMiB();
    if (takenAll < sent)
        state.SkipWithError(
            QStringLiteral("lost %1 of %2 frames offered: %3 arrived at the live link, %4 taken")
                .arg(sent - takenAll)
                .arg(sent)
                .arg(arrivedAll)
                .arg(takenAll)
                .toStdString()
                .c_str());
}

int benchSeconds(const benchmark::State& state)
{
    // CORVANE_BENCH_SECONDS runs longer, e.g. 600 for the ten-minute memory check.
    const int longer = qEnvironmentVariableIntValue("CORVANE_BENCH_SECONDS");
    return longer > 0 ? longer : int(state.range(0));
}

// The panel of the feed's device fed `framesPerSecond` frames handed to the
// live link's decoder on the UI thread.
void runInProcess(benchmark::State& state, const BenchFeed& feed)
{
    const PanelMaker makePanel = desktopPanel(feed.family);
    const int seconds = benchSeconds(state);
    const int framesPerSecond = int(state.range(1));
    PanelBenchStack stack;
    if (!stack.start(nullptr, feed.id)) {
        state.SkipWithError("the registry lacks the device");
        return;
    }
    MqttMessageService* mqtt = stack.mqtt;
    const QtMessageHandler previous = qInstallMessageHandler(quietBench);
    for (auto _ : state) {
        auto fill = [&](MeasuringPanelBase&) {
            for (int i = 0; i < kFillFrames; ++i)
                mqtt->_dataSeparate(feed.filler(i));
            QCoreApplication::processEvents();
        };
        // The device side keeps to its rate by the clock: each tick sends the
        // frames that are due, so a slow loop gets bursts, as from a broker.
        QTimer device;
        qint64 sent = 0;
        auto startFeed = [&](const QElapsedTimer& clock) -> std::function<qint64()> {
            device.setTimerType(Qt::PreciseTimer);
            device.setInterval(1);
            QObject::connect(&device, &QTimer::timeout, [&] {
                const qint64 due = clock.nsecsElapsed() * framesPerSecond / 1000000000LL;
                for (; sent < due; ++sent)
                    mqtt->_dataSeparate(feed.at(sent));
            });
            device.start();
            return [&] {
                device.stop();
                return sent;
            };
        };
        auto drain = [](MeasuringPanelBase&, qint64) { QCoreApplication::processEvents(); };
        runOpenPanel(state, *stack.mqtt, makePanel, *stack.device, seconds, fill, startFeed, drain);
    }
    qInstallMessageHandler(previous);
}

void BM_PanelLiveThroughTheRegistry(benchmark::State& state)
{
    runInProcess(state, { DCCollect::family(), kBenchDevice, dcFrame, 12000000, 1e6 });
}
BENCHMARK(BM_PanelLiveThroughTheRegistry)->Args({ 20, 10000 })->Iterations(1)->Unit(benchmark::kSecond);

// The two-channel DC panel at the device's fastest pace and far above it.
void BM_MultiChannelPanelLive(benchmark::State& state)
{
    runInProcess(
        state, { MultiChannelDCCollect::family(), QStringLiteral("D7A1000001"), d7Frame, 12000, 300 });
}
BENCHMARK(BM_MultiChannelPanelLive)
    ->Args({ 20, 100 })
    ->Args({ 20, 10000 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The E6 panel (two stacked charts) at 100 frames a second.
void BM_TempHumidityPanelLive(benchmark::State& state)
{
    runInProcess(state,
        { TemperatureCollect::tempHumidityFamily(), QStringLiteral("E6A1000001"), e6Frame, 23000, 1500 });
}
BENCHMARK(BM_TempHumidityPanelLive)->Args({ 20, 100 })->Iterations(1)->Unit(benchmark::kSecond);

// The D8 panel (32 tiles, 24 list columns) at the simulator's 100 frames a second.
void BM_BattPackPanelLive(benchmark::State& state)
{
    runInProcess(state, { BattCollect::family(), QStringLiteral("D8B1000001"), d8Frame, 3290, 20 });
}
BENCHMARK(BM_BattPackPanelLive)->Args({ 20, 100 })->Iterations(1)->Unit(benchmark::kSecond);

// The A9 panel (four cards, twelve series, the 34-column list) at 100 frames a second.
void BM_ThreePhaseA9PanelLive(benchmark::State& state)
{
    runInProcess(state,
        { ThreePhaseACCollect::family(ThreePhaseACCollect::Model::A9), QStringLiteral("A9A1000001"), a9Frame,
            2300, 50 });
}
BENCHMARK(BM_ThreePhaseA9PanelLive)->Args({ 20, 100 })->Iterations(1)->Unit(benchmark::kSecond);

// A multimeter's feed: 3.3 V ± 0.5 V, the gear changing between 1 and 4
// every 500 frames (each change empties the buffer and redraws at once).
BenchFeed multimeterFeed(Multimeter::Model model, const QString& id)
{
    BenchFeed feed { Multimeter::family(model), id,
        [](const QString& id, quint32 uv) { return h4Frame(id, 1, uv); }, 3300000, 500000 };
    feed.nth = [](const QString& id, qint64 n) {
        const int gear = (n / 500) % 2 ? 4 : 1;
        return h4Frame(id, gear, quint32(3300000 + 500000 * std::sin(double(n) / 40.0)));
    };
    return feed;
}

// The H4 panel at 100 frames a second.
void BM_MultimeterPanelLive(benchmark::State& state)
{
    runInProcess(state, multimeterFeed(Multimeter::Model::NoLcd, QStringLiteral("H4A1000001")));
}
BENCHMARK(BM_MultimeterPanelLive)->Args({ 20, 100 })->Iterations(1)->Unit(benchmark::kSecond);

// The colour-screen multimeter's tab 0 (its own header and button panel
// around the unthinned chart and the list) at 100 frames a second.
void BM_ColourScreenMultimeterPanelLive(benchmark::State& state)
{
    runInProcess(state, multimeterFeed(Multimeter::Model::ColourScreen, QStringLiteral("H5A1000001")));
}
BENCHMARK(BM_ColourScreenMultimeterPanelLive)->Args({ 20, 100 })->Iterations(1)->Unit(benchmark::kSecond);

// The broker bench's device: a process of its own (this program with
// --publish-feed host port rate). It connects, says "ready", then takes one
// command a line on its standard input:
//   fill <count>  sends filler frames 0..count-1, answers "filled <refused>";
//   start         publishes the feed's frames at `rate` a second, by the clock
//                 (a late thread catches up in a burst), until
//   stop          (or the end of the input), answered
//                 "sent <frames> <refused> <nanoseconds it published>".
// It runs on the cores CORVANE_PUBLISHER_CPUS names, else on those outside the
// affinity set it was started with (the bench's), when there are any.
const BenchFeed& brokerFeed()
{
    static const BenchFeed feed { DCCollect::family(), kBenchDevice, dcFrame, 12000000, 1e6 };
    return feed;
}

int publishFeed(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    benchsupport::pinPublisher();
    const BenchFeed& feed = brokerFeed();
    const QString topic = QStringLiteral("device_txd/") + feed.id;
    DeviceClient device(
        QString::fromLatin1(argv[2]), std::atoi(argv[3]), QStringLiteral("device"), QStringLiteral("devpw"));
    const qint64 framesPerSecond = std::atoll(argv[4]);
    if (!device.connect())
        return 3;
    std::cout << "ready" << std::endl;
    std::atomic<bool> running { false };
    std::thread sender;
    qint64 sent = 0;
    qint64 publishedNs = 0;
    std::atomic<qint64> refused { 0 };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("fill ", 0) == 0) {
            const int count = std::atoi(line.c_str() + 5);
            int fillRefused = 0;
            for (int i = 0; i < count; ++i)
                if (!device.send(topic, feed.filler(i)))
                    ++fillRefused;
            std::cout << "filled " << fillRefused << std::endl;
        } else if (line == "start" && !sender.joinable()) {
            running.store(true);
            sender = std::thread([&] {
                QElapsedTimer own;
                own.start();
                qint64 n = 0;
                while (running.load()) {
                    const qint64 due = own.nsecsElapsed() * framesPerSecond / 1000000000LL;
                    for (; n < due; ++n)
                        if (!device.send(topic, feed.at(n)))
                            refused.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                sent = n;
                publishedNs = own.nsecsElapsed();
            });
        } else if (line == "stop") {
            break;
        }
    }
    running.store(false);
    if (sender.joinable())
        sender.join();
    std::cout << "sent " << sent << " " << refused.load() << " " << publishedNs << std::endl;
    return 0;
}

// The parent's end of the publishing process.
class PublisherProcess
{
public:
    bool start(const testsupport::BrokerFixture& broker, int framesPerSecond)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--publish-feed"), broker.host(), QString::number(broker.port()),
                QString::number(framesPerSecond) });
        return m_process.waitForStarted(5000) && answer().startsWith("ready");
    }
    // Filler frames 0..count-1; the answer is how many the device's client refused.
    int fill(int count)
    {
        command("fill " + QByteArray::number(count));
        return answer().split(' ').value(1).toInt();
    }
    void startFeed() { command("start"); }
    struct Sent {
        qint64 frames = 0;
        qint64 refused = 0;
        qint64 publishedNs = 0; // by the publisher's own clock
    };
    // Stops the feed.
    Sent stopFeed()
    {
        command("stop");
        const QList<QByteArray> words = answer().split(' ');
        testsupport::waitUntil(
            [&] { return m_process.state() == QProcess::NotRunning; }, std::chrono::seconds(10));
        return { words.value(1).toLongLong(), words.value(2).toLongLong(), words.value(3).toLongLong() };
    }
    ~PublisherProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }

private:
    void command(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(5000);
    }
    // Waits in the event loop: the panel keeps taking what the broker
    // delivers meanwhile (a blocked loop would hold the readings back and
    // let a debounced redraw in between them).
    QByteArray answer()
    {
        if (!testsupport::waitUntil([&] { return m_process.canReadLine(); }, std::chrono::seconds(30)))
            return {};
        return m_process.readLine().trimmed();
    }
    QProcess m_process;
};

// The broker's feed into the page `makePanel` opens.
void runThroughTheBroker(benchmark::State& state, const PanelMaker& makePanel)
{
    const int seconds = benchSeconds(state);
    const int framesPerSecond = int(state.range(1));
    testsupport::BrokerFixture broker { { { kBenchPhone, kBenchPhone },
        { QStringLiteral("device"), QStringLiteral("devpw") } } };
    broker.setLogEveryMessage(false);
    if (!broker.start()) {
        state.SkipWithError("no broker");
        return;
    }
    // The broker stands for the service's, which runs on another machine: it
    // takes its cores from the peers', as the publisher does, not from the
    // client's.
    const bool brokerApart = benchsupport::pinToPeerCpus(pid_t(broker.processId()));
    const BenchFeed& feed = brokerFeed();
    PanelBenchStack stack;
    if (!stack.start(&broker, feed.id)) {
        state.SkipWithError("the live link did not come up with D4A1000001");
        return;
    }
    PublisherProcess device;
    if (!device.start(broker, framesPerSecond)) {
        state.SkipWithError("the publishing process did not connect");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(quietBench);
    for (auto _ : state) {
        state.counters["broker_on_peer_cpus"] = brokerApart ? 1 : 0;
        // In steps the broker's queue for one client holds (it drops QoS 0
        // messages past its bound when a burst outruns the subscriber's socket).
        auto fill = [&](MeasuringPanelBase& core) {
            constexpr int kStep = 250;
            int refused = 0;
            const qint64 before = core.receivedCount();
            for (int done = 0; done < kFillFrames;) {
                const int step = qMin(kStep, kFillFrames - done);
                refused += device.fill(step);
                done += step;
                testsupport::waitUntil(
                    [&] { return core.receivedCount() - before >= done; }, std::chrono::seconds(10));
            }
            // Publications the device's own client would not take (they never left).
            state.counters["fill_refused_by_device"] = refused;
        };
        auto startFeed = [&](const QElapsedTimer&) -> std::function<qint64()> {
            device.startFeed();
            return [&] {
                const PublisherProcess::Sent sent = device.stopFeed();
                state.counters["refused_by_device"] = double(sent.refused);
                // The rate the publisher kept up, by its own clock: under
                // the rate asked for, the bench offered less than it says.
                state.counters["publisher_rate_per_s"]
                    = sent.publishedNs > 0 ? double(sent.frames) * 1e9 / double(sent.publishedNs) : 0.0;
                return sent.frames;
            };
        };
        // What the broker still carries arrives within a bound.
        auto drain = [](MeasuringPanelBase& core, qint64 expected) {
            testsupport::waitUntil(
                [&] { return core.receivedCount() >= expected; }, std::chrono::seconds(30));
        };
        runOpenPanel(state, *stack.mqtt, makePanel, *stack.device, seconds, fill, startFeed, drain);
    }
    qInstallMessageHandler(previous);
}

void BM_PanelLiveThroughTheBroker(benchmark::State& state)
{
    runThroughTheBroker(state, desktopPanel(brokerFeed().family));
}
BENCHMARK(BM_PanelLiveThroughTheBroker)
    ->Args({ 20, 10000 })
    ->Args({ 20, 20000 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The phone's DC page at 10,000 frames a second: its buffer of 1,000 drops
// the oldest, and its one redraw comes once the readings stop.
void BM_MobileDCPanelThroughTheBroker(benchmark::State& state)
{
    runThroughTheBroker(state, mobileDcPanel);
}
BENCHMARK(BM_MobileDCPanelThroughTheBroker)->Args({ 20, 10000 })->Iterations(1)->Unit(benchmark::kSecond);

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--publish-feed") == 0)
        return publishFeed(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
