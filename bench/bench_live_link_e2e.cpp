// End to end: a publishing process -> Mosquitto -> MqttMessageService ->
// the device's measurement stream, next to mosquitto_sub on the same topic in
// the same run. Starts its own broker. Frames: CORVANE_E2E_FRAMES (default 100000).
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

namespace {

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
    mqtt::async_client client(uri, "e2e-publisher");
    auto opts = mqtt::connect_options_builder()
                    .mqtt_version(MQTTVERSION_3_1_1)
                    .clean_session(true)
                    .user_name("publisher")
                    .password("pub-pw")
                    .max_inflight(65535)
                    .finalize();
    client.connect(opts)->wait();
    const std::string topic = ("device_txd/" + kDevice).toStdString();
    mqtt::delivery_token_ptr last;
    for (int i = 0; i < count; ++i) {
        const QByteArray f = dcFrame(quint32(i));
        // Paho refuses more publications than its in-flight window holds: keep a window.
        last = client.publish(topic, f.constData(), size_t(f.size()), 1, false);
        if (i % 200 == 199)
            last->wait();
    }
    if (last)
        last->wait();
    client.disconnect()->wait();
    return 0;
}

QString self;

void BM_EndToEnd(benchmark::State& state)
{
    const int frames = qEnvironmentVariableIntValue("CORVANE_E2E_FRAMES") > 0
        ? qEnvironmentVariableIntValue("CORVANE_E2E_FRAMES")
        : 100000;
    for (auto _ : state) {
        testsupport::BrokerFixture broker({{kPhone, kPhone}, {QStringLiteral("publisher"), QStringLiteral("pub-pw")}});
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
        testsupport::runTask(service.init({kDevice}));
        if (!service.isConnected()) {
            state.SkipWithError("service did not connect");
            return;
        }
        qint64 received = 0;
        auto sub = service.getDeviceStream(kDevice)->listen([&](const MeasurementPtr&) { ++received; });

        QProcess mosquittoSub;
        mosquittoSub.setProcessChannelMode(QProcess::MergedChannels);
        mosquittoSub.start(QStringLiteral("/usr/bin/mosquitto_sub"),
                           {"-h", broker.host(), "-p", QString::number(broker.port()), "-u", "publisher", "-P",
                            "pub-pw", "-q", "1", "-t", "device_txd/" + kDevice, "-C", QString::number(frames), "-d",
                            "-F", "%t"});
        // Ready once it has its SUBACK.
        QByteArray early;
        testsupport::waitUntil(
            [&] {
                early += mosquittoSub.readAll();
                return early.contains("SUBACK");
            },
            std::chrono::seconds(10));
        // Discard mosquitto_sub's output as it comes.
        QObject::connect(&mosquittoSub, &QProcess::readyRead, [&] { mosquittoSub.readAll(); });

        QElapsedTimer clock;
        clock.start();
        QProcess publisher;
        publisher.start(self, {"--publish", broker.host(), QString::number(broker.port()), QString::number(frames)});
        qint64 serviceDone = -1, subDone = -1;
        testsupport::waitUntil(
            [&] {
                if (serviceDone < 0 && received >= frames)
                    serviceDone = clock.elapsed();
                if (subDone < 0 && mosquittoSub.state() == QProcess::NotRunning)
                    subDone = clock.elapsed();
                return serviceDone >= 0 && subDone >= 0;
            },
            std::chrono::seconds(120));
        publisher.waitForFinished(10000);
        mosquittoSub.kill();
        mosquittoSub.waitForFinished(2000);
        state.SetIterationTime(double(qMax(serviceDone, subDone)) / 1000.0);
        state.counters["frames"] = frames;
        state.counters["service_received"] = double(received);
        state.counters["service_fps"] = serviceDone > 0 ? frames * 1000.0 / double(serviceDone) : 0;
        state.counters["mosquitto_sub_fps"] = subDone > 0 ? frames * 1000.0 / double(subDone) : 0;
        state.counters["ratio"] = serviceDone > 0 && subDone > 0 ? double(subDone) / double(serviceDone) : 0;
    }
}
BENCHMARK(BM_EndToEnd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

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
