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
#include "bench_device_main.h"
#include "bench_support.h"
#include "panel_live_feed.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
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
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

namespace
{

using namespace panel_live_feed;

void quietBench(QtMsgType, const QMessageLogContext&, const QString&) { }

using benchsupport::residentMiB;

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

// The records the live link decoded for the device, whoever takes them: how
// many, when the last came, and the longest gap between two of the feed's.
struct ArrivalWatch {
    qint64 arrived = 0;
    qint64 lastArrivalNs = 0;
    qint64 firstFeedFrame = -1;
    qint64 firstFeedNs = 0;
    qint64 longestGapNs = 0; // between two of the feed's readings
    qint64 longestGapEndNs = 0;

    void arrive(qint64 now)
    {
        ++arrived;
        if (arrived == firstFeedFrame)
            firstFeedNs = now;
        else if (firstFeedNs && now - lastArrivalNs > longestGapNs) {
            longestGapNs = now - lastArrivalNs;
            longestGapEndNs = now;
        }
        lastArrivalNs = now;
    }
};

// A full buffer first, so that every redraw works on a full buffer; false
// (the run ended with an error) when the fill lost frames.
bool fillPanel(benchmark::State& state, MeasuringPanelBase& core,
    const std::function<void(MeasuringPanelBase&)>& fill, const ArrivalWatch& watch)
{
    const qint64 fillBefore = core.receivedCount();
    fill(core);
    const qint64 fillTaken = core.receivedCount() - fillBefore;
    state.counters["fill_offered"] = kFillFrames;
    state.counters["fill_arrived"] = double(watch.arrived);
    state.counters["fill_taken"] = double(fillTaken);
    if (fillTaken < kFillFrames) {
        state.SkipWithError(QStringLiteral("the fill lost %1 of %2 frames (%3 arrived at the live link)")
                                .arg(kFillFrames - fillTaken)
                                .arg(kFillFrames)
                                .arg(watch.arrived)
                                .toStdString()
                                .c_str());
        return false;
    }
    return true;
}

// The redraws during the feed and those its last reading brought.
void reportRedraws(benchmark::State& state, const std::vector<qint64>& redraws, const ArrivalWatch& watch)
{
    const auto firstAfter = std::upper_bound(redraws.begin(), redraws.end(), watch.lastArrivalNs);
    // From the feed's first reading: the fill's own redraw may come before it.
    const auto duringFeed = std::count_if(
        redraws.begin(), firstAfter, [&](qint64 t) { return watch.firstFeedNs && t > watch.firstFeedNs; });
    state.counters["redraws_during_feed"] = double(duringFeed);
    // A gap past a debounced pace lets a redraw in during the feed.
    state.counters["longest_gap_ms"] = double(watch.longestGapNs) / 1e6;
    state.counters["longest_gap_end_s"] = double(watch.longestGapEndNs - watch.firstFeedNs) / 1e9;
    state.counters["redraws_after_last"] = double(redraws.end() - firstAfter);
    state.counters["last_redraw_after_ms"]
        = firstAfter == redraws.end() ? -1.0 : double(redraws.back() - watch.lastArrivalNs) / 1e6;
}

// What the feed offered and what came of it: arrived at the live link, taken
// by the panel (during the run, and with the backlog after it).
struct FeedCounts {
    qint64 sent = 0;
    qint64 arrivedAll = 0;
    qint64 takenAll = 0;
    double taken = 0;
    double elapsed = 0;
};

void reportFeed(benchmark::State& state, const FeedCounts& c)
{
    state.counters["offered"] = double(c.sent);
    state.counters["arrived"] = double(c.arrivedAll);
    state.counters["taken"] = double(c.takenAll);
    state.counters["offered_per_s"] = double(c.sent) / c.elapsed;
    state.counters["taken_per_s"] = c.taken / c.elapsed;
    state.counters["taken_share"] = c.sent ? c.taken / double(c.sent) : 0;
    state.counters["backlog_at_stop"] = double(c.takenAll) - c.taken;
}

// Frames lost on the way end the run with an error that says how many and where.
void failOnLoss(benchmark::State& state, const FeedCounts& c)
{
    if (c.takenAll < c.sent)
        state.SkipWithError(
            QStringLiteral("lost %1 of %2 frames offered: %3 arrived at the live link, %4 taken")
                .arg(c.sent - c.takenAll)
                .arg(c.sent)
                .arg(c.arrivedAll)
                .arg(c.takenAll)
                .toStdString()
                .c_str());
}

// The event loop runs for `ms` milliseconds.
void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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
    ArrivalWatch watch;
    auto arrivals = mqtt.getDeviceStream(device.deviceId)->listen([&](const MeasurementPtr&) {
        watch.arrive(clock.nsecsElapsed());
    });
    OpenPanel panel = makePanel(device);
    MeasuringPanelBase& core = *panel.core;
    // Connected after the page's own handler: the time is that of a redraw done.
    std::vector<qint64> redraws;
    QObject::connect(&core, &MeasuringPanelBase::redraw, [&] { redraws.push_back(clock.nsecsElapsed()); });
    panel.page->show();
    if (!fillPanel(state, core, fill, watch))
        return;
    const double rssStart = residentMiB();
    const qint64 takenBefore = core.receivedCount();
    const qint64 arrivedBefore = watch.arrived;
    watch.firstFeedFrame = arrivedBefore + 1;

    const qint64 runStartNs = clock.nsecsElapsed();
    benchsupport::LoopLagProbe probe(clock);
    probe.start();
    std::function<qint64()> stopFeed = startFeed(clock);
    runLoopFor(seconds * 1000);
    // The lag is the feed's: stopping the publisher is the bench's own business.
    probe.stop();
    FeedCounts counts;
    counts.sent = stopFeed();
    counts.elapsed = double(clock.nsecsElapsed() - runStartNs) / 1e9;
    counts.taken = double(core.receivedCount() - takenBefore);
    // What was still on its way when the feed stopped: the panel's backlog.
    drain(core, takenBefore + counts.sent);
    counts.takenAll = core.receivedCount() - takenBefore;
    counts.arrivedAll = watch.arrived - arrivedBefore;
    // The redraws the last reading brings.
    runLoopFor(kSettleMs);
    reportRedraws(state, redraws, watch);
    reportFeed(state, counts);
    probe.report(state);
    state.counters["rss_start_mib"] = rssStart;
    state.counters["rss_end_mib"] = residentMiB();
    failOnLoss(state, counts);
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
    return benchsupport::benchOrDeviceMain(argc, argv, "--publish-feed", 2, &panel_live_feed::publishFeed);
}
