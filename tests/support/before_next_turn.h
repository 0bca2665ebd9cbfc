#pragma once

// Runs a step once, just before the timer of offthread::nextTurn() fires
// (where its awaiting coroutine resumes): between the turn a result reached
// the window's thread in and the turn it is committed in. `when` narrows the
// moment (none: the first such timer).
//
//     testsupport::BeforeNextTurn between([&] { chart.reset(); });
#include "platform/off_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace testsupport
{

class BeforeNextTurn : public QObject
{
public:
    explicit BeforeNextTurn(std::function<void()> step, std::function<bool()> when = {})
        : m_step(std::move(step))
        , m_when(std::move(when))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BeforeNextTurn() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!m_ran && e->type() == QEvent::Timer
            && watched->objectName() == QLatin1String(offthread::NextTurn::timerName)
            && (!m_when || m_when())) {
            m_ran = true;
            m_step();
        }
        return false;
    }

private:
    std::function<void()> m_step;
    std::function<bool()> m_when;
    bool m_ran = false;
};

}
