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
#include <sched.h>
#include <unistd.h>

#include <algorithm>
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

// A precise 5 ms timer; each lag is how much later than 5 ms after the
// previous one it was served.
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
            if (m_last)
                m_lags.push_back(std::max(0.0, double(now - m_last) / 1e6 - 5.0));
            m_last = now;
        });
    }
    // The first tick is measured from start(); a pause between stop() and
    // start() counts as no lag.
    void start()
    {
        m_last = m_clock.nsecsElapsed();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    // lag_p50_ms, lag_p99_ms and lag_max_ms.
    void report(benchmark::State& state)
    {
        std::sort(m_lags.begin(), m_lags.end());
        auto pct
            = [&](double p) { return m_lags.empty() ? 0.0 : m_lags[size_t(p * double(m_lags.size() - 1))]; };
        state.counters["lag_p50_ms"] = pct(0.50);
        state.counters["lag_p99_ms"] = pct(0.99);
        state.counters["lag_max_ms"] = m_lags.empty() ? 0.0 : m_lags.back();
    }

private:
    const QElapsedTimer& m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    std::vector<double> m_lags;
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

// A benchmark's publishing process moves to the cores CORVANE_PUBLISHER_CPUS
// names, else to those outside the affinity set it was started with (the
// bench's own), when there are any: it then takes nothing from the client.
inline void pinPublisher()
{
    cpu_set_t set;
    const QByteArray named = qgetenv("CORVANE_PUBLISHER_CPUS");
    if (!named.isEmpty()) {
        set = parseCpus(named);
    } else {
        cpu_set_t inherited;
        CPU_ZERO(&inherited);
        if (sched_getaffinity(0, sizeof inherited, &inherited) != 0)
            return;
        CPU_ZERO(&set);
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        for (int cpu = 0; cpu < online && cpu < CPU_SETSIZE; ++cpu)
            if (!CPU_ISSET(cpu, &inherited))
                CPU_SET(cpu, &set);
    }
    if (CPU_COUNT(&set) > 0)
        sched_setaffinity(0, sizeof set, &set);
}

}
