// The signal-or-deadline wait: one resumption, whichever comes first and in
// whatever order both land after the thread was busy past the deadline.
#include "platform/signal_or_deadline.h"
#include "support/coro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <thread>

namespace signal_or_deadline_test
{

class Emitter : public QObject
{
    Q_OBJECT
signals:
    void outcome(quint64 generation, int code, const QString& text);
    void single(int value);
    void bare();
};

using namespace std::chrono_literals;

// Keeps the thread from its loop until the deadline has passed, as a stalled
// window does.
void stallPast(std::chrono::milliseconds deadline)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < deadline.count() + 30) { }
}

// A queued call that must run after everything queued before it.
void drainAfterMarker()
{
    bool marker = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&marker] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker; }, 5s));
    QCoreApplication::processEvents();
}

struct Tally {
    int resumed = 0;
    std::optional<std::tuple<quint64, int, QString>> value;
};

QCoro::Task<void> awaitOutcome(Emitter* e, std::chrono::milliseconds deadline, Tally* tally)
{
    auto v = co_await signalOrDeadline(e, &Emitter::outcome, deadline);
    ++tally->resumed;
    tally->value = std::move(v);
}

// One wait with a 10 ms deadline: `emitLater` arranges an emission that lands
// while the thread is stalled past the deadline, so it and the time-out are
// due in the same turn of the loop. Twenty rounds, each resumed exactly once.
template <class EmitLater> void raceRounds(EmitLater emitLater)
{
    for (int round = 0; round < 20; ++round) {
        Emitter e;
        Tally tally;
        bool finished = false;
        {
            QCoro::Task<void> task = awaitOutcome(&e, 10ms, &tally);
            task.then([&] { finished = true; });
            emitLater(e);
            stallPast(10ms);
            ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }, 5s));
        }
        drainAfterMarker();
        EXPECT_EQ(tally.resumed, 1);
        if (tally.value) { // whichever the loop delivered first
            EXPECT_EQ(*tally.value, std::make_tuple(quint64(7), -1, QStringLiteral("refused")));
        }
    }
}

TEST(SignalOrDeadline, ASignalQueuedWhileTheThreadIsBusyPastTheDeadlineResumesOnce)
{
    // From another thread: queued to this one's loop.
    raceRounds(
        [](Emitter& e) { std::thread([&e] { Q_EMIT e.outcome(7, -1, QStringLiteral("refused")); }).join(); });
}

TEST(SignalOrDeadline, AnEmissionOnThisThreadDuringTheStallResumesOnceWithItsArguments)
{
    // Here, from a queued call that runs in the same turn as the expiry.
    raceRounds([](Emitter& e) {
        QMetaObject::invokeMethod(
            &e, [&e] { Q_EMIT e.outcome(7, -1, QStringLiteral("refused")); }, Qt::QueuedConnection);
    });
}

TEST(SignalOrDeadline, TheFirstToArriveWinsAndTheOtherChangesNothing)
{
    Emitter e;
    {
        Tally tally;
        bool finished = false;
        QCoro::Task<void> task = awaitOutcome(&e, 10s, &tally);
        task.then([&] { finished = true; });
        Q_EMIT e.outcome(1, 5, QStringLiteral("not authorised"));
        Q_EMIT e.outcome(2, 0, QString()); // after the first: not taken
        ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }, 5s));
        EXPECT_EQ(tally.resumed, 1);
        EXPECT_EQ(tally.value, std::make_tuple(quint64(1), 5, QStringLiteral("not authorised")));
    }
    {
        Tally tally;
        bool finished = false;
        QCoro::Task<void> task = awaitOutcome(&e, 5ms, &tally);
        task.then([&] { finished = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }, 5s));
        Q_EMIT e.outcome(3, 0, QString()); // after the deadline: nobody listens
        drainAfterMarker();
        EXPECT_EQ(tally.resumed, 1);
        EXPECT_FALSE(tally.value.has_value());
    }
}

TEST(SignalOrDeadline, OneArgumentComesAsItselfNoneAsAnEmptyTupleAndAGoneSenderTimesOut)
{
    Emitter e;
    auto single = [](Emitter* s, std::chrono::milliseconds deadline) -> QCoro::Task<std::optional<int>> {
        co_return co_await signalOrDeadline(s, &Emitter::single, deadline);
    };
    QCoro::Task<std::optional<int>> one = single(&e, 5s);
    Q_EMIT e.single(42);
    EXPECT_EQ(testsupport::runTask(std::move(one)), 42);

    auto bare = [](Emitter* s) -> QCoro::Task<bool> {
        co_return (co_await signalOrDeadline(s, &Emitter::bare, 5s)).has_value();
    };
    QCoro::Task<bool> none = bare(&e);
    Q_EMIT e.bare();
    EXPECT_TRUE(testsupport::runTask(std::move(none)));

    auto gone = std::make_unique<Emitter>();
    QCoro::Task<std::optional<int>> orphan = single(gone.get(), 20ms);
    gone.reset();
    EXPECT_FALSE(testsupport::runTask(std::move(orphan)).has_value());
}

}

#include "signal_or_deadline_test.moc"
