#include "platform/off_thread.h"

#include <QCoreApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace offthread
{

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
