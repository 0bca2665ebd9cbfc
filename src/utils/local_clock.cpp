/*
 * Compares the millisecond count with the thread's last one, so a clock set back also remakes the
 * time.
 */
#include "utils/local_clock.h"

namespace LocalClock
{

QDateTime now()
{
    thread_local qint64 madeMs = -1;
    thread_local QDateTime made;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms != madeMs) {
        madeMs = ms;
        made = QDateTime::fromMSecsSinceEpoch(ms);
    }
    return made;
}

}
