/*
 * Checks a stream that hands each added value to its listeners in a later turn of the event loop.
 * add() only queues, so the tests wait for an effect before they compare what was heard. A
 * listener lives as long as its Subscription: cancelling or destroying it ends delivery at once,
 * even in the middle of a burst. close() lets queued values through, then calls the done callbacks
 * and drops later values.
 */
#include "platform/broadcast.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <vector>

namespace broadcast_test
{

TEST(Broadcast, DeliversInALaterTurnInOrderToEveryListener)
{
    Broadcast<int> stream;
    std::vector<int> a, b;
    // The subscription must be kept in a variable, since destroying it would end the listening
    // before anything is delivered.
    auto sa = stream.listen([&](int v) { a.push_back(v); });
    auto sb = stream.listen([&](int v) { b.push_back(v); });
    stream.add(1);
    stream.add(2);
    EXPECT_TRUE(a.empty()) << "nothing is delivered inside add()";
    ASSERT_TRUE(testsupport::waitUntil([&] { return a.size() == 2 && b.size() == 2; }));
    EXPECT_EQ(a, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(b, (std::vector<int> { 1, 2 }));
}

TEST(Broadcast, DestroyedSubscriptionStopsDelivery)
{
    Broadcast<int> stream;
    int count = 0, other = 0;
    auto keep = stream.listen([&](int) { ++other; });
    {
        auto s = stream.listen([&](int) { ++count; });
        EXPECT_EQ(stream.listenerCount(), 2);
    }
    stream.add(5);
    // The second listener shows that the delivery has taken place; without it a count of 0 could
    // just mean that nothing had been sent yet.
    ASSERT_TRUE(testsupport::waitUntil([&] { return other == 1; }));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stream.listenerCount(), 1);
}

TEST(Broadcast, ListenerMayCancelItselfWhileBeingCalled)
{
    Broadcast<int> stream;
    int calls = 0;
    // Declared before listen() so that the callback can capture it by reference and cancel it from
    // inside its own call.
    Subscription s;
    s = stream.listen([&](int) {
        ++calls;
        s.cancel();
    });
    stream.add(1);
    stream.add(2);
    int probe = 0;
    // This listener joins after both add() calls and still hears both values, because who listens
    // is settled at delivery and not at add(). Once it has counted 2, the cancelled listener has
    // had its chance to be called again.
    auto p = stream.listen([&](int) { ++probe; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return probe == 2; }));
    EXPECT_EQ(calls, 1);
}

TEST(Broadcast, ListenerCancelledByAnotherDuringDeliveryHearsNoMore)
{
    Broadcast<int> stream;
    std::vector<int> first, second;
    Subscription b;
    bool aDone = false;
    // This one registers first and so hears each value before b does. It can therefore cancel b on
    // 2 before b has heard it.
    auto a = stream.listen(
        [&](int v) {
            first.push_back(v);
            if (v == 2) {
                b.cancel();
                EXPECT_EQ(stream.listenerCount(), 1) << "counted out at once";
            }
        },
        [&] { aDone = true; });
    bool bDone = false;
    b = stream.listen([&](int v) { second.push_back(v); }, [&] { bDone = true; });
    for (int v : { 1, 2, 3 })
        stream.add(v);
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.size() == 3; }));
    // Hearing exactly 1 shows that delivery goes value by value across the listeners. If the first
    // listener got the whole burst before the second, b would be cancelled having heard nothing.
    EXPECT_EQ(second, (std::vector<int> { 1 }));
    EXPECT_EQ(stream.listenerCount(), 1);

    // Later bursts reach the one left, and the end does not reach the cancelled one.
    for (int v : { 4, 5 })
        stream.add(v);
    stream.close();
    ASSERT_TRUE(testsupport::waitUntil([&] { return aDone; }));
    EXPECT_EQ(first, (std::vector<int> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(second, (std::vector<int> { 1 }));
    EXPECT_FALSE(bDone);
}

TEST(Broadcast, ALoneListenerMayCancelItselfOrAddAnotherMidBurst)
{
    // Cancelled on 2: hears nothing after it.
    Broadcast<int> stream;
    std::vector<int> got;
    Subscription s;
    s = stream.listen([&](int v) {
        got.push_back(v);
        if (v == 2)
            s.cancel();
    });
    for (int v : { 1, 2, 3, 4 })
        stream.add(v);
    bool marker = false; // posted after the delivery
    // A cancelled listener gives no later sign to wait for, and waiting for two values would stop
    // before a wrong third could arrive. This call is queued behind the delivery, so when it runs
    // the burst is over.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::waitUntil([&] { return marker; }));
    EXPECT_EQ(got, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(stream.listenerCount(), 0);

    // Adds another on 2: the new one hears 2 (the value in flight) and the rest.
    Broadcast<int> other;
    std::vector<int> first, second;
    Subscription added;
    auto a = other.listen([&](int v) {
        first.push_back(v);
        if (v == 2)
            added = other.listen([&](int w) { second.push_back(w); });
    });
    for (int v : { 1, 2, 3 })
        other.add(v);
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.size() == 2; }));
    EXPECT_EQ(first, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(second, (std::vector<int> { 2, 3 }));

    // Hands over to a successor on 2 (cancels itself, adds it): the successor
    // hears 2 and the rest, the first nothing after 2.
    Broadcast<int> relay;
    std::vector<int> before, after;
    Subscription old, successor;
    old = relay.listen([&](int v) {
        before.push_back(v);
        if (v == 2) {
            // Cancelling first leaves the stream without a listener for a moment, in the middle of
            // a burst. The rest of the burst must not be dropped for that, because the successor
            // added next still has to hear 2, 3 and 4.
            old.cancel();
            successor = relay.listen([&](int w) { after.push_back(w); });
        }
    });
    for (int v : { 1, 2, 3, 4 })
        relay.add(v);
    ASSERT_TRUE(testsupport::waitUntil([&] { return after.size() == 3; }));
    EXPECT_EQ(before, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(after, (std::vector<int> { 2, 3, 4 }));
    EXPECT_EQ(relay.listenerCount(), 1);
}

TEST(Broadcast, CloseDeliversPendingThenEndsAndRefusesMore)
{
    Broadcast<int> stream;
    std::vector<int> got;
    bool done = false;
    auto s = stream.listen([&](int v) { got.push_back(v); }, [&] { done = true; });
    stream.add(1);
    stream.close();
    // Added after close(), so it is dropped, although the value added before it is still waiting
    // for delivery.
    stream.add(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }));
    EXPECT_EQ(got, (std::vector<int> { 1 }));
    EXPECT_TRUE(stream.isClosed());
    // The subscription object still exists here, but the end of the stream has already removed its
    // listener.
    EXPECT_FALSE(stream.hasListener());

    bool lateDone = false;
    // Listening to a closed stream still calls the done callback, so code that subscribes late
    // does not wait for ever.
    auto late = stream.listen([](int) {}, [&] { lateDone = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return lateDone; }));
}

TEST(Broadcast, StreamDestroyedWithDeliveryPendingIsSafe)
{
    int calls = 0;
    {
        Broadcast<int> stream;
        auto s = stream.listen([&](int) { ++calls; });
        stream.add(1);
    }
    // The subscription and the stream are both gone by now, in that order. Running the event loop
    // gives the delivery queued by add() its chance to fire, and it must call nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace broadcast_test
