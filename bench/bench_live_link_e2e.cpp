// End to end: a publishing process -> Mosquitto -> MqttMessageService ->
// the device's measurement stream, next to mosquitto_sub on the same topic in
// the same run; "ratio" is the service's rate over mosquitto_sub's. Starts its
// own broker. Frames: CORVANE_E2E_FRAMES (default 100000).
//
// The program re-runs itself with --publish as the publishing process.
#include "models/measurements.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"

// Bench programs are single sources: the broker fixture is compiled in here.
#include "support/broker_fixture.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <mqtt/async_client.h>

#include <cstring>
#include <vector>

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kDevice = QStringLiteral("D4A0000001");

QByteArray dcFrame(quint32 i)
{
    QByteArray p(4, 0);
    p.append(char(3));
    for (int type = 1; type <= 3; ++type) {
        p.append(char(type));
        p.append(char(0));
        DeviceFrame::put32(p, i * quint32(type));
    }
    return DeviceFrame::build(kDevice, 0x0A05, p);
}

// Publisher process: host port count.
int publish(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const std::string uri = std::string("tcp://") + argv[2] + ":" + argv[3];
    const int count = std::atoi(argv[4]);
    // Paho queues at most its buffer limit of publications that are not yet
    // acknowledged: a window of kWindow keeps the pipe full and under it.
    constexpr int kWindow = 1000;
    mqtt::async_client client(uri, "e2e-publisher", 4 * kWindow, nullptr);
    auto opts = mqtt::connect_options_builder()
                    .mqtt_version(MQTTVERSION_3_1_1)
                    .clean_session(true)
                    .user_name("publisher")
                    .password("pub-pw")
                    .max_inflight(65535)
                    .finalize();
    client.connect(opts)->wait();
    const std::string topic = ("device_txd/" + kDevice).toStdString();
    std::vector<mqtt::delivery_token_ptr> window(kWindow);
    for (int i = 0; i < count; ++i) {
        auto& slot = window[size_t(i % kWindow)];
        if (slot)
            slot->wait();
        const QByteArray f = dcFrame(quint32(i));
        slot = client.publish(topic, f.constData(), size_t(f.size()), 1, false);
    }
    for (auto& t : window)
        if (t)
            t->wait();
    client.disconnect()->wait();
    return 0;
}

QString self;

// Broker log lines are appended as the broker runs; true once `needle` is in.
bool brokerLogged(const testsupport::BrokerFixture& broker, const QString& needle)
{
    return testsupport::waitUntil([&] { return broker.log().contains(needle); }, std::chrono::seconds(10));
}

// One run: the publishing process sends `frames` measurement frames (QoS 1) on
// the device's topic; the service (through its measurement stream) and
// mosquitto_sub (QoS 1, one short line per message, line-buffered into a pipe) receive
// them from the same broker at the same time. Each rate is frames received over
// the time from the publisher's start to the last frame received.
void BM_EndToEnd(benchmark::State& state)
{
    const int frames = qEnvironmentVariableIntValue("CORVANE_E2E_FRAMES") > 0
        ? qEnvironmentVariableIntValue("CORVANE_E2E_FRAMES")
        : 100000;
    for (auto _ : state) {
        testsupport::BrokerFixture broker(
            { { kPhone, kPhone }, { QStringLiteral("publisher"), QStringLiteral("pub-pw") } });
        if (!broker.start()) {
            state.SkipWithError("broker did not start");
            return;
        }
        testsupport::TempStorage storage;
        testsupport::runTask(storage.storage().init());
        testsupport::runTask(storage.storage().saveUserPhone(kPhone));
        MqttMessageService service;
        service.setTestModeProvider([] { return false; });
        service.setPortOverride(broker.port());
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        testsupport::runTask(service.init({ kDevice }));
        if (!service.isConnected()) {
            state.SkipWithError("service did not connect");
            return;
        }
        // init() returns once the subscriptions are sent; the broker's answer is what counts.
        if (!brokerLogged(broker, QStringLiteral("Sending SUBACK to ") + service.clientId())) {
            state.SkipWithError("service subscription not confirmed");
            return;
        }

        QElapsedTimer clock;
        qint64 received = 0;
        qint64 serviceDone = -1;
        auto sub = service.getDeviceStream(kDevice)->listen([&](const MeasurementPtr&) {
            if (++received == frames)
                serviceDone = clock.elapsed();
        });

        const QString subId = QStringLiteral("e2e-mosquitto-sub");
        QProcess mosquittoSub;
        qint64 subReceived = 0;
        qint64 subDone = -1;
        QObject::connect(&mosquittoSub, &QProcess::readyReadStandardOutput,
            [&] { subReceived += mosquittoSub.readAllStandardOutput().count('\n'); });
        QObject::connect(&mosquittoSub, &QProcess::finished, [&] {
            subReceived += mosquittoSub.readAllStandardOutput().count('\n');
            if (subReceived >= frames)
                subDone = clock.elapsed();
        });
        // Line-buffered output, so each message's line arrives when it is received
        // (the broker may drop messages for a slow subscriber, and then -C never ends it).
        mosquittoSub.start(QStringLiteral("/usr/bin/stdbuf"),
            { "-oL", "/usr/bin/mosquitto_sub", "-h", broker.host(), "-p", QString::number(broker.port()),
                "-u", "publisher", "-P", "pub-pw", "-i", subId, "-q", "1", "-t", "device_txd/" + kDevice,
                "-C", QString::number(frames), "-F", "%l" });
        if (!brokerLogged(broker, QStringLiteral("Sending SUBACK to ") + subId)) {
            state.SkipWithError("mosquitto_sub did not subscribe");
            return;
        }

        QProcess publisher;
        clock.start();
        publisher.start(
            self, { "--publish", broker.host(), QString::number(broker.port()), QString::number(frames) });
        // Ends when both have everything, or when neither has made progress for
        // 3 s after the publisher finished (the broker drops QoS 1 messages for a
        // subscriber whose queue is full: that shows as frames missing).
        qint64 lastService = -1, lastSub = -1, serviceLast = 0, subLast = 0, stillSince = -1;
        testsupport::waitUntil(
            [&] {
                const qint64 now = clock.elapsed();
                if (received != lastService) {
                    lastService = received;
                    serviceLast = now;
                    stillSince = -1;
                }
                if (subReceived != lastSub) {
                    lastSub = subReceived;
                    subLast = now;
                    stillSince = -1;
                }
                if (serviceDone >= 0 && subDone >= 0)
                    return true;
                if (publisher.state() == QProcess::NotRunning) {
                    if (stillSince < 0)
                        stillSince = now;
                    return now - stillSince > 3000;
                }
                return false;
            },
            std::chrono::seconds(300));
        publisher.waitForFinished(10000);
        if (mosquittoSub.state() != QProcess::NotRunning) {
            mosquittoSub.terminate();
            mosquittoSub.waitForFinished(2000);
        }
        const double serviceMs = double(serviceDone >= 0 ? serviceDone : serviceLast);
        const double subMs = double(subDone >= 0 ? subDone : subLast);
        const double serviceFps = serviceMs > 0 ? double(received) * 1000.0 / serviceMs : 0;
        const double subFps = subMs > 0 ? double(subReceived) * 1000.0 / subMs : 0;
        state.SetIterationTime(qMax(serviceMs, subMs) / 1000.0);
        state.counters["frames"] = frames;
        state.counters["service_received"] = double(received);
        state.counters["sub_received"] = double(subReceived);
        state.counters["service_fps"] = serviceFps;
        state.counters["mosquitto_sub_fps"] = subFps;
        state.counters["ratio"] = subFps > 0 ? serviceFps / subFps : 0;
    }
}
BENCHMARK(BM_EndToEnd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--publish") == 0)
        return publish(argc, argv);
    QCoreApplication app(argc, argv);
    self = QCoreApplication::applicationFilePath();
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
