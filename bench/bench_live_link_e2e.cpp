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

// The service subscribed to the device's topic on a broker of its own, the
// publisher's account beside the user's.
struct ServiceOnBroker {
    enum class Failed { None, Broker, Connection, Subscription };

    testsupport::BrokerFixture broker { { { kPhone, kPhone },
        { QStringLiteral("publisher"), QStringLiteral("pub-pw") } } };
    testsupport::TempStorage storage;
    MqttMessageService service;

    Failed start()
    {
        broker.setLogEveryMessage(false);
        if (!broker.start())
            return Failed::Broker;
        testsupport::runTask(storage.storage().init());
        testsupport::runTask(storage.storage().saveUserPhone(kPhone));
        service.setTestModeProvider([] { return false; });
        service.setPortOverride(broker.port());
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        testsupport::runTask(service.init({ kDevice }));
        if (!service.isConnected())
            return Failed::Connection;
        // init() returns once the subscriptions are sent; the broker's answer is what counts.
        if (!brokerSubscribed(broker, service.clientId()))
            return Failed::Subscription;
        return Failed::None;
    }
};

// mosquitto_sub beside the service (QoS 1, one short line per message,
// line-buffered into a pipe): what it received, and when it had all.
struct CountingSub {
    QProcess process;
    qint64 received = 0;
    qint64 done = -1;

    // False when the broker did not confirm its subscription.
    bool start(
        const testsupport::BrokerFixture& broker, const QString& id, int frames, const QElapsedTimer& clock)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
            [this] { received += process.readAllStandardOutput().count('\n'); });
        QObject::connect(&process, &QProcess::finished, [this, frames, &clock] {
            received += process.readAllStandardOutput().count('\n');
            if (received >= frames)
                done = clock.elapsed();
        });
        // Line-buffered output, so each message's line arrives when it is received
        // (the broker may drop messages for a slow subscriber, and then -C never ends it).
        process.start(QStringLiteral("/usr/bin/stdbuf"),
            { "-oL", "/usr/bin/mosquitto_sub", "-h", broker.host(), "-p", QString::number(broker.port()),
                "-u", "publisher", "-P", "pub-pw", "-i", id, "-q", "1", "-t", "device_txd/" + kDevice, "-C",
                QString::number(frames), "-F", "%l" });
        return brokerSubscribed(broker, id);
    }
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(2000);
        }
    }
};

// When each receiver last made progress.
struct LastProgress {
    qint64 service = 0;
    qint64 sub = 0;
};

// Ends when both have everything, or when neither has made progress for
// 3 s after the publisher finished (the broker drops QoS 1 messages for a
// subscriber whose queue is full: that shows as frames missing).
LastProgress waitForBoth(const QElapsedTimer& clock, const QProcess& publisher, const qint64& received,
    const qint64& serviceDone, const CountingSub& sub)
{
    LastProgress last;
    qint64 lastService = -1, lastSub = -1, stillSince = -1;
    testsupport::waitUntil(
        [&] {
            const qint64 now = clock.elapsed();
            if (received != lastService) {
                lastService = received;
                last.service = now;
                stillSince = -1;
            }
            if (sub.received != lastSub) {
                lastSub = sub.received;
                last.sub = now;
                stillSince = -1;
            }
            if (serviceDone >= 0 && sub.done >= 0)
                return true;
            if (publisher.state() == QProcess::NotRunning) {
                if (stillSince < 0)
                    stillSince = now;
                return now - stillSince > 3000;
            }
            return false;
        },
        std::chrono::seconds(300));
    return last;
}

// Each rate over the time from the publisher's start to its last frame received.
void reportRates(
    benchmark::State& state, int frames, qint64 received, double serviceMs, qint64 subReceived, double subMs)
{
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
        ServiceOnBroker peers;
        switch (peers.start()) {
        case ServiceOnBroker::Failed::None:
            break;
        case ServiceOnBroker::Failed::Broker:
            state.SkipWithError("broker did not start");
            return;
        case ServiceOnBroker::Failed::Connection:
            state.SkipWithError("service did not connect");
            return;
        case ServiceOnBroker::Failed::Subscription:
            state.SkipWithError("service subscription not confirmed");
            return;
        }

        QElapsedTimer clock;
        qint64 received = 0;
        qint64 serviceDone = -1;
        auto sub = peers.service.getDeviceStream(kDevice)->listen([&](const MeasurementPtr&) {
            if (++received == frames)
                serviceDone = clock.elapsed();
        });
        CountingSub mosquittoSub;
        if (!mosquittoSub.start(peers.broker, QStringLiteral("e2e-mosquitto-sub"), frames, clock)) {
            state.SkipWithError("mosquitto_sub did not subscribe");
            return;
        }

        QProcess publisher;
        clock.start();
        publisher.start(self,
            { "--publish", peers.broker.host(), QString::number(peers.broker.port()),
                QString::number(frames) });
        const LastProgress last = waitForBoth(clock, publisher, received, serviceDone, mosquittoSub);
        publisher.waitForFinished(10000);
        mosquittoSub.stop();
        const double serviceMs = double(serviceDone >= 0 ? serviceDone : last.service);
        const double subMs = double(mosquittoSub.done >= 0 ? mosquittoSub.done : last.sub);
        reportRates(state, frames, received, serviceMs, mosquittoSub.received, subMs);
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

// mosquitto_sub's CPU seconds (GNU time's user and system ones, in `times`)
// and the frames it wrote to `out`.
struct SubUse {
    double cpu = 0;
    qint64 received = 0;
};

SubUse readSubUse(const QString& times, const QString& out)
{
    QFile timesFile(times);
    timesFile.open(QIODevice::ReadOnly);
    const QList<QByteArray> userSystem = timesFile.readAll().simplified().split(' ');
    SubUse use;
    use.cpu = userSystem.size() == 2 ? userSystem[0].toDouble() + userSystem[1].toDouble() : 0;
    QFile outFile(out);
    outFile.open(QIODevice::ReadOnly);
    use.received = outFile.readAll().count('\n');
    return use;
}

// Until the service has every frame, or nothing came for 3 s after the publisher ended.
void waitForFrames(const qint64& received, int frames, const QProcess& publisher, const QElapsedTimer& clock,
    std::chrono::milliseconds bound)
{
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
        bound);
}

void reportCpu(
    benchmark::State& state, int frames, qint64 received, double selfCpu, const SubUse& sub, qint64 wallMs)
{
    if (received < frames || sub.received < frames) {
        const std::string lost = QStringLiteral("frames lost: service %1, mosquitto_sub %2 of %3")
                                     .arg(received)
                                     .arg(sub.received)
                                     .arg(frames)
                                     .toStdString();
        state.SkipWithError(lost.c_str());
    }
    const double serviceUs = received > 0 ? selfCpu * 1e6 / double(received) : 0;
    const double subUs = sub.received > 0 ? sub.cpu * 1e6 / double(sub.received) : 0;
    state.counters["frames"] = frames;
    state.counters["service_received"] = double(received);
    state.counters["sub_received"] = double(sub.received);
    state.counters["service_us_per_frame"] = serviceUs;
    state.counters["sub_us_per_frame"] = subUs;
    state.counters["ratio"] = subUs > 0 ? serviceUs / subUs : 0;
    state.counters["wall_s"] = double(wallMs) / 1000.0;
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
        ServiceOnBroker peers;
        switch (peers.start()) {
        case ServiceOnBroker::Failed::None:
            break;
        case ServiceOnBroker::Failed::Broker:
            state.SkipWithError("broker did not start");
            return;
        case ServiceOnBroker::Failed::Connection:
        case ServiceOnBroker::Failed::Subscription:
            state.SkipWithError("service did not subscribe");
            return;
        }
        qint64 received = 0;
        auto sub = peers.service.getDeviceStream(kDevice)->listen([&](const MeasurementPtr&) { ++received; });

        const QString subId = QStringLiteral("cpu-mosquitto-sub");
        const QString subOut = peers.storage.dir() + QStringLiteral("/sub.txt");
        const QString subTimes = peers.storage.dir() + QStringLiteral("/sub-times.txt");
        QProcess mosquittoSub;
        mosquittoSub.setStandardOutputFile(subOut);
        // GNU time reports the user and system seconds of mosquitto_sub alone.
        mosquittoSub.start(QStringLiteral("/usr/bin/time"),
            { "-f", "%U %S", "-o", subTimes, "/usr/bin/mosquitto_sub", "-h", peers.broker.host(), "-p",
                QString::number(peers.broker.port()), "-u", "publisher", "-P", "pub-pw", "-i", subId, "-q",
                "0", "-t", "device_txd/" + kDevice, "-C", QString::number(frames), "-W",
                QString::number(state.range(1) + 30), "-F", "%l" });
        if (!brokerSubscribed(peers.broker, subId)) {
            state.SkipWithError("mosquitto_sub did not subscribe");
            return;
        }

        QProcess publisher;
        const double selfBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer clock;
        clock.start();
        publisher.start(self,
            { "--publish", peers.broker.host(), QString::number(peers.broker.port()), QString::number(frames),
                QString::number(rate), "0" });
        waitForFrames(received, frames, publisher, clock, std::chrono::seconds(state.range(1) + 60));
        const double selfCpu = cpuSeconds(RUSAGE_SELF) - selfBefore;
        const qint64 wallMs = clock.elapsed();
        publisher.waitForFinished(10000);
        if (!mosquittoSub.waitForFinished(int(state.range(1) + 40) * 1000))
            mosquittoSub.kill();
        mosquittoSub.waitForFinished(2000);
        reportCpu(state, frames, received, selfCpu, readSubUse(subTimes, subOut), wallMs);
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
