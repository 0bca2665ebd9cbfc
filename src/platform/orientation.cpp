/*
 * Sends each orientation request to the installed backend or, without one, records it in a
 * process-wide value that current() reports.
 */
#include "platform/orientation.h"

namespace
{
Orientation::Lock s_lock = Orientation::Lock::None;
Orientation::Backend* s_orientationBackend = nullptr;
}

void Orientation::setBackend(Backend* backend)
{
    s_orientationBackend = backend;
}

QCoro::Task<void> Orientation::lockPortrait()
{
    if (s_orientationBackend) {
        co_await s_orientationBackend->lockPortrait();
        // Returning here leaves s_lock as it was, so current() does not reflect requests a backend
        // served.
        co_return;
    }
    s_lock = Lock::Portrait;
}

QCoro::Task<void> Orientation::allowAll()
{
    if (s_orientationBackend) {
        co_await s_orientationBackend->allowAll();
        co_return;
    }
    s_lock = Lock::All;
}

Orientation::Lock Orientation::current()
{
    return s_lock;
}

void Orientation::resetForTesting()
{
    s_lock = Lock::None;
    s_orientationBackend = nullptr;
}
