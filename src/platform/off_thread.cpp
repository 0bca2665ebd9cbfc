#include "platform/off_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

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

namespace
{
// The parts of one inParallel call: the next one to claim, and how many have
// ended. Lives as long as the last helper that holds it.
struct PartRun {
    std::atomic<int> next { 0 };
    int parts = 0;
    int ended = 0;
    std::mutex lock;
    std::condition_variable allEnded;
    const std::function<void(int)>* fn = nullptr;

    // Claims and runs parts until none is left.
    void work()
    {
        for (int part = next.fetch_add(1); part < parts; part = next.fetch_add(1)) {
            (*fn)(part);
            const std::lock_guard held(lock);
            if (++ended == parts)
                allEnded.notify_all();
        }
    }
};

// The helpers' pool: parts only, which never wait on anything, so a part
// never queues behind the frees and reads the main pool runs.
QThreadPool& partPool()
{
    static QThreadPool* const own = [] {
        auto* p = new QThreadPool;
        p->setObjectName(QStringLiteral("offthreadParts"));
        p->setMaxThreadCount(parallelParts());
        qAddPostRoutine([] { partPool().waitForDone(); });
        return p;
    }();
    return *own;
}
}

void inParallel(int parts, const std::function<void(int part)>& fn)
{
    if (parts <= 0)
        return;
    auto run = std::make_shared<PartRun>();
    run->parts = parts;
    run->fn = &fn;
    // A helper that starts after every part was claimed touches only the
    // counter, never fn, which may be gone by then.
    for (int i = 1; i < parts; ++i)
        partPool().start([run] { run->work(); });
    run->work();
    std::unique_lock held(run->lock);
    run->allEnded.wait(held, [&] { return run->ended == parts; });
}

int parallelParts()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

}
