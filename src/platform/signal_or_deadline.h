#pragma once

// co_await signalOrDeadline(obj, &Obj::signal, timeout): the signal's arguments,
// or nothing once the deadline passes first.
//
// Whichever of the two arrives first wins and the other is cut off before the
// coroutine resumes; the coroutine resumes exactly once, from a queued call
// that belongs to the awaiter. A signal queued while the thread was busy past
// the deadline can land in the same turn of the loop as the time-out, in
// either order, and still resumes nothing a second time; a frame destroyed
// while suspended takes its queued resumption with it.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

namespace signal_wait_detail
{
// One argument is handed over as itself, several (or none) as a tuple, as the
// library's own signal wait does.
template <class... A> struct ValueOf {
    using type = std::tuple<A...>;
};
template <class A> struct ValueOf<A> {
    using type = A;
};

template <class> struct SignalArgs;

template <class R, class T, class... Args> struct SignalArgs<R (T::*)(Args...)> {
    using Value = typename ValueOf<std::remove_cvref_t<Args>...>::type;
    // A slot of the signal's own parameters that hands them on as one value.
    template <class F> static auto slot(F onValue)
    {
        return [onValue](Args... args) { onValue(Value(args...)); };
    }
};
}

template <class Obj, class Signal> class SignalOrDeadline
{
    using Traits = signal_wait_detail::SignalArgs<Signal>;

public:
    using Value = typename Traits::Value;

    SignalOrDeadline(Obj* sender, Signal signal, std::chrono::milliseconds timeout)
        : m_sender(sender)
        , m_signal(signal)
        , m_timeout(timeout)
    {
    }
    SignalOrDeadline(const SignalOrDeadline&) = delete;
    SignalOrDeadline& operator=(const SignalOrDeadline&) = delete;
    SignalOrDeadline(SignalOrDeadline&&) = default;

    bool await_ready() const noexcept { return !m_sender; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        m_context = std::make_unique<QObject>();
        // Both paths run on this thread (a signal from another thread is
        // queued to the context), so the flag needs no lock.
        m_connection = QObject::connect(m_sender.data(), m_signal, m_context.get(),
            Traits::slot([this](Value value) { _finish(std::move(value)); }));
        m_timer = new QTimer(m_context.get());
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_context.get(), [this] { _finish(std::nullopt); });
        m_timer->start(m_timeout);
    }

    std::optional<Value> await_resume() { return std::move(m_result); }

private:
    void _finish(std::optional<Value> result)
    {
        if (m_done)
            return;
        m_done = true;
        m_result = std::move(result);
        QObject::disconnect(m_connection);
        m_timer->stop();
        // Not resumed from inside the emission or the timer's own signal: the
        // coroutine may destroy the sender, or this awaiter with its timer.
        QMetaObject::invokeMethod(
            m_context.get(), [h = m_handle] { h.resume(); }, Qt::QueuedConnection);
    }

    QPointer<Obj> m_sender;
    Signal m_signal;
    std::chrono::milliseconds m_timeout;
    std::coroutine_handle<> m_handle;
    // Owns the connections, the timer and the queued resumption: destroyed
    // with the awaiter, it cancels whatever has not run yet.
    std::unique_ptr<QObject> m_context;
    QTimer* m_timer = nullptr;
    QMetaObject::Connection m_connection;
    bool m_done = false;
    std::optional<Value> m_result;
};

template <class Obj, class Signal>
SignalOrDeadline<Obj, Signal> signalOrDeadline(Obj* sender, Signal signal, std::chrono::milliseconds timeout)
{
    return SignalOrDeadline<Obj, Signal>(sender, signal, timeout);
}
