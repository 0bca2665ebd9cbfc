/*
 * Limits how often redraw is emitted by routing each change through request, which redraws at once
 * or arms the clock's single timer. A timer that runs out ends in fire, as does redrawNow; fire
 * closes the burst and records the time from which the next throttled request is measured.
 */
#include "controllers/panel/template/redraw_throttle.h"

#include <QDateTime>

#include <QTimer>
#include <algorithm>

namespace
{

class SystemClock : public RedrawThrottle::Clock
{
public:
    SystemClock()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_fire) {
                // The callback is moved out and cleared before it runs, because a redraw may lead
                // to a new request that arms the timer again; clearing afterwards would lose that
                // new callback.
                auto f = std::move(m_fire);
                m_fire = nullptr;
                f();
            }
        });
    }
    qint64 nowMs() override { return QDateTime::currentMSecsSinceEpoch(); }
    void arm(int delayMs, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(std::max(0, delayMs));
    }
    void cancel() override
    {
        m_timer.stop();
        m_fire = nullptr;
    }
    bool armed() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

}

std::unique_ptr<RedrawThrottle::Clock> RedrawThrottle::systemClock()
{
    return std::make_unique<SystemClock>();
}

RedrawThrottle::RedrawThrottle(int intervalMs, QObject* parent)
    : RedrawThrottle(intervalMs, Mode::Throttle, parent)
{
}

RedrawThrottle::RedrawThrottle(int intervalMs, Mode mode, QObject* parent)
    : QObject(parent)
    , m_interval(intervalMs)
    , m_mode(mode)
    , m_clock(systemClock())
{
}

RedrawThrottle::~RedrawThrottle()
{
    m_clock->cancel();
}

void RedrawThrottle::setClock(std::unique_ptr<Clock> clock)
{
    // A redraw pending on the old clock is dropped, not carried over to the new one.
    m_clock->cancel();
    m_clock = std::move(clock);
}

void RedrawThrottle::request()
{
    if (m_mode == Mode::Debounce) {
        m_clock->cancel();
        int delay = m_interval;
        if (m_maxWait > 0) {
            const qint64 now = m_clock->nowMs();
            if (!m_inBurst) {
                m_inBurst = true;
                m_burstStart = now;
            }
            // With interval 100 and maximum wait 250, requests at 0, 80, 160 and 240 arm delays of
            // 100, 100, 90 and 10, so the redraw comes at 250.
            const qint64 left = m_burstStart + m_maxWait - now;
            if (left <= 0) {
                fire();
                return;
            }
            delay = int(std::min<qint64>(delay, left));
        }
        m_clock->arm(delay, [this] { fire(); });
        return;
    }
    const qint64 now = m_clock->nowMs();
    const qint64 elapsed = now - m_last;
    if (!m_hasLast || elapsed >= m_interval) {
        m_hasLast = true;
        m_last = now;
        emit redraw();
        return;
    }
    m_clock->cancel();
    // With interval 100 and the last redraw at 1000, a request at 1030 arms 70 and fires at 1100.
    m_clock->arm(int(m_interval - elapsed), [this] { fire(); });
}

void RedrawThrottle::stop()
{
    m_clock->cancel();
    // Otherwise the next debounced request would count its maximum wait from the start of the
    // stopped burst.
    m_inBurst = false;
}

void RedrawThrottle::redrawNow()
{
    m_clock->cancel();
    fire();
}

void RedrawThrottle::fire()
{
    // The state is updated before the signal, so a slot that calls request again already sees this
    // redraw as the last one.
    m_inBurst = false;
    m_hasLast = true;
    m_last = m_clock->nowMs();
    emit redraw();
}
