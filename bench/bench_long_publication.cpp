// One publication of 256 MB from the broker, far longer than the live link
// takes: a device process publishes it through a real broker to the live link
// of a signed-in phone, which drops it and says so in one line. Counters:
// peak_rss_mb (the process's resident peak above its resident size before
// the publication, up to the line) and wait_ms (from the device's start to
// the line).
#include "bench_support.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/temp_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <iostream>
#include <string>

namespace
{

// 256 MB: a broker takes a payload of up to 268,435,455 bytes less its topic.
constexpr qsizetype kPayload = 256 * 1000 * 1000;
const QString kDevice = QStringLiteral("D4A0000001");

std::atomic<bool> g_dropped { false };

void watchForTheDrop(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.startsWith(QStringLiteral("MQTT丢弃超长消息")))
        g_dropped = true;
}

// The device process: connects, says "ready", and at "start" publishes the
// long publication, then says "sent".
int publishMain(char** argv)
{
    benchsupport::pinPublisher();
    DeviceClient device(
        QString::fromLatin1(argv[2]), std::atoi(argv[3]), QStringLiteral("device"), QStringLiteral("devpw"));
    if (!device.connect())
        return 3;
    const QByteArray payload(kPayload, 'p');
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "start")
        return 4;
    device.send(QStringLiteral("device_txd/") + kDevice, payload);
    std::cout << "sent" << std::endl;
    // The library's thread writes it out; the bench ends the process.
    std::getline(std::cin, line);
    return 0;
}

// VmRSS, the resident size of now, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QByteArray answer(QProcess& process, std::chrono::seconds bound)
{
    if (!testsupport::waitUntil([&] { return process.canReadLine(); }, bound))
        return {};
    return process.readLine().trimmed();
}

// The broker and the live link of a signed-in phone for one device.
struct PhoneLink {
    testsupport::TempStorage storage;
    testsupport::BrokerFixture broker { { { QStringLiteral("13800000001"), QStringLiteral("13800000001") },
        { QStringLiteral("device"), QStringLiteral("devpw") } } };

    bool start()
    {
        testsupport::runTask(storage.storage().init());
        testsupport::runTask(storage.storage().saveUserPhone(QStringLiteral("13800000001")));
        broker.setLogEveryMessage(false);
        if (!broker.start())
            return false;
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        Registry::resetInstance();
        auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
        mqtt->setTestModeProvider([] { return false; });
        mqtt->setPortOverride(broker.port());
        testsupport::runTask(mqtt->init({ kDevice }));
        return testsupport::waitUntil([&] { return mqtt->isConnected(); });
    }
    ~PhoneLink() { Registry::resetInstance(); }
};

void BM_LongPublicationFromTheBroker(benchmark::State& state)
{
    PhoneLink link;
    if (!link.start()) {
        state.SkipWithError("no broker or live link");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(watchForTheDrop);
    for (auto _ : state) {
        QProcess device;
        device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        device.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--publish"), link.broker.host(), QString::number(link.broker.port()) });
        if (!device.waitForStarted(5000) || answer(device, std::chrono::seconds(30)) != "ready") {
            state.SkipWithError("no device process");
            break;
        }
        QCoreApplication::processEvents();
        g_dropped = false;
        benchsupport::resetPeakResident();
        const double base = residentMiB();
        QElapsedTimer clock;
        clock.start();
        device.write("start\n");
        const bool dropped
            = testsupport::waitUntil([] { return g_dropped.load(); }, std::chrono::seconds(120));
        state.counters["wait_ms"] = double(clock.elapsed());
        state.counters["peak_rss_mb"] = benchsupport::peakResidentMiB() - base;
        device.write("end\n");
        device.waitForFinished(10000);
        if (!dropped) {
            state.SkipWithError("the publication was never dropped");
            break;
        }
    }
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_LongPublicationFromTheBroker)->Iterations(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], "--publish") == 0) {
        QCoreApplication app(argc, argv);
        return publishMain(argv);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
