#pragma once

#include "controllers/panel/template/redraw_throttle.h"

#include <functional>

namespace testsupport
{

// A redraw throttle's time and trailing timer under the test's control:
// advanceTo() fires a due timer before the time moves on.
class ManualClock : public RedrawThrottle::Clock
{
public:
    explicit ManualClock(qint64* now)
        : m_now(now)
    {
    }
    qint64 nowMs() override { return *m_now; }
    void arm(int delayMs, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_due = *m_now + delayMs;
    }
    void cancel() override { m_fire = nullptr; }
    bool armed() const override { return bool(m_fire); }
    qint64 due() const { return m_due; }
    void advanceTo(qint64 t)
    {
        if (m_fire && m_due <= t) {
            *m_now = m_due;
            auto f = std::move(m_fire);
            m_fire = nullptr;
            f();
        }
        *m_now = t;
    }

private:
    qint64* m_now;
    std::function<void()> m_fire;
    qint64 m_due = -1;
};

} // namespace testsupport
