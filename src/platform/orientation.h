#pragma once

#include <QCoro/QCoroTask>

// The screen-orientation layer. A phone limits the application to portrait
// up and portrait down at start and again when a view goes full screen;
// leaving full screen allows all four orientations (portrait up and down,
// landscape left and right). This machine has no orientation to lock, so the
// default backend only remembers the request. The full-screen views that
// want landscape rotate their own content instead.
class Orientation
{
public:
    enum class Lock {
        None, // nothing asked yet
        Portrait, // portrait up and down
        All, // all four orientations
    };

    class Backend
    {
    public:
        virtual ~Backend() = default;
        virtual QCoro::Task<void> lockPortrait() = 0;
        virtual QCoro::Task<void> allowAll() = 0;
    };
    // Null restores the default backend.
    static void setBackend(Backend* backend);

    // Awaits limiting the orientation to portrait up and down.
    static QCoro::Task<void> lockPortrait();
    // Awaits allowing all four orientations again.
    static QCoro::Task<void> allowAll();
    // The lock the default backend holds (tests read it).
    static Lock current();
    static void resetForTesting();
};
