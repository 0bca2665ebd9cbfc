#pragma once

// Work that would hold the window still for longer than a frame runs on the
// project's own thread pool; the awaiting coroutine resumes on its own thread with
// the result. The result travels behind a shared pointer (a QFuture hands
// out copies), so a large value is moved, never copied, and whatever fn
// captured is released on the pool thread, not on the awaiting one.

#include <QCoreApplication>
#include <QEvent>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QElapsedTimer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace offthread
{

// The pool the work below runs on. Not Qt's global pool: Qt's raster painter
// splits large fills over that one and waits for the pieces on the window's
// thread, so a long task of ours queued there holds a paint, and the window,
// until it ends.
QThreadPool& pool();

template <class R> QCoro::Task<R> resultOf(QFuture<std::shared_ptr<R>> future)
{
    const std::shared_ptr<R> result = co_await future;
    co_return std::move(*result);
}

// Not a coroutine itself: fn is moved straight to the pool, never kept in a
// coroutine frame. A pool of one thread runs its tasks one after the other,
// in the order they were handed in.
template <class Fn> auto run(QThreadPool& pool, Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&>>
{
    using R = std::invoke_result_t<Fn&>;
    auto promise = std::make_shared<QPromise<std::shared_ptr<R>>>();
    QFuture<std::shared_ptr<R>> future = promise->future();
    promise->start();
    pool.start([promise, fn = std::move(fn)]() mutable {
        auto result = std::make_shared<R>(fn());
        {
            // Captures die here, before the awaiting side resumes.
            [[maybe_unused]] Fn done = std::move(fn);
        }
        promise->addResult(std::move(result));
        promise->finish();
    });
    return resultOf<R>(std::move(future));
}

template <class Fn> auto run(Fn fn) -> QCoro::Task<std::invoke_result_t<Fn&>>
{
    return run(pool(), std::move(fn));
}

// Calls fn at the end of the next step's posted events of the window's
// loop. A step serves the posted events (paints among them), then the
// timers due: fn runs from a zero timer, in a step that serves the paint
// already waiting, and then from an event posted below every paint's
// priority, so it comes after the next step's posted events and before its
// timers and input, and a paint it asks for comes in the step after that.
// Nothing is called once context is gone. The timer carries timerName (if
// given), by which a test finds the moment before it fires.
void atEndOfNextStep(QObject* context, std::function<void()> fn, const char* timerName = nullptr);

// Resumes the awaiting coroutine in a step of the window's loop of its own,
// at the end of the next step's posted events (see atEndOfNextStep): a
// result from the pool, committed where it arrives (or from a timer), is
// followed by a paint already waiting, or by the paint it asks for before
// any timer or input is served, and the window stalls for both at once.
// The timer and the event's receiver belong to the application object,
// which outlives every page, so the coroutine always resumes; whoever
// awaits checks that its owner is still there and its result still the
// latest.
struct NextTurn {
    // The timer's name, by which a test finds the moment before it fires.
    static constexpr const char* timerName = "offthreadNextTurn";
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> awaiting) const
    {
        atEndOfNextStep(
            QCoreApplication::instance(), [awaiting] { awaiting.resume(); }, timerName);
    }
    void await_resume() const noexcept { }
};
inline NextTurn nextTurn()
{
    return {};
}

// A long pass on the window's thread, cut into slices: a slice ends after
// maxSteps steps or once its time budget is spent, whichever comes first, and
// the pass then awaits turn() (nextTurn(), whose resumption starts the next
// slice's clock), so the loop paints and serves input between slices. The
// step count bounds a slice on any machine; the budget keeps costly steps
// from filling a frame.
//
//     offthread::Slices slices;
//     for (...) {
//         step();
//         if (slices.spent()) {
//             co_await slices.turn();
//             ... // is the owner still there, the pass still the latest?
//         }
//     }
class Slices
{
public:
    static constexpr int kMaxSteps = 2000;
    static constexpr std::chrono::milliseconds kBudget { 8 };
    // The clock is read every clockEvery steps: a step may cost less than the read.
    explicit Slices(int maxSteps = kMaxSteps, std::chrono::milliseconds budget = kBudget, int clockEvery = 32)
        : m_maxSteps(maxSteps)
        , m_budgetNs(std::chrono::nanoseconds(budget).count())
        , m_clockEvery(clockEvery)
    {
        restart();
    }
    // Counts one step; true when the slice ends with it.
    bool spent()
    {
        ++m_steps;
        return m_steps >= m_maxSteps || (m_steps % m_clockEvery == 0 && m_clock.nsecsElapsed() >= m_budgetNs);
    }
    // A slice starts afresh.
    void restart()
    {
        m_steps = 0;
        m_clock.start();
    }

    struct Turn {
        Slices* slices;
        bool await_ready() const noexcept { return NextTurn().await_ready(); }
        void await_suspend(std::coroutine_handle<> awaiting) const { NextTurn().await_suspend(awaiting); }
        void await_resume() const noexcept { slices->restart(); }
    };
    // The turn between two slices.
    Turn turn() { return Turn { this }; }

private:
    int m_maxSteps;
    qint64 m_budgetNs;
    int m_clockEvery;
    int m_steps = 0;
    QElapsedTimer m_clock;
};

// Runs fn(0) .. fn(parts - 1) at once, the calling thread taking its share
// and the pool lending threads for the rest, and returns when every part has
// ended. For a long pass already off the window's thread (reading a list of
// 100,000 entries) that splits into independent parts. A part the pool has
// not started by the time the caller runs out of parts is run by the caller:
// the wait is only ever for parts under way, never for the pool's queue.
// fn must not throw.
void inParallel(int parts, const std::function<void(int part)>& fn);

// How many parts inParallel runs usefully at once on this machine (at most 4).
int parallelParts();

// Lets a large value go on the pool: its destructor's walk over every element
// happens there.
template <class T> void release(T value)
{
    pool().start([held = std::make_shared<T>(std::move(value))]() mutable { held.reset(); });
}

}
