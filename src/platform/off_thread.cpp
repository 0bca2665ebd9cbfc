#include "platform/off_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace offthread
{

namespace
{

// The receiver of the event that ends a step: calls its function once.
class StepEnd : public QObject
{
public:
    StepEnd(QObject* context, std::function<void()> fn)
        : QObject(context)
        , m_fn(std::move(fn))
    {
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        deleteLater();
        const std::function<void()> fn = std::move(m_fn);
        fn();
        return true;
    }

private:
    std::function<void()> m_fn;
};

}

void atEndOfNextStep(QObject* context, std::function<void()> fn, const char* timerName)
{
    auto* timer = new QTimer(context);
    if (timerName)
        timer->setObjectName(QLatin1String(timerName));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, context, fn = std::move(fn)]() mutable {
        timer->deleteLater();
        QCoreApplication::postEvent(
            new StepEnd(context, std::move(fn)), new QEvent(QEvent::User), int(Qt::LowEventPriority) - 1);
    });
    timer->start(0);
}

QThreadPool& pool()
{
    static QThreadPool* const own = [] {
#if defined(__GLIBC__)
        // A large answer read on the pool frees a million small blocks
        // there, which glibc keeps in fast bins until the next large
        // allocation in that arena sweeps them all up, holding the arena's
        // lock the while; the window's thread, growing or freeing any block
        // of that arena meanwhile, waited for the sweep (50 ms on a history
        // of a million rows). Without fast bins small blocks go straight to
        // the ordinary bins (the per-thread cache still serves them first)
        // and no such sweep happens.
        mallopt(M_MXFAST, 0);
#endif
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("offthread"));
        // Whatever is under way ends with the application, as on Qt's own
        // pool; the pool itself lives on for a later application object.
        qAddPostRoutine([] { pool().waitForDone(); });
        return p;
    }();
    return *own;
}

}
