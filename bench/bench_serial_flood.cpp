// The serial page under a flood of damaged frames: a device process sends
// 20,000 frames a second for 10 s through a real broker, of every length from
// 1 to 1,200 bytes and six kinds of damage (a wrong checksum, a wrong end
// byte, a length longer than what came, a length over the bound, noise, and a
// whole frame with stray bytes after it, which the page shows), at the U4's
// serial page (0) or the H5's serial tab (1), desktop page set. Then a
// parameter report marks the end. Counters: peak_rss_mb (the process's
// resident peak from the flood's start to the marker), lag_max_ms (the
// event loop's longest stall, with its percentiles), tail_ms (how long after
// the last frame left the marker was shown) and what reached the page.
#include "bench_device_main.h"
#include "bench_link.h"
#include "bench_support.h"
#include "serial_page_open.h"

#include "controllers/terminal/uart_terminal.h"
#include "platform/registry.h"
#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"
#include "support/temp_storage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <iostream>
#include <random>
#include <string>
#include <thread>

namespace
{

constexpr int kFramesPerSecond = 20000;
constexpr int kSeconds = 10;
constexpr int kLongest = 1200;
constexpr int kKinds = 7;

void quietFloodBench(QtMsgType, const QMessageLogContext&, const QString&) { }

// Frame i: length 1 + (i / kKinds) % kLongest, damage i % kKinds.
QByteArray damagedFrame(const QString& id, int i, std::mt19937& random)
{
    const int length = 1 + (i / kKinds) % kLongest;
    const int kind = i % kKinds;
    QByteArray noise(length, Qt::Uninitialized);
    for (char& b : noise)
        b = char(random());
    noise[0] = char(0xAA);
    if (length < 18 || kind == 4)
        return noise;
    if (kind == 5) {
        // A whole frame of half the length, stray bytes after it.
        const int whole = std::max(18, length / 2);
        return DeviceFrame::build(id, 0x0C05, noise.mid(1, whole - 18)) + noise.mid(whole);
    }
    if (kind == 6) // a whole frame of noise, as a noisy serial line gives
        return DeviceFrame::build(id, 0x0C05, noise.left(std::min(length, 1100) - 18));
    QByteArray frame = DeviceFrame::build(id, 0x0C05, noise.left(length - 18));
    if (kind == 0)
        frame[length - 2] = char(frame[length - 2] ^ 0x5A);
    else if (kind == 1)
        frame[length - 1] = 0;
    const int declared = kind == 2 ? length + 1 : kind == 3 ? 0xFFFF : length;
    frame[1] = char(declared >> 8);
    frame[2] = char(declared & 0xFF);
    return frame;
}

// The device process: connects, says "ready", and at "start" floods for
// kSeconds, sends the end marker and says "sent <frames>".
int floodMain(char** argv)
{
    benchsupport::pinPublisher();
    const QString id = QString::fromLatin1(argv[4]);
    DeviceClient device(
        QString::fromLatin1(argv[2]), std::atoi(argv[3]), QStringLiteral("device"), QStringLiteral("devpw"));
    if (!device.connect())
        return 3;
    std::mt19937 random(86);
    std::vector<QByteArray> frames;
    for (int i = 0; i < kLongest * kKinds; ++i)
        frames.push_back(damagedFrame(id, i, random));
    const QString topic = QStringLiteral("device_txd/") + id;
    std::cout << "ready" << std::endl;
    std::string line;
    if (!std::getline(std::cin, line) || line != "start")
        return 4;
    QElapsedTimer clock;
    clock.start();
    qint64 n = 0;
    const qint64 endNs = qint64(kSeconds) * 1000000000LL;
    while (clock.nsecsElapsed() < endNs) {
        const qint64 due = clock.nsecsElapsed() * kFramesPerSecond / 1000000000LL;
        for (; n < due; ++n)
            device.send(topic, frames[size_t(n) % frames.size()]);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // 115200 baud: the page shows it once every frame before it was taken.
    device.publish(topic, DeviceFrame::build(id, 0x0C04, QByteArray::fromHex("0c000003")));
    std::cout << "sent " << n << std::endl;
    return 0;
}

QByteArray answer(QProcess& process, std::chrono::seconds bound)
{
    if (!testsupport::waitUntil([&] { return process.canReadLine(); }, bound))
        return {};
    return process.readLine().trimmed();
}

// The broker and the live link of a signed-in phone for one device.
struct FloodLink {
    testsupport::TempStorage storage;
    testsupport::BrokerFixture broker { { { QStringLiteral("13800000001"), QStringLiteral("13800000001") },
        { QStringLiteral("device"), QStringLiteral("devpw") } } };

    bool start(const QString& id)
    {
        broker.setLogEveryMessage(false);
        return connectBenchLink(storage, broker, { id }) != nullptr;
    }
    ~FloodLink() { Registry::resetInstance(); }
};

void BM_SerialPageUnderDamagedFlood(benchmark::State& state)
{
    const bool h5 = state.range(0) == 1;
    const QString id = h5 ? QStringLiteral("H5A1000001") : QStringLiteral("U4A1000001");
    FloodLink link;
    if (!link.start(id)) {
        state.SkipWithError("no broker or live link");
        return;
    }
    const QtMessageHandler previous = qInstallMessageHandler(quietFloodBench);
    for (auto _ : state) {
        OpenSerialPage open;
        UartRs485PanelDesktopPage* page = open.show(id, h5);
        QProcess device;
        device.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        device.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--flood"), link.broker.host(), QString::number(link.broker.port()), id });
        if (!page || !device.waitForStarted(5000) || answer(device, std::chrono::seconds(30)) != "ready") {
            state.SkipWithError("no serial page or device process");
            break;
        }
        UartTerminal& terminal = page->terminal();
        QCoreApplication::processEvents();
        benchsupport::resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        benchsupport::LoopLagProbe probe(clock);
        probe.start();
        device.write("start\n");
        const QByteArray sent = answer(device, std::chrono::seconds(kSeconds + 30));
        const qint64 sentAt = clock.elapsed();
        const qint64 bytesAtEnd = terminal.rxCount();
        const bool shown = testsupport::waitUntil(
            [&] { return terminal.baudRate() == QLatin1String("115200"); }, std::chrono::seconds(300));
        const qint64 shownAt = clock.elapsed();
        probe.stop();
        state.counters["peak_rss_mb"] = benchsupport::peakResidentMiB();
        device.waitForFinished(5000);
        if (!shown || !sent.startsWith("sent ")) {
            state.SkipWithError("the flood or its end marker never reached the page");
            break;
        }
        state.counters["frames_sent"] = sent.mid(5).toDouble();
        state.counters["received_kib"] = double(terminal.rxCount()) / 1024.0;
        state.counters["received_after_flood_kib"] = double(terminal.rxCount() - bytesAtEnd) / 1024.0;
        state.counters["tail_ms"] = double(shownAt - sentAt);
        probe.report(state);
    }
    qInstallMessageHandler(previous);
}
// Page: 0 the U4's serial page, 1 the H5's serial tab.
BENCHMARK(BM_SerialPageUnderDamagedFlood)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}

int main(int argc, char** argv)
{
    // The device process: --flood <host> <port> <id>.
    return benchsupport::benchOrDeviceMain(argc, argv, "--flood", 5, [](int n, char** args) {
        QCoreApplication app(n, args);
        return floodMain(args);
    });
}
