// An open DC collector panel offered 10,000 frames per second through the path
// the application runs: the live link's decoder, the device stream, the device
// registry (the device's record and reactive copy) and the panel's reading
// rule, its throttled redraw of chart, list, cards and frame, and the widgets'
// paint. The registry loads its device list from the service stand-in, as at
// sign-in. Reports readings taken in per second, event-loop lag (a probe timer
// every 5 ms: how late the loop serves it) and resident memory at start and end.
#include "controllers/device_controller.h"
#include "controllers/panel/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "views/desktop/panels/dc_collect/dc_collect_family.h"
#include "views/desktop/panels/multi_channel_dc_collect/multi_channel_dc_collect_family.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>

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

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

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

// The panel of `id` (a device of the seeded account) fed `framesPerSecond`
// frames of `frame` through the live link for the benchmark's seconds.
void runPanelLive(benchmark::State& state, const PanelFamily& family, const QString& id,
    const std::function<QByteArray(const QString&, quint32)>& frame, quint32 base, double swing)
{
    // CORVANE_BENCH_SECONDS runs longer, e.g. 600 for the ten-minute memory check.
    const int longer = qEnvironmentVariableIntValue("CORVANE_BENCH_SECONDS");
    const int seconds = longer > 0 ? longer : int(state.range(0));
    const int framesPerSecond = int(state.range(1));
    QTemporaryDir dir;
    StorageService::Options o;
    o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    o.keychainService = QStringLiteral("corvane-bench");
    StorageService::setInstance(std::make_unique<StorageService>(o));
    testsupport::runTask(StorageService::instance().init());
    Registry::resetInstance();
    testsupport::FakeServiceFixture service;
    service.signIn(QStringLiteral("13800000001"));
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    auto* devices = Registry::instance().put(std::make_unique<DeviceController>());
    // The registry subscribes the device's stream once the list is loaded.
    testsupport::waitUntil(
        [&] { return mqtt->getDeviceStream(id)->hasListener(); }, std::chrono::seconds(10));
    const auto registered = std::find_if(devices->getDevicesForView().begin(),
        devices->getDevicesForView().end(), [&](const DeviceModel& d) { return d.deviceId == id; });
    if (registered == devices->getDevicesForView().end()) {
        state.SkipWithError("the registry lacks the device");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(quietBench);

    for (auto _ : state) {
        MeasuringPanelView view(family, *registered);
        view.resize(1200, 800);
        view.show();
        // A full buffer first, so that every redraw works on 2,000 readings.
        for (int i = 0; i < 1999; ++i)
            mqtt->_dataSeparate(frame(id, base + quint32(i)));
        QCoreApplication::processEvents();
        const double rssStart = residentMiB();
        const qint64 takenBefore = view.core().receivedCount();

        std::vector<double> lags;
        QElapsedTimer clock;
        clock.start();
        qint64 lastProbe = 0;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (lastProbe)
                lags.push_back(std::max(0.0, double(now - lastProbe) / 1e6 - 5.0));
            lastProbe = now;
        });
        // The device side keeps to its rate by the clock: each tick sends the
        // frames that are due, so a slow loop gets bursts, as from a broker.
        qint64 sent = 0;
        quint32 n = 0;
        QTimer device;
        device.setTimerType(Qt::PreciseTimer);
        device.setInterval(1);
        QObject::connect(&device, &QTimer::timeout, [&] {
            const qint64 due = clock.nsecsElapsed() * framesPerSecond / 1000000000LL;
            for (; sent < due; ++sent)
                mqtt->_dataSeparate(frame(id, base + quint32(swing * std::sin(++n / 40.0))));
        });
        probe.start();
        device.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        device.stop();
        probe.stop();
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        // Frames still queued are taken in before counting.
        QCoreApplication::processEvents();
        std::sort(lags.begin(), lags.end());
        auto pct = [&](double p) { return lags.empty() ? 0.0 : lags[size_t(p * double(lags.size() - 1))]; };
        state.counters["offered_per_s"] = double(sent) / elapsed;
        state.counters["taken_per_s"] = double(view.core().receivedCount() - takenBefore) / elapsed;
        state.counters["taken_share"]
            = sent ? double(view.core().receivedCount() - takenBefore) / double(sent) : 0;
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = lags.empty() ? 0.0 : lags.back();
        state.counters["rss_start_mib"] = rssStart;
        state.counters["rss_end_mib"] = residentMiB();
    }
    qInstallMessageHandler(previous);
    Registry::resetInstance();
    StorageService::resetInstance();
}
void BM_PanelLiveThroughTheRegistry(benchmark::State& state)
{
    runPanelLive(state, DCCollect::family(), QStringLiteral("D4A1000001"), dcFrame, 12000000, 1e6);
}
BENCHMARK(BM_PanelLiveThroughTheRegistry)->Args({ 20, 10000 })->Iterations(1)->Unit(benchmark::kSecond);

// The two-channel DC panel at the device's fastest pace and far above it.
void BM_MultiChannelPanelLive(benchmark::State& state)
{
    runPanelLive(state, MultiChannelDCCollect::family(), QStringLiteral("D7A1000001"), d7Frame, 12000, 300);
}
BENCHMARK(BM_MultiChannelPanelLive)
    ->Args({ 20, 100 })
    ->Args({ 20, 10000 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
