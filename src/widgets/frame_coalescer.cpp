/*
 * Collects the clients marked dirty and, when a single-shot timer fires, calls onFrame() once for
 * each in the order they were first marked.
 */
#include "widgets/frame_coalescer.h"

#include <QCoreApplication>
#include <QPointer>

FrameCoalescer::FrameCoalescer(int frameMs, QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(frameMs);
    connect(&m_timer, &QTimer::timeout, this, &FrameCoalescer::flush);
}

FrameCoalescer& FrameCoalescer::shared()
{
    static QPointer<FrameCoalescer> instance;
    if (!instance)
        instance = new FrameCoalescer(16, QCoreApplication::instance());
    return *instance;
}

void FrameCoalescer::markDirty(Client* client)
{
    if (m_dirty.contains(client))
        return;
    m_dirty.insert(client);
    m_order.append(client);
    if (!m_timer.isActive())
        m_timer.start();
}

void FrameCoalescer::forget(Client* client)
{
    if (m_dirty.remove(client))
        m_order.removeOne(client);
}

void FrameCoalescer::flush()
{
    m_timer.stop();
    if (m_order.isEmpty())
        return;
    ++m_frames;
    // Both containers are emptied before the calls, so a client that marks itself dirty inside
    // onFrame() is queued for the next frame and starts the timer again.
    const QVector<Client*> batch = std::exchange(m_order, {});
    m_dirty.clear();
    for (Client* c : batch)
        c->onFrame();
}
