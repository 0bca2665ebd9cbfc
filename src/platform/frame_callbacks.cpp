/*
 * Queues callbacks until runPending() first runs; from then on each new one is posted to the
 * application's event loop.
 */
#include "platform/frame_callbacks.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <vector>

namespace
{
std::vector<std::function<void()>> s_pending;
bool s_firstFrameDone = false;
}

void FrameCallbacks::addPostFrameCallback(std::function<void()> fn)
{
    if (s_firstFrameDone) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
        return;
    }
    s_pending.push_back(std::move(fn));
}

bool FrameCallbacks::firstFrameDone()
{
    return s_firstFrameDone;
}

void FrameCallbacks::runPending()
{
    s_firstFrameDone = true;
    // The flag is already set, so a callback added by a running one is posted and cannot grow this
    // list.
    auto pending = std::move(s_pending);
    s_pending.clear();
    for (auto& fn : pending)
        fn();
}

void FrameCallbacks::resetForTesting()
{
    s_pending.clear();
    s_firstFrameDone = false;
}
