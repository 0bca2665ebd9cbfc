// The orientation requests of full-screen viewing: entering asks for
// portrait, leaving allows all four orientations again, on the default
// backend and on a phone's.
#include "platform/orientation.h"
#include "support/coro.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orientation_test
{

using testsupport::runTask;

namespace
{

// Notes each request by name in the order it runs. The co_return makes each method a coroutine
// that finishes without waiting for anything, so it yields a finished task.
struct RecordingOrientation : Orientation::Backend {
    QStringList asked;
    QCoro::Task<void> lockPortrait() override
    {
        asked << QStringLiteral("portrait");
        co_return;
    }
    QCoro::Task<void> allowAll() override
    {
        asked << QStringLiteral("all");
        co_return;
    }
};

}

TEST(OrientationTest, FullScreenAsksPortraitAndItsExitFreesAllFour)
{
    // The lock is state shared by the whole process, so it is cleared first; otherwise an earlier
    // request could show up instead of None.
    Orientation::resetForTesting();
    EXPECT_EQ(Orientation::current(), Orientation::Lock::None);
    runTask(Orientation::lockPortrait());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    runTask(Orientation::allowAll());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);

    RecordingOrientation phone;
    Orientation::setBackend(&phone);
    runTask(Orientation::lockPortrait());
    runTask(Orientation::allowAll());
    EXPECT_EQ(phone.asked, (QStringList { "portrait", "all" }));
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All) << "a phone's backend holds the lock itself";
    // The backend is a local object that Orientation refers to by pointer, so it has to be dropped
    // before the test returns.
    Orientation::resetForTesting();
}

}
