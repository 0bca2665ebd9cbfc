// MqttMessageService's subscriptions of a long device list against a real
// Mosquitto broker: handed to the link a slice a turn of the window's loop.
#include "support/device_client.h"
#include "support/live_link_helpers.h"

#include "platform/registry.h"
#include "support/broker_fixture.h"
#include "support/live_peers.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

namespace mqtt_topics_test
{

using namespace livelink;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

QStringList deviceIds(int from, int count)
{
    QStringList ids;
    ids.reserve(count);
    for (int i = from; i < from + count; ++i)
        ids << QStringLiteral("D4C%1").arg(i, 7, 10, QLatin1Char('0'));
    return ids;
}

QByteArray dcFrame(const QString& id, quint32 volts)
{
    return frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, volts) + rec(3, 0, 1) + rec(4, 0, 1));
}

// A tick of the loop on every turn: whether one came while the connected
// link still had topic changes waiting (the first such tick runs `then`).
class WaitingTopicsProbe
{
public:
    explicit WaitingTopicsProbe(MqttMessageService& service, std::function<void()> then = {})
    {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, [this, &service, then] {
            if (m_sawWaiting || !service.isConnected() || service.pendingTopicChanges() == 0)
                return;
            m_sawWaiting = true;
            if (then)
                then();
        });
        m_tick.start();
    }
    bool sawWaiting() const { return m_sawWaiting; }
    void reset() { m_sawWaiting = false; }

private:
    QTimer m_tick;
    bool m_sawWaiting = false;
};

class MqttTopics : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        testsupport::LivePeers::Options o;
        o.registerMqtt = false;
        o.connect = false;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        service = &peers.mqtt();
        device = std::make_unique<DeviceClient>(
            peers.broker().host(), peers.broker().port(), QStringLiteral("device"), QStringLiteral("devpw"));
        ASSERT_TRUE(device->connect());
    }
    void TearDown() override { Registry::resetInstance(); }

    // Publishes until the service has taken a record of the device: its
    // subscription may still be on its way to the broker.
    bool arrives(const QString& id)
    {
        Collector<MeasurementPtr> records(*service->getDeviceStream(id));
        for (int attempt = 0; attempt < 50; ++attempt) {
            device->publish(QStringLiteral("device_txd/") + id, dcFrame(id, 1000 + quint32(attempt)));
            if (records.waitFor(1, std::chrono::milliseconds(200)))
                return true;
        }
        return false;
    }
    bool allHandedOver()
    {
        return waitUntil([&] { return service->pendingTopicChanges() == 0; }, std::chrono::minutes(1));
    }

    testsupport::LivePeers peers;
    MqttMessageService* service = nullptr;
    std::unique_ptr<DeviceClient> device;
};

}

TEST_F(MqttTopics, ALongListIsSubscribedAndMovedWithTheLoopTurningBetweenSlices)
{
    constexpr int kCount = 50000;
    WaitingTopicsProbe probe(*service);
    const QStringList first = deviceIds(0, kCount);
    runTask(service->init(first), std::chrono::minutes(1));
    ASSERT_TRUE(service->isConnected());
    ASSERT_TRUE(allHandedOver());
    EXPECT_TRUE(probe.sawWaiting()) << "every subscription was made in one turn";
    EXPECT_EQ(service->subscribedTopics().size(), kCount + 1);
    EXPECT_TRUE(arrives(first.front()));
    EXPECT_TRUE(arrives(first.back()));

    // The second half stays, as many new ones come, the first half goes.
    probe.reset();
    const QStringList second = deviceIds(kCount / 2, kCount);
    runTask(service->init(second), std::chrono::minutes(1));
    ASSERT_TRUE(allHandedOver());
    EXPECT_TRUE(probe.sawWaiting()) << "the moves were made in one turn";
    EXPECT_EQ(
        service->subscribedTopics(), QStringList { QStringLiteral("app_notice/13800000001") } + [&] {
            QStringList topics;
            for (const QString& id : second)
                topics << QStringLiteral("device_txd/") + id;
            return topics;
        }());
    EXPECT_TRUE(arrives(second.back()));
    // A dropped device's frame goes first; a kept one's after it is the marker.
    Collector<MeasurementPtr> dropped(*service->getDeviceStream(first.front()));
    Collector<MeasurementPtr> kept(*service->getDeviceStream(first.back()));
    device->publish(QStringLiteral("device_txd/") + first.front(), dcFrame(first.front(), 7));
    device->publish(QStringLiteral("device_txd/") + first.back(), dcFrame(first.back(), 8));
    ASSERT_TRUE(kept.waitFor(1));
    EXPECT_TRUE(dropped.values.empty()) << "a device no longer listed still arrives";
}

// A link replaced while its subscriptions wait: they go with it, and the new
// link, still connecting when the next slice was due, is handed none of them.
TEST_F(MqttTopics, ANewLinkIsHandedNoneOfTheOldLinksWaitingSubscriptions)
{
    const QStringList ids = deviceIds(0, 20000);
    std::optional<QCoro::Task<void>> replacing;
    WaitingTopicsProbe probe(*service, [&] {
        service->disconnect();
        replacing = service->init(ids.mid(0, 3));
    });
    runTask(service->init(ids), std::chrono::minutes(1));
    ASSERT_TRUE(waitUntil([&] { return replacing.has_value(); }));
    runTask(std::move(*replacing), std::chrono::minutes(1));
    ASSERT_TRUE(service->isConnected());
    ASSERT_TRUE(allHandedOver());
    EXPECT_EQ(service->subscribedTopics().size(), 4);
    EXPECT_TRUE(arrives(ids[2]));
    Collector<MeasurementPtr> dropped(*service->getDeviceStream(ids.back()));
    Collector<MeasurementPtr> kept(*service->getDeviceStream(ids[2]));
    device->publish(QStringLiteral("device_txd/") + ids.back(), dcFrame(ids.back(), 7));
    device->publish(QStringLiteral("device_txd/") + ids[2], dcFrame(ids[2], 8));
    ASSERT_TRUE(kept.waitFor(1));
    EXPECT_TRUE(dropped.values.empty()) << "the old link's waiting subscription reached the new one";
}

}
