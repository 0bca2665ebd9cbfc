// End to end: a publishing process -> Mosquitto -> MqttMessageService ->
// the device's measurement stream, next to mosquitto_sub on the same topic in
// the same run; "ratio" is the service's rate over mosquitto_sub's. Starts its
// own broker. Frames: CORVANE_E2E_FRAMES (default 100000).
//
// BM_CpuPerFrame paces the publisher (QoS 0) and compares CPU time per frame
// received: this process (the service and its broker client) against
// mosquitto_sub, both subscribed to the same stream.
//
// The program re-runs itself with --publish as the publishing process, on
// cores apart from the bench's (CORVANE_PUBLISHER_CPUS, by default those
// outside the bench's affinity set).
#include "bench_support.h"
#include "models/measurements.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/temp_storage.h"

// Bench programs are single sources: the broker fixture is compiled in here.
#include "support/broker_fixture.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <mosquitto.h>

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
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

// Publisher process: host port count [rate qos]. With a rate (frames per
// second) the frames leave at that pace, in steps of a millisecond. At QoS 1 at
// most kWindow publications wait for their acknowledgement at a time.
struct PublisherWindow {
    std::mutex mutex;
    std::condition_variable changed;
    int connectResult = -1;
    int outstanding = 0;
};

int publish(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    benchsupport::pinPublisher();
    const int port = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    const int rate = argc > 5 ? std::atoi(argv[5]) : 0;
    const int qos = argc > 6 ? std::atoi(argv[6]) : 1;
    constexpr int kWindow = 1000;
    PublisherWindow w;
    mosquitto_lib_init();
    mosquitto* client = mosquitto_new("e2e-publisher", true, &w);
    if (!client)
        return 1;
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_max_inflight_messages_set(client, 0);
    mosquitto_username_pw_set(client, "publisher", "pub-pw");
    mosquitto_connect_callback_set(client, [](mosquitto*, void* self, int rc) {
        auto* w = static_cast<PublisherWindow*>(self);
        std::lock_guard lock(w->mutex);
        w->connectResult = rc;
        w->changed.notify_all();
    });
    // Called once a publication has left (QoS 0) or is acknowledged (QoS 1).
    mosquitto_publish_callback_set(client, [](mosquitto*, void* self, int) {
        auto* w = static_cast<PublisherWindow*>(self);
        std::lock_guard lock(w->mutex);
        --w->outstanding;
        w->changed.notify_all();
    });
    if (mosquitto_connect_async(client, argv[2], port, 60) != MOSQ_ERR_SUCCESS
        || mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS)
        return 1;
    {
        std::unique_lock lock(w.mutex);
        w.changed.wait(lock, [&] { return w.connectResult >= 0; });
        if (w.connectResult != 0)
            return 1;
    }
    const QByteArray topic = ("device_txd/" + kDevice).toUtf8();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (rate > 0 && i % qMax(1, rate / 1000) == 0)
            std::this_thread::sleep_until(start + std::chrono::microseconds(qint64(i) * 1000000 / rate));
        {
            std::unique_lock lock(w.mutex);
            w.changed.wait(lock, [&] { return w.outstanding < kWindow; });
            ++w.outstanding;
        }
        const QByteArray f = dcFrame(quint32(i));
        if (mosquitto_publish(client, nullptr, topic.constData(), int(f.size()), f.constData(), qos, false)
            != MOSQ_ERR_SUCCESS)
            return 1;
    }
    {
        std::unique_lock lock(w.mutex);
        w.changed.wait(lock, [&] { return w.outstanding <= 0; });
    }
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    return 0;
}

QString self;

// Broker log lines are appended as the broker runs; true once the broker has
// logged the client's subscription to the device's topic ("<id> <qos> <topic>").
// The broker logs no line per message: that would cap it at ~13 k messages/s.
bool brokerSubscribed(const testsupport::BrokerFixture& broker, const QString& clientId)
{
    const QString needle = clientId + QStringLiteral(" %1 device_txd/") + kDevice;
    return testsupport::waitUntil(
        [&] { return broker.log().contains(needle.arg(0)) || broker.log().contains(needle.arg(1)); },
        std::chrono::seconds(10));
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
        broker.setLogEveryMessage(false);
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
        if (!brokerSubscribed(broker, service.clientId())) {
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
        if (!brokerSubscribed(broker, subId)) {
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

// As testsupport::waitUntil, but sleeping between events (that one polls
// without blocking, which would count its own spinning as the service's CPU):
// the predicate is asked after every turn with events and at least every 20 ms.
template <class Pred> bool waitBlocking(Pred pred, std::chrono::milliseconds bound)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(20);
    while (!pred()) {
        if (t.elapsed() > bound.count())
            return pred();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double cpuSeconds(int who)
{
    rusage u {};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU per frame at a steady pace: the publisher sends rate × seconds frames at
// QoS 0; this process's CPU time (the service, its broker client's threads and
// the event loop; nothing else runs here meanwhile) from the publisher's start
// until the service has all frames, against mosquitto_sub's whole CPU time
// (QoS 0, one short line per frame into a file; measured as a waited-for child).
void BM_CpuPerFrame(benchmark::State& state)
{
    const int rate = int(state.range(0));
    const int frames = rate * int(state.range(1));
    for (auto _ : state) {
        testsupport::BrokerFixture broker(
            { { kPhone, kPhone }, { QStringLiteral("publisher"), QStringLiteral("pub-pw") } });
        broker.setLogEveryMessage(false);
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
        if (!service.isConnected() || !brokerSubscribed(broker, service.clientId())) {
            state.SkipWithError("service did not subscribe");
            return;
        }
        qint64 received = 0;
        auto sub = service.getDeviceStream(kDevice)->listen([&](const MeasurementPtr&) { ++received; });

        const QString subId = QStringLiteral("cpu-mosquitto-sub");
        const QString subOut = storage.dir() + QStringLiteral("/sub.txt");
        const QString subTimes = storage.dir() + QStringLiteral("/sub-times.txt");
        QProcess mosquittoSub;
        mosquittoSub.setStandardOutputFile(subOut);
        // GNU time reports the user and system seconds of mosquitto_sub alone.
        mosquittoSub.start(QStringLiteral("/usr/bin/time"),
            { "-f", "%U %S", "-o", subTimes, "/usr/bin/mosquitto_sub", "-h", broker.host(), "-p",
                QString::number(broker.port()), "-u", "publisher", "-P", "pub-pw", "-i", subId, "-q", "0",
                "-t", "device_txd/" + kDevice, "-C", QString::number(frames), "-W",
                QString::number(state.range(1) + 30), "-F", "%l" });
        if (!brokerSubscribed(broker, subId)) {
            state.SkipWithError("mosquitto_sub did not subscribe");
            return;
        }

        QProcess publisher;
        const double selfBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer clock;
        clock.start();
        publisher.start(self,
            { "--publish", broker.host(), QString::number(broker.port()), QString::number(frames),
                QString::number(rate), "0" });
        // Until the service has every frame, or nothing came for 3 s after the publisher ended.
        qint64 last = -1, stillSince = -1;
        waitBlocking(
            [&] {
                if (received >= frames)
                    return true;
                if (received != last) {
                    last = received;
                    stillSince = -1;
                }
                if (publisher.state() == QProcess::NotRunning) {
                    if (stillSince < 0)
                        stillSince = clock.elapsed();
                    return clock.elapsed() - stillSince > 3000;
                }
                return false;
            },
            std::chrono::seconds(state.range(1) + 60));
        const double selfCpu = cpuSeconds(RUSAGE_SELF) - selfBefore;
        const qint64 wallMs = clock.elapsed();
        publisher.waitForFinished(10000);
        if (!mosquittoSub.waitForFinished(int(state.range(1) + 40) * 1000))
            mosquittoSub.kill();
        mosquittoSub.waitForFinished(2000);
        QFile times(subTimes);
        times.open(QIODevice::ReadOnly);
        const QList<QByteArray> userSystem = times.readAll().simplified().split(' ');
        const double subCpu
            = userSystem.size() == 2 ? userSystem[0].toDouble() + userSystem[1].toDouble() : 0;
        QFile out(subOut);
        out.open(QIODevice::ReadOnly);
        const qint64 subReceived = out.readAll().count('\n');
        if (received < frames || subReceived < frames) {
            const std::string lost = QStringLiteral("frames lost: service %1, mosquitto_sub %2 of %3")
                                         .arg(received)
                                         .arg(subReceived)
                                         .arg(frames)
                                         .toStdString();
            state.SkipWithError(lost.c_str());
        }
        const double serviceUs = received > 0 ? selfCpu * 1e6 / double(received) : 0;
        const double subUs = subReceived > 0 ? subCpu * 1e6 / double(subReceived) : 0;
        state.counters["frames"] = frames;
        state.counters["service_received"] = double(received);
        state.counters["sub_received"] = double(subReceived);
        state.counters["service_us_per_frame"] = serviceUs;
        state.counters["sub_us_per_frame"] = subUs;
        state.counters["ratio"] = subUs > 0 ? serviceUs / subUs : 0;
        state.counters["wall_s"] = double(wallMs) / 1000.0;
    }
}
BENCHMARK(BM_CpuPerFrame)->Args({ 20000, 5 })->Iterations(1)->Unit(benchmark::kMillisecond);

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
