// Frame check, decode and dispatch of the live link, per core.
#include "models/measurements.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <thread>

namespace
{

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

// The live path: publications on "device_txd/<id>" handed over in batches of
// 256, as the broker client's drain does (topic routing, the sender check,
// frame check, decode into a record, add to the device's stream), with one
// listener. Delivery (one queued event per batch) runs inside the timing.
void decodeDispatchBatches(benchmark::State& state)
{
    MqttMessageService service;
    const QByteArray f = dcFrame();
    const std::string topic = "device_txd/D4A0000001";
    std::vector<MqttIncoming> batch(256);
    for (MqttIncoming& m : batch) {
        m.topic = topic;
        m.payload = std::string_view(f.constData(), size_t(f.size()));
    }
    qint64 seen = 0;
    auto sub = service.getDeviceStream(QStringLiteral("D4A0000001"))->listen([&](const MeasurementPtr&) {
        ++seen;
    });
    for (auto _ : state) {
        service._receive(batch.data(), batch.size());
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * qint64(batch.size()));
    state.counters["delivered"] = double(seen);
}
void BM_DecodeDispatchMeasurement(benchmark::State& state)
{
    decodeDispatchBatches(state);
}
BENCHMARK(BM_DecodeDispatchMeasurement);

// One frame per call of the decoder, as tests and the fuzzer use it: every
// call reads the wall clock for its time stamp.
void BM_DecodeDispatchSingleFrame(benchmark::State& state)
{
    MqttMessageService service;
    const QByteArray f = dcFrame();
    qint64 seen = 0;
    auto sub = service.getDeviceStream(QStringLiteral("D4A0000001"))->listen([&](const MeasurementPtr&) {
        ++seen;
    });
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
BENCHMARK(BM_DecodeDispatchSingleFrame);

// Decode and add without a listener and without delivery: the decoder's own
// share (the pending queue is drained every 256 frames outside the timing).
void BM_DecodeOnly(benchmark::State& state)
{
    MqttMessageService service;
    const QByteArray f = dcFrame();
    const std::string topic = "device_txd/D4A0000001";
    std::vector<MqttIncoming> batch(256);
    for (MqttIncoming& m : batch) {
        m.topic = topic;
        m.payload = std::string_view(f.constData(), size_t(f.size()));
    }
    auto stream = service.getDeviceStream(QStringLiteral("D4A0000001"));
    for (auto _ : state) {
        service._receive(batch.data(), batch.size());
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * qint64(batch.size()));
}
BENCHMARK(BM_DecodeOnly);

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

// A frame with a wrong start byte: the cheapest rejection.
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

// The live path again in a process that has started a thread, as the
// application has (the broker client's): from then on the C++ library counts
// references with atomic instructions. Last: the process stays so.
void BM_DecodeDispatchMeasurementThreaded(benchmark::State& state)
{
    std::thread([] {}).join();
    decodeDispatchBatches(state);
}
BENCHMARK(BM_DecodeDispatchMeasurementThreaded);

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
