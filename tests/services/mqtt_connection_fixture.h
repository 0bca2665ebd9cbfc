// The live link's broker fixture: the peers, a device on the broker and the
// frames it sends, shared by the connection tests.
#pragma once

#include "support/device_client.h"
#include "support/live_link_helpers.h"
#include "support/log_capture.h"

#include "broker_acl.h"
#include "fake_service.h"
#include "models/measurements.h"
#include "platform/registry.h"
#include "services/mqtt_client_link.h"
#include "support/broker_fixture.h"
#include "support/live_peers.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace mqtt_connection_fixture
{

using namespace livelink;
using testsupport::BrokerFixture;
using testsupport::runTask;
using testsupport::waitUntil;

inline const QString kPhone = QStringLiteral("13800000001");
inline const QString kDevice = QStringLiteral("D4A0000001");

inline QByteArray dcFrame(const QString& id, quint32 volts)
{
    return frame(id, 0x0A05, hex("00 00 00 00 03") + rec(1, 0, volts) + rec(3, 0, 1) + rec(4, 0, 1));
}

class MqttConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // The broker service is configured for the broker; each test connects it.
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.registerMqtt = false;
        o.connect = false;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        service = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }

    std::unique_ptr<DeviceClient> device()
    {
        auto d = std::make_unique<DeviceClient>(
            peers.broker().host(), peers.broker().port(), QStringLiteral("device"), QStringLiteral("devpw"));
        EXPECT_TRUE(d->connect());
        return d;
    }

    // Publishes until the service has taken n records from the stream: the
    // service's subscription may still be on its way to the peers.broker().
    bool publishUntilReceived(DeviceClient& d, const QString& id, Collector<MeasurementPtr>& c, size_t n)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            d.publish(QStringLiteral("device_txd/") + id, dcFrame(id, 1000 + quint32(attempt)));
            if (c.waitFor(n, std::chrono::milliseconds(200)))
                return true;
        }
        return false;
    }

    testsupport::LivePeers peers;
    MqttMessageService* service = nullptr;
};

} // namespace mqtt_connection_fixture
