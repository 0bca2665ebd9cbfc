#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVector>

// Coalesces bursts of updates into at most one refresh per client per frame:
// a client marks itself dirty as often as it likes, and one shared timer
// calls onFrame() once for every dirty client at the next frame tick.
class FrameCoalescer : public QObject
{
    Q_OBJECT
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        virtual void onFrame() = 0;
    };

    explicit FrameCoalescer(int frameMs = 16, QObject* parent = nullptr);
    // The GUI thread's coalescer (owned by the application object).
    static FrameCoalescer& shared();

    void markDirty(Client* client);
    // Must be called before a client is destroyed.
    void forget(Client* client);
    bool isDirty(Client* client) const { return m_dirty.contains(client); }
    // Runs the pending frame now (tests and benchmarks).
    void flush();
    int framesRun() const { return m_frames; }

private:
    QTimer m_timer;
    QVector<Client*> m_order;
    QSet<Client*> m_dirty;
    int m_frames = 0;
};
