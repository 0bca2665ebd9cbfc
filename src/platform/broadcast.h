#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A cancellable listening handle. Destroying it (or cancel()) stops delivery.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    ~Subscription() { cancel(); }
    Subscription(Subscription&& o) noexcept
        : m_cancel(std::move(o.m_cancel))
    {
        o.m_cancel = nullptr;
    }
    Subscription& operator=(Subscription&& o) noexcept
    {
        if (this != &o) {
            cancel();
            m_cancel = std::move(o.m_cancel);
            o.m_cancel = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void cancel()
    {
        if (m_cancel) {
            auto c = std::move(m_cancel);
            m_cancel = nullptr;
            c();
        }
    }
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A broadcast stream: any number of listeners, values delivered in a later turn
// of the event loop (never inside add()), in the order added.
//
// Bursts are cheap: add() appends to a pending queue and schedules at most one
// delivery event, which drains the whole queue. A delivery touches no reference
// count per value (a listener cancelled while values are being delivered is
// only marked, and leaves the table when the delivery ends), and the queue keeps
// its capacity from one burst to the next. close() delivers what is pending,
// then calls every listener's onDone and refuses further values.
// Single-threaded: use from the thread that owns the event loop.
template <class T> class Broadcast
{
public:
    using DataFn = std::function<void(const T&)>;
    using DoneFn = std::function<void()>;

    Broadcast()
        : m_state(std::make_shared<State>())
    {
    }
    ~Broadcast() { m_state->alive = false; }
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    [[nodiscard]] Subscription listen(DataFn onData, DoneFn onDone = {})
    {
        if (m_state->closed) {
            if (onDone)
                schedule(m_state, [onDone] { onDone(); });
            return Subscription();
        }
        const quint64 id = ++m_state->nextId;
        m_state->listeners.emplace(
            id, std::make_shared<Listener>(Listener { std::move(onData), std::move(onDone) }));
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                s->cancel(id);
        });
    }

    void add(const T& value)
    {
        if (m_state->closed)
            return;
        m_state->pending.push_back(value);
        ensureScheduled();
    }
    void add(T&& value)
    {
        if (m_state->closed)
            return;
        m_state->pending.push_back(std::move(value));
        ensureScheduled();
    }

    void close()
    {
        if (m_state->closed)
            return;
        m_state->closed = true;
        m_state->closePending = true;
        ensureScheduled();
    }

    bool isClosed() const { return m_state->closed; }
    bool hasListener() const { return listenerCount() > 0; }
    int listenerCount() const { return int(m_state->listeners.size()) - m_state->cancelledWhileDelivering; }

private:
    struct Listener {
        DataFn onData;
        DoneFn onDone;
        bool cancelled = false;
    };
    struct State {
        std::map<quint64, std::shared_ptr<Listener>> listeners;
        std::vector<T> pending;
        std::vector<T> spare; // an emptied queue, kept for its capacity
        quint64 nextId = 0;
        int delivering = 0; // deliveries under way (a listener may run the event loop)
        int cancelledWhileDelivering = 0;
        bool scheduled = false;
        bool closed = false;
        bool closePending = false;
        bool alive = true;

        void cancel(quint64 id)
        {
            auto it = listeners.find(id);
            if (it == listeners.end() || it->second->cancelled)
                return;
            if (delivering == 0) {
                listeners.erase(it);
                return;
            }
            // The listener may be the one running: it stays until the delivery ends.
            it->second->cancelled = true;
            ++cancelledWhileDelivering;
        }
        void sweep()
        {
            if (delivering > 0 || cancelledWhileDelivering == 0)
                return;
            std::erase_if(listeners, [](const auto& entry) { return entry.second->cancelled; });
            cancelledWhileDelivering = 0;
        }
    };

    static void schedule(const std::shared_ptr<State>&, std::function<void()> fn)
    {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    }

    // On every add(): the check inline, the scheduling out of line.
    void ensureScheduled()
    {
        if (!m_state->scheduled)
            scheduleDelivery();
    }
    Q_NEVER_INLINE void scheduleDelivery()
    {
        m_state->scheduled = true;
        std::weak_ptr<State> weak = m_state;
        schedule(m_state, [weak] { deliver(weak); });
    }

    // One value to every listener after id `last` (0: all), in id order.
    // Listeners may add, cancel themselves or others meanwhile: the walk goes
    // by id; a cancelled one stays in the table, unused, until the end.
    static void deliverAfter(State& s, quint64 last, const T& v)
    {
        while (true) {
            auto it = s.listeners.upper_bound(last);
            if (it == s.listeners.end())
                break;
            last = it->first;
            Listener& l = *it->second;
            if (!l.cancelled && l.onData)
                l.onData(v);
        }
    }

    static void deliver(const std::weak_ptr<State>& weak)
    {
        auto s = weak.lock();
        if (!s)
            return;
        s->scheduled = false;
        std::vector<T> batch;
        batch.swap(s->pending);
        s->pending.swap(s->spare);
        ++s->delivering;
        const size_t count = batch.size();
        size_t i = 0;
        while (i < count) {
            if (s->listeners.size() == 1) {
                // The usual table of one: called value after value without a
                // search while it stays alone. Its entry cannot leave the table
                // during a delivery (a cancel only marks it).
                const auto only = s->listeners.begin();
                const quint64 id = only->first;
                Listener& l = *only->second;
                if (l.cancelled || !l.onData) {
                    // Nobody hears the rest, and nothing is called that could add a listener.
                    break;
                }
                while (i < count) {
                    l.onData(batch[i]);
                    if (s->listeners.size() != 1) [[unlikely]] {
                        // It added a listener, which gets this value too.
                        deliverAfter(*s, id, batch[i]);
                        ++i;
                        break;
                    }
                    ++i;
                    if (l.cancelled)
                        i = count;
                }
                continue;
            }
            deliverAfter(*s, 0, batch[i]);
            ++i;
        }
        --s->delivering;
        s->sweep();
        batch.clear();
        if (s->pending.empty() && s->pending.capacity() < batch.capacity())
            s->pending.swap(batch);
        else if (s->spare.capacity() < batch.capacity())
            s->spare.swap(batch);
        if (s->closePending) {
            s->closePending = false;
            auto listeners = std::move(s->listeners);
            s->listeners.clear();
            s->cancelledWhileDelivering = 0;
            for (auto& [id, l] : listeners)
                if (!l->cancelled && l->onDone)
                    l->onDone();
        }
    }

    std::shared_ptr<State> m_state;
};
