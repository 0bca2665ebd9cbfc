#pragma once

// What the live benches measure alike: resident memory and how late the
// event loop serves a 5 ms timer while a page takes its feed.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchsupport
{

// A period answer's text with `extra` appended to every row, before its
// closing bracket (cells no column names, as a hostile peer sends them). The
// rows are those of "values":[[..],[..]] with no "]" inside a cell.
inline std::string withExtraCells(const std::string& text, const std::string& extra)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t next = text.find("],[", at);
        const size_t end = next == std::string::npos ? text.find("]]}", at) : next;
        if (end == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, end - at);
        out += extra;
        out += ']';
        at = end + 1;
    }
    return out;
}

inline double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The peak of resident memory starts again from the resident size of now.
inline void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// VmHWM, the peak of resident memory since the last reset, in MiB.
inline double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A precise 5 ms timer; each lag is how much later than 5 ms after the
// previous one it was served. It also reads how long the window's thread
// stood ready to run while other threads held its cores (the kernel's
// run-queue wait, /proc/thread-self/schedstat): a stall that is mostly such
// waiting comes from the machine, not from the work the thread does.
class LoopLagProbe
{
public:
    explicit LoopLagProbe(const QElapsedTimer& clock)
        : m_clock(clock)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 waited = runQueueWaitNs();
            if (m_last) {
                const double lag = std::max(0.0, double(now - m_last) / 1e6 - 5.0);
                const qint64 waitedNow = waited - m_lastWaitNs;
                if (m_lags.empty() || lag > m_maxLag) {
                    m_maxLag = lag;
                    m_maxLagWaitNs = waitedNow;
                }
                m_maxOwnLag = std::max(m_maxOwnLag, lag - double(waitedNow) / 1e6);
                m_lags.push_back(lag);
            }
            m_last = now;
            m_lastWaitNs = waited;
        });
    }
    ~LoopLagProbe()
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    LoopLagProbe(const LoopLagProbe&) = delete;
    LoopLagProbe& operator=(const LoopLagProbe&) = delete;

    // The first tick is measured from start(); a pause between stop() and
    // start() counts as no lag. Runs on the thread it measures.
    void start()
    {
        if (m_schedstat < 0)
            m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        m_last = m_clock.nsecsElapsed();
        m_lastWaitNs = runQueueWaitNs();
        if (!m_startWaitNs)
            m_startWaitNs = m_lastWaitNs;
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        m_stopWaitNs = runQueueWaitNs();
    }

    // lag_p50_ms, lag_p99_ms and lag_max_ms; runqueue_wait_ms (over the
    // run), lag_max_runqueue_ms (within the longest stall) and lag_max_own_ms
    // (the longest stall less the run-queue wait within it: what the thread's
    // own work held it).
    void report(benchmark::State& state)
    {
        std::sort(m_lags.begin(), m_lags.end());
        auto pct
            = [&](double p) { return m_lags.empty() ? 0.0 : m_lags[size_t(p * double(m_lags.size() - 1))]; };
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = m_lags.empty() ? 0.0 : m_lags.back();
        if (m_schedstat >= 0) {
            state.counters["runqueue_wait_ms"] = double(m_stopWaitNs - m_startWaitNs) / 1e6;
            state.counters["lag_max_runqueue_ms"] = double(m_maxLagWaitNs) / 1e6;
            state.counters["lag_max_own_ms"] = m_maxOwnLag;
        }
    }

private:
    // The second field of schedstat: nanoseconds spent waiting on a run queue.
    qint64 runQueueWaitNs() const
    {
        if (m_schedstat < 0)
            return 0;
        char text[96];
        const ssize_t n = ::pread(m_schedstat, text, sizeof text - 1, 0);
        if (n <= 0)
            return 0;
        text[n] = 0;
        char* rest = nullptr;
        std::strtoll(text, &rest, 10);
        return std::strtoll(rest, nullptr, 10);
    }

    const QElapsedTimer& m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    std::vector<double> m_lags;
    double m_maxLag = 0;
    double m_maxOwnLag = 0; // a lag less the run-queue wait within it
    int m_schedstat = -1;
    qint64 m_lastWaitNs = 0;
    qint64 m_startWaitNs = 0;
    qint64 m_stopWaitNs = 0;
    qint64 m_maxLagWaitNs = 0;
};

// "3", "10-12" or "4,6-7": the cores named; empty when the text names none.
inline cpu_set_t parseCpus(const QByteArray& text)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const QByteArray& part : text.split(',')) {
        const QList<QByteArray> range = part.trimmed().split('-');
        bool ok1 = false, ok2 = true;
        const int from = range.value(0).toInt(&ok1);
        const int to = range.size() > 1 ? range.value(1).toInt(&ok2) : from;
        if (!ok1 || !ok2)
            continue;
        for (int cpu = from; cpu <= to && cpu < CPU_SETSIZE; ++cpu)
            CPU_SET(cpu, &set);
    }
    return set;
}

// The cores a bench's peers run on (its publisher, its broker): those
// CORVANE_PUBLISHER_CPUS names, else those outside the affinity set this
// process was started with (the bench's own); empty when there are none.
inline cpu_set_t peerCpus()
{
    const QByteArray named = qgetenv("CORVANE_PUBLISHER_CPUS");
    if (!named.isEmpty())
        return parseCpus(named);
    cpu_set_t set;
    CPU_ZERO(&set);
    cpu_set_t inherited;
    CPU_ZERO(&inherited);
    if (sched_getaffinity(0, sizeof inherited, &inherited) != 0)
        return set;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    for (int cpu = 0; cpu < online && cpu < CPU_SETSIZE; ++cpu)
        if (!CPU_ISSET(cpu, &inherited))
            CPU_SET(cpu, &set);
    return set;
}

// Moves process `pid` (0: this one) to the peers' cores, when there are
// any: it then takes nothing from the client the bench measures. Every
// thread of a process started later follows; those already running keep
// their cores, so a peer moves before it starts its own threads.
inline bool pinToPeerCpus(pid_t pid = 0)
{
    const cpu_set_t set = peerCpus();
    return CPU_COUNT(&set) > 0 && sched_setaffinity(pid, sizeof set, &set) == 0;
}

// A benchmark's publishing process moves to the peers' cores.
inline void pinPublisher()
{
    pinToPeerCpus();
}

}
