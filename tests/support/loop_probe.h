#pragma once

// Watches the event loop of the test's thread turn while work is under way:
// a 5 ms timer counts its ticks and keeps the longest gap between two of them
// (from start() to stop(), both ends included). Work that runs on the loop's
// own thread shows as one long gap; work handed to another thread leaves the
// ticks coming. Tests bound the gap loosely (1 s, where the work on the
// loop's thread took seconds in a Debug build; a loaded 2-core machine
// stalls a process for hundreds of ms): this tells "off the thread" apart,
// it is not a timing.
//
//     testsupport::LoopProbe probe;
//     probe.start();
//     runTask(somethingLarge());
//     probe.stop();
//     EXPECT_GE(probe.ticks(), 3);
//     EXPECT_LT(probe.longestGapMs(), 1000);

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace testsupport
{

class LoopProbe
{
public:
    LoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            mark();
        });
    }
    void start()
    {
        m_ticks = 0;
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        mark();
        m_timer.stop();
    }
    int ticks() const { return m_ticks; }
    qint64 longestGapMs() const { return m_longest; }

private:
    void mark()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_ticks = 0;
};

}
