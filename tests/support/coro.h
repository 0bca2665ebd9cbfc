#pragma once

// Runs a coroutine to completion on the event loop, with a bound.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace testsupport
{

template <class T> T runTask(QCoro::Task<T> task, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    QEventLoop loop;
    std::optional<T> result;
    bool done = false;
    task.then([&](T value) {
        result = std::move(value);
        done = true;
        loop.quit();
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    if (!done)
        throw std::runtime_error("coroutine did not finish within its bound");
    return std::move(*result);
}

inline void runTask(QCoro::Task<void> task, std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    QEventLoop loop;
    bool done = false;
    task.then([&]() {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    if (!done)
        throw std::runtime_error("coroutine did not finish within its bound");
}

// Processes events until pred() holds or the bound passes; returns pred().
// Each round sleeps until an event comes (processEvents with a time bound
// never waits for one: the loop would spin a core that the peers of the test
// need), then handles everything pending, as many as 20 ms of it, before it
// looks at pred() again. A short timer wakes it to look again at a condition
// that changes without an event on this thread (another thread's doing).
template <class Pred> bool waitUntil(Pred pred, std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(5);
    while (!pred()) {
        if (t.elapsed() > bound.count())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}
