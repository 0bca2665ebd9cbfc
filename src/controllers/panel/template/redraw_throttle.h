#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QTimer;

// The live panels' redraw rule, in one of two modes.
// Throttle: at most one redraw per interval, with a trailing redraw. A
// request when no redraw happened yet, or at least `interval` whole
// milliseconds after the last one, redraws at once; otherwise a pending
// trailing timer is replaced by one that fires one interval after the last
// redraw. An immediate redraw leaves a pending trailing timer alone: it
// still fires and redraws once more.
// Debounce: every request replaces the pending timer by one that fires one
// interval later, so requests closer together than the interval postpone
// the redraw until a gap of one interval follows the last of them; with a
// maximum wait, never longer than that after the first request of the burst
// (the burst then goes on from that redraw).
//
// The clock is injectable so the rule can be driven step by step.
class RedrawThrottle : public QObject
{
    Q_OBJECT
public:
    // Time source and one-shot timer in one: the throttle asks for the time
    // and arms or cancels its single trailing timer through it.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual qint64 nowMs() = 0;
        virtual void arm(int delayMs, std::function<void()> fire) = 0;
        virtual void cancel() = 0;
        virtual bool armed() const = 0;
    };
    // Wall clock and a QTimer.
    static std::unique_ptr<Clock> systemClock();

    enum class Mode { Throttle, Debounce };

    explicit RedrawThrottle(int intervalMs, QObject* parent = nullptr);
    RedrawThrottle(int intervalMs, Mode mode, QObject* parent = nullptr);
    ~RedrawThrottle() override;

    void setClock(std::unique_ptr<Clock> clock);
    // Debounce: the longest a burst postpones its redraw (0: no bound).
    void setMaxWait(int ms) { m_maxWait = ms; }
    Clock& clock() { return *m_clock; }

    // Applies the rule to one change.
    void request();
    // Stops a pending trailing redraw (page closing).
    void stop();
    // Forgets the last redraw: the next throttled request redraws at once
    // (the data started afresh). A pending trailing redraw stays.
    void forget() { m_hasLast = false; }
    // Redraws at once in either mode, dropping a pending redraw (the data
    // started afresh: a debounced page must not wait for the burst to end).
    void redrawNow();
    bool hasPending() const { return m_clock->armed(); }
    int intervalMs() const { return m_interval; }
    Mode mode() const { return m_mode; }

signals:
    void redraw();

private:
    void fire();

    int m_interval;
    Mode m_mode = Mode::Throttle;
    std::unique_ptr<Clock> m_clock;
    bool m_hasLast = false;
    qint64 m_last = 0;
    int m_maxWait = 0;
    bool m_inBurst = false; // a debounced request waits
    qint64 m_burstStart = 0;
};
