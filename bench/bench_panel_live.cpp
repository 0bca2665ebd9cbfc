// Event-loop lag of an open DC collector panel while its device sends 100
// frames per second: frames go through the live link's decoder into the
// device stream, the panel's reading rule, its once-per-second redraw of
// chart, list and cards, and the widgets' paint. A probe timer measures how
// late the loop serves it; the counters give the 50th, 99th and largest lag.
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "views/desktop/panels/dc_collect/dc_collect_family.h"
#include "widgets/panel/measuring_panel_base.h"
#include "widgets/panel/measuring_panel_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{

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

void BM_PanelEventLoopLagAt100FramesPerSecond(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    QTemporaryDir dir;
    StorageService::Options o;
    o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    o.keychainService = QStringLiteral("corvane-bench");
    StorageService::setInstance(std::make_unique<StorageService>(o));
    Registry::resetInstance();
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    const QString id = QStringLiteral("D4A0000001");

    for (auto _ : state) {
        MeasuringPanelView view(
            DCCollect::family(), DeviceModel(id, QStringLiteral("Bench"), QStringLiteral("D4")));
        view.resize(1200, 800);
        view.show();
        // Preload a full buffer so every redraw works on 2,000 readings.
        for (int i = 0; i < 1999; ++i)
            mqtt->_dataSeparate(dcFrame(id, 12000000 + quint32(i)));
        QCoreApplication::processEvents();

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
                lags.push_back(std::max(0.0, (now - lastProbe) / 1e6 - 5.0));
            lastProbe = now;
        });
        QTimer device;
        device.setTimerType(Qt::PreciseTimer);
        device.setInterval(10);
        quint32 n = 0;
        QObject::connect(&device, &QTimer::timeout,
            [&] { mqtt->_dataSeparate(dcFrame(id, 12000000 + quint32(1e6 * std::sin(++n / 40.0)))); });
        probe.start();
        device.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        device.stop();
        probe.stop();
        std::sort(lags.begin(), lags.end());
        auto pct = [&](double p) { return lags.empty() ? 0.0 : lags[size_t(p * double(lags.size() - 1))]; };
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = lags.empty() ? 0.0 : lags.back();
        state.counters["readings"] = double(view.core().receivedCount());
    }
    Registry::resetInstance();
    StorageService::resetInstance();
}
BENCHMARK(BM_PanelEventLoopLagAt100FramesPerSecond)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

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
