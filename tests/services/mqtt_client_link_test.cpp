// MqttClientLink on its own against a real Mosquitto broker.
#include "services/mqtt_client_link.h"
#include "support/broker_fixture.h"
#include "support/coro.h"

#include <QObject>

#include <gtest/gtest.h>

namespace mqtt_client_link_test
{

using testsupport::BrokerFixture;
using testsupport::waitUntil;

namespace
{

const QString kUser = QStringLiteral("13800000001");
const QByteArray kPassword = "right-pw";

// Counts what a link reports, on the test's thread.
class Sink : public QObject, public MqttLinkSink
{
public:
    int connected = 0;
    int lost = 0;
    QList<int> failures;

    void _onConnected(quint64) override { ++connected; }
    void _onConnectionLost(quint64) override { ++lost; }
    void _onConnectFailed(quint64, int returnCode, const QString&) override
    {
        failures.push_back(returnCode);
    }
    void _onMessages(quint64) override { }
};

MqttClientLink::Options options(
    const BrokerFixture& broker, const QString& clientId, const QByteArray& password)
{
    MqttClientLink::Options o;
    o.host = broker.host();
    o.port = broker.port();
    o.clientId = clientId;
    o.userName = kUser;
    o.password = password;
    return o;
}

}

// The library retries a refused login by itself after its reconnect delay; the
// link stops it. A watcher whose session is taken over reconnects one delay
// later; after two such returns a retry of the refused client would be in the
// broker's log.
TEST(MqttClientLink, ARefusedLoginMakesNoFurtherAttempt)
{
    BrokerFixture broker({ { kUser, QString::fromUtf8(kPassword) } });
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    Sink watcherSink;
    MqttClientLink watcher(
        &watcherSink, &watcherSink, 1, options(broker, QStringLiteral("watcher"), kPassword));
    ASSERT_TRUE(watcher.connect());
    ASSERT_TRUE(waitUntil([&] { return watcherSink.connected == 1; }));

    Sink refusedSink;
    MqttClientLink refused(
        &refusedSink, &refusedSink, 2, options(broker, QStringLiteral("refused-client"), "wrong-pw"));
    ASSERT_TRUE(refused.connect());
    ASSERT_TRUE(waitUntil([&] { return !refusedSink.failures.isEmpty(); }));
    EXPECT_EQ(refusedSink.failures, QList<int> { 5 });
    EXPECT_FALSE(refused.isConnected());

    // Twice: the watcher's first return may come as early as the refused
    // client's first retry would.
    for (int round = 0; round < 2; ++round) {
        Sink takerSink;
        MqttClientLink taker(
            &takerSink, &takerSink, 3, options(broker, QStringLiteral("watcher"), kPassword));
        ASSERT_TRUE(taker.connect());
        ASSERT_TRUE(waitUntil([&] { return takerSink.connected == 1; }));
        ASSERT_TRUE(waitUntil([&] { return watcherSink.connected == 2 + round; }, std::chrono::seconds(10)));
    }
    const QString log = broker.log();
    EXPECT_EQ(log.count(QStringLiteral("not authorised")), 1) << log.toStdString();
    EXPECT_EQ(refusedSink.failures, QList<int> { 5 });
    EXPECT_EQ(refusedSink.connected, 0);
}

// A name is looked up before the library connects; one that does not resolve
// ends the attempt as any unreachable broker does (a queued failure, no
// connection).
TEST(MqttClientLink, AHostNameIsLookedUpBeforeConnecting)
{
    BrokerFixture broker({ { kUser, QString::fromUtf8(kPassword) } });
    ASSERT_TRUE(broker.start()) << broker.log().toStdString();
    {
        Sink sink;
        MqttClientLink::Options o = options(broker, QStringLiteral("by-name"), kPassword);
        o.host = QStringLiteral("localhost");
        MqttClientLink link(&sink, &sink, 1, o);
        ASSERT_TRUE(link.connect());
        ASSERT_TRUE(waitUntil([&] { return sink.connected == 1; }));
        EXPECT_TRUE(link.isConnected());
    }
    Sink sink;
    MqttClientLink::Options o = options(broker, QStringLiteral("unknown-name"), kPassword);
    o.host = QStringLiteral("no-such-broker.invalid");
    MqttClientLink link(&sink, &sink, 2, o);
    ASSERT_TRUE(link.connect());
    EXPECT_TRUE(sink.failures.isEmpty()) << "reported as a queued call";
    ASSERT_TRUE(waitUntil([&] { return !sink.failures.isEmpty(); }));
    EXPECT_LT(sink.failures.first(), 0);
    EXPECT_NE(sink.failures.first(), -4) << "never read as refused credentials";
    EXPECT_FALSE(link.isConnected());
}

}
