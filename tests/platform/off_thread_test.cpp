// Work handed off the window's thread leaves Qt's global pool free: Qt's
// raster painter splits a large fill over that pool and waits for the pieces
// on the window's thread, so a paint there must never queue behind a parse.
#include "platform/off_thread.h"
#include "support/coro.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace off_thread_test
{

TEST(OffThread, LongWorkLeavesQtsGlobalPoolFree)
{
    // As many long tasks as Qt's pool has threads, all under way.
    const int busy = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore started;
    QSemaphore finish;
    std::vector<QCoro::Task<int>> tasks;
    for (int i = 0; i < busy; ++i)
        tasks.push_back(offthread::run([&started, &finish, i] {
            started.release();
            finish.acquire();
            return i;
        }));
    ASSERT_TRUE(started.tryAcquire(busy, 10000));

    QSemaphore ran;
    QThreadPool::globalInstance()->start([&ran] { ran.release(); });
    const bool servedMeanwhile = ran.tryAcquire(1, 5000);
    finish.release(busy);
    for (int i = 0; i < busy; ++i)
        EXPECT_EQ(testsupport::runTask(std::move(tasks[size_t(i)])), i);
    EXPECT_TRUE(servedMeanwhile);
}

// Parts run once each, side by side, and the call returns when all have
// ended, also from the pool's own threads while they are all taken: a part
// the helpers do not start is run by the caller.
TEST(OffThread, ParallelPartsRunOnceEachEvenFromEveryThreadOfAFullPool)
{
    const int callers = offthread::pool().maxThreadCount();
    constexpr int kParts = 16;
    std::vector<QCoro::Task<std::vector<int>>> tasks;
    for (int i = 0; i < callers; ++i)
        tasks.push_back(offthread::run([] {
            std::vector<int> runs(kParts, 0);
            std::atomic<int> under { 0 };
            offthread::inParallel(kParts, [&](int part) {
                ++under;
                ++runs[size_t(part)];
                --under;
            });
            EXPECT_EQ(under.load(), 0) << "every part ended before the call returned";
            return runs;
        }));
    for (auto& task : tasks)
        EXPECT_EQ(testsupport::runTask(std::move(task)), std::vector<int>(kParts, 1));
}

}
