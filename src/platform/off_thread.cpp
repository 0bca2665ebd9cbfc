#include "platform/off_thread.h"

#include <QCoreApplication>

namespace offthread
{

QThreadPool& pool()
{
    static QThreadPool* const own = [] {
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
