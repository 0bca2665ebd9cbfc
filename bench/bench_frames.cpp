// Frame check, decode and dispatch of the live link, per core.
#include "models/measurements.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray dcFrame()
{
    QByteArray p(4, 0);
    p.append(char(3));
    for (int type = 1; type <= 3; ++type) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, 1234567u * type);
    }
    return DeviceFrame::build(QStringLiteral("D4A0000001"), 0x0A05, p);
}

void BM_FrameCheck(benchmark::State& state)
{
    const QByteArray f = dcFrame();
    DeviceFrame::View v;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DeviceFrame::parse(f, v));
        benchmark::DoNotOptimize(v.command);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameCheck);

// Check + decode into a record + add to the device's stream with one listener.
// Delivery (one queued event per batch) runs every 256 frames, inside the timing.
void BM_DecodeDispatchMeasurement(benchmark::State& state)
{
    MqttMessageService service;
    const QByteArray f = dcFrame();
    qint64 seen = 0;
    auto sub = service.getDeviceStream(QStringLiteral("D4A0000001"))->listen([&](const MeasurementPtr&) { ++seen; });
    qint64 n = 0;
    for (auto _ : state) {
        service._dataSeparate(f);
        if ((++n & 255) == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations());
    state.counters["delivered"] = double(seen);
}
BENCHMARK(BM_DecodeDispatchMeasurement);

// A reply that becomes a parameter message.
void BM_DecodeDispatchParameter(benchmark::State& state)
{
    MqttMessageService service;
    const QByteArray f = DeviceFrame::build(QStringLiteral("D4A0000001"), 0x0A04, QByteArray("\x00\x32", 2));
    auto sub = service.getParameterStream(QStringLiteral("D4A0000001"))->listen([](const QVariantMap&) {});
    qint64 n = 0;
    for (auto _ : state) {
        service._dataSeparate(f);
        if ((++n & 255) == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeDispatchParameter);

// A frame that fails its checksum: the cheapest rejection path after the sum.
void BM_RejectBadStart(benchmark::State& state)
{
    MqttMessageService service;
    QByteArray f = dcFrame();
    f[0] = 0;
    for (auto _ : state)
        service._dataSeparate(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RejectBadStart);

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
