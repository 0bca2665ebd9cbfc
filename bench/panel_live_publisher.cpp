// The broker bench's device, a process of its own, and the bench's end of it.
#include "panel_live_feed.h"

#include "bench_support.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/device_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace panel_live_feed
{

int publishFeed(int argc, char** argv)
{
    // argv[1] is the mode flag; host, port and rate follow. Leaving here or on a failed connection
    // prints no "ready", so the parent's start() returns false.
    if (argc < 5)
        return 2;
    benchsupport::pinPublisher();
    const BenchFeed& feed = brokerFeed();
    const QString topic = QStringLiteral("device_txd/") + feed.id;
    DeviceClient device(
        QString::fromLatin1(argv[2]), std::atoi(argv[3]), QStringLiteral("device"), QStringLiteral("devpw"));
    const qint64 framesPerSecond = std::atoll(argv[4]);
    if (!device.connect())
        return 3;
    // Each answer ends in std::endl for its flush: standard output is a pipe here, and a line left
    // in the buffer would keep the parent waiting.
    std::cout << "ready" << std::endl;
    std::atomic<bool> running { false };
    std::thread sender;
    // Plain integers suffice for sent and publishedNs: the sender writes them as it ends, and they
    // are read only after join().
    qint64 sent = 0;
    qint64 publishedNs = 0;
    std::atomic<qint64> refused { 0 };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("fill ", 0) == 0) {
            const int count = std::atoi(line.c_str() + 5);
            int fillRefused = 0;
            for (int i = 0; i < count; ++i)
                if (!device.send(topic, feed.filler(i)))
                    ++fillRefused;
            std::cout << "filled " << fillRefused << std::endl;
        } else if (line == "start" && !sender.joinable()) {
            // Set before the thread exists, or its loop could find false and end without sending a
            // frame.
            running.store(true);
            sender = std::thread([&] {
                QElapsedTimer own;
                own.start();
                qint64 n = 0;
                while (running.load()) {
                    // The number of frames owed since the start, not since the last pass, so
                    // delays don't accumulate. At 50 a second, 100 ms gives 5; if the next pass
                    // comes at 300 ms, due is 15 and ten frames go out together.
                    const qint64 due = own.nsecsElapsed() * framesPerSecond / 1000000000LL;
                    for (; n < due; ++n)
                        if (!device.send(topic, feed.at(n)))
                            refused.fetch_add(1);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                // Counts every frame tried, the refused ones included.
                sent = n;
                publishedNs = own.nsecsElapsed();
            });
        } else if (line == "stop") {
            break;
        }
    }
    // Reached on "stop" and on end of input alike, which lets the parent's destructor end the feed
    // by closing the pipe. Without a start the answer is "sent 0 0 0".
    running.store(false);
    if (sender.joinable())
        sender.join();
    std::cout << "sent " << sent << " " << refused.load() << " " << publishedNs << std::endl;
    return 0;
}

bool PublisherProcess::start(const testsupport::BrokerFixture& broker, int framesPerSecond)
{
    // Only the error output is passed through; standard output stays readable here, as it carries
    // the answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--publish-feed"), broker.host(), QString::number(broker.port()),
            QString::number(framesPerSecond) });
    return m_process.waitForStarted(5000) && answer().startsWith("ready");
}

int PublisherProcess::fill(int count)
{
    command("fill " + QByteArray::number(count));
    // The count is the second word, as in "filled 3". A timed-out answer is empty and also gives
    // 0.
    return answer().split(' ').value(1).toInt();
}

void PublisherProcess::startFeed()
{
    command("start");
}

PublisherProcess::Sent PublisherProcess::stopFeed()
{
    command("stop");
    // Read before waiting for the exit, since the child answers first and then ends. Words absent
    // from the answer become zeros in the result.
    const QList<QByteArray> words = answer().split(' ');
    testsupport::waitUntil(
        [&] { return m_process.state() == QProcess::NotRunning; }, std::chrono::seconds(10));
    return { words.value(1).toLongLong(), words.value(2).toLongLong(), words.value(3).toLongLong() };
}

PublisherProcess::~PublisherProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // End of input makes the child leave its command loop, join its sender and exit; one still
        // running after five seconds is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
}

void PublisherProcess::command(const QByteArray& line)
{
    // The child reads with getline, so the newline completes the command.
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

QByteArray PublisherProcess::answer()
{
    // Waits for a whole line, so a partly delivered answer is never parsed.
    if (!testsupport::waitUntil([&] { return m_process.canReadLine(); }, std::chrono::seconds(30)))
        return {};
    return m_process.readLine().trimmed();
}

} // namespace panel_live_feed
