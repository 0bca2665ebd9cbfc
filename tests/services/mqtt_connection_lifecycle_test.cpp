// MqttMessageService against a real Mosquitto broker: losing and renewing the link, accounts and endpoints.
#include "mqtt_connection_fixture.h"

namespace mqtt_connection_lifecycle_test
{

using namespace mqtt_connection_fixture;

// A frame sent without a link has to fail at once and must not turn up later. A device listening
// on the command topics shows what really left.
TEST_F(MqttConnection, PublishingWhileDisconnectedLogsAndDropsEveryFrame)
{
    LogCapture logs;
    auto d = device();
    // Subscribed before the first attempt, so that a frame kept back and sent on connecting would
    // be seen.
    ASSERT_TRUE(d->subscribe(QStringLiteral("device_rxd/#")));
    EXPECT_FALSE(service->dataCombine(kDevice, 0x0A03, std::nullopt, 0).ok());
    EXPECT_FALSE(service->dataCombine(kDevice, 0x0A03, std::nullopt, 0).ok());
    // The text says that MQTT is not connected and the data cannot be sent; two calls give two
    // lines.
    EXPECT_EQ(logs.count(QStringLiteral("MQTT未连接，无法发送数据")), 2);

    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    // Another command than the dropped 0x0A03, so the frame that arrives can be told from those
    // that must not.
    ASSERT_TRUE(service->dataCombine(kDevice, 0x0A01, QList<int> { 0, 10 }, 2).ok());
    ASSERT_TRUE(waitUntil([&] { return !d->received().isEmpty(); }));
    // Lets whatever is still waiting on this thread be delivered before counting; a kept frame
    // could arrive just behind the first.
    drainEvents();
    ASSERT_EQ(d->received().size(), 1) << "nothing was queued while disconnected";
    // 0x01 matches the low byte of 0x0A01; one of the dropped frames would carry 0x03.
    EXPECT_EQ(quint8(d->received()[0].second[15]), 0x01);

    peers.broker().kill();
    ASSERT_TRUE(waitUntil([&] { return !service->isConnected(); }));
    // Forgets the two earlier lines, so the count of 1 below belongs to the next call alone.
    logs.clear();
    EXPECT_FALSE(service->dataCombine(kDevice, 0x0A03, std::nullopt, 0).ok());
    EXPECT_EQ(logs.count(QStringLiteral("MQTT未连接，无法发送数据")), 1);
}

TEST_F(MqttConnection, ReconnectsAfterBrokerRestartAndRenewsSubscriptions)
{
    LogCapture logs;
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    // Taken before the loss and used again after it: the same stream has to carry on over the
    // renewed link.
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    {
        // The block ends this device's client before the broker is killed; a new one is made once
        // the broker is back.
        auto d = device();
        ASSERT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    }

    peers.broker().kill();
    ASSERT_TRUE(waitUntil([&] { return !service->isConnected(); }));
    EXPECT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("MQTT连接断开")); }));
    ASSERT_TRUE(peers.broker().start()) << peers.broker().log().toStdString();
    // Nobody calls init here: the link has to come back by itself, and the long wait leaves room
    // for the delay between attempts.
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }, std::chrono::seconds(20)));

    // The broker forgot everything (clean session, no persistence): frames
    // arrive again only because the service subscribed again.
    auto d = device();
    // Records of the first link are still in the collector. With one there, the wait below is for
    // a second, which only the renewed subscription can bring.
    const size_t before = records.values.size();
    EXPECT_TRUE(publishUntilReceived(*d, kDevice, records, before + 1));
    EXPECT_EQ(service->subscribedTopics(), (QStringList { "app_notice/" + kPhone, "device_txd/" + kDevice }));
}

TEST_F(MqttConnection, RefusedCredentialsEndTheAttemptAndANewInitStartsAfresh)
{
    LogCapture logs;
    // The broker does not know this account, so it answers and refuses the login, unlike a broker
    // that cannot be reached.
    ASSERT_TRUE(runTask(peers.storage().storage().saveUserPhone(QStringLiteral("13900000000"))));
    runTask(service->init({ kDevice }));
    EXPECT_FALSE(service->isConnected());
    EXPECT_TRUE(logs.containsPart(QStringLiteral("MQTT初始化异常: ")))
        << logs.lines().join('\n').toStdString();
    // Says that authentication failed and the password may have been changed; a refusal has a
    // message of its own besides the general one for a failed init.
    EXPECT_TRUE(logs.contains(QStringLiteral("MQTT认证失败，密码可能已修改")));
    EXPECT_FALSE(service->dataCombine(kDevice, 0x0A03, std::nullopt, 0).ok());
    // No single line may hold both the account's number with its underscore and the word password.
    for (const QString& line : logs.lines())
        EXPECT_FALSE(
            line.contains(QStringLiteral("13900000000_")) && line.contains(QStringLiteral("password")));

    ASSERT_TRUE(runTask(peers.storage().storage().saveUserPhone(kPhone)));
    // The refusal leaves nothing behind that blocks the service: with the known account stored
    // again, a plain init connects.
    runTask(service->init({ kDevice }));
    EXPECT_TRUE(service->isConnected());
}

// No link has existed yet, unlike in the restart test, so the retry the service schedules after a
// failed init is what has to bring it up.
TEST_F(MqttConnection, AFirstConnectToAnUnreachableBrokerIsRetriedUntilItComesUp)
{
    LogCapture logs;
    peers.broker().stop();
    // init returns after its failed attempt and does not wait for the broker; the retry goes on
    // after it.
    runTask(service->init({ kDevice }), std::chrono::seconds(15));
    EXPECT_FALSE(service->isConnected());
    EXPECT_TRUE(logs.containsPart(QStringLiteral("MQTT初始化异常: ")));
    EXPECT_TRUE(service->isRetryPending());

    // The broker comes up after sign-in: the retry connects, subscribes and
    // readings arrive without anyone asking again.
    ASSERT_TRUE(peers.broker().start()) << peers.broker().log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return service->isConnected(); }, std::chrono::seconds(30)))
        << logs.lines().join('\n').toStdString();
    // The stream is asked for only after the retry connected. Publishing repeats until a record
    // arrives, so a subscription still on its way does no harm.
    Collector<MeasurementPtr> records(*service->getDeviceStream(kDevice));
    auto d = device();
    EXPECT_TRUE(publishUntilReceived(*d, kDevice, records, 1));
    // A successful retry also ends the cycle; a flag still set here would mean another attempt on
    // top of a working link.
    EXPECT_FALSE(service->isRetryPending());
}

TEST_F(MqttConnection, AnOutcomeQueuedWhileTheWindowIsBusyPastTheDeadlineEndsTheAttemptOnce)
{
    // The broker's port now refuses at once: the library's failure is queued
    // for this thread while it is busy past the connect deadline, so the
    // outcome and the time-out land in the same turn of the loop.
    LogCapture logs;
    peers.broker().stop();
    // Far shorter than the 1000 ms busy loop below, so the deadline has long passed when the event
    // loop runs again.
    service->setConnectTimeout(std::chrono::milliseconds(50));
    bool finished = false;
    {
        // The task runs up to its first wait as soon as it is called, so the attempt is already
        // under way when the loop below blocks the thread.
        QCoro::Task<void> attempt = service->init({ kDevice });
        attempt.then([&] { finished = true; });
        QElapsedTimer busy;
        busy.start();
        // Spins without handling events on purpose: waiting with waitUntil would deliver the
        // failure before the time-out and the two would not meet.
        while (busy.elapsed() < 1000) { }
        ASSERT_TRUE(waitUntil([&] { return finished; }, std::chrono::seconds(10)));
    }
    bool marker = false;
    // Queued after the attempt has finished, so calls queued earlier for this thread run before
    // it. When the marker is set, a second report of the same failure would already be in the log.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&marker] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return marker; }));
    EXPECT_FALSE(service->isConnected());
    // Exactly one line: failure and time-out together count as one ended attempt.
    EXPECT_EQ(logs.lines().filter(QStringLiteral("MQTT初始化异常: ")).size(), 1)
        << logs.lines().join('\n').toStdString();

    // The service is sound after it: the broker comes back and a new init
    // connects. The failure scheduled a retry, whose attempt a new init would
    // join if it were under way (as on a slow machine): end the cycle first.
    service->disconnect();
    EXPECT_FALSE(service->isRetryPending());
    // The 50 ms were only for provoking the time-out; a real connect gets a usual deadline again.
    service->setConnectTimeout(std::chrono::seconds(5));
    ASSERT_TRUE(peers.broker().start()) << peers.broker().log().toStdString();
    runTask(service->init({ kDevice }));
    EXPECT_TRUE(service->isConnected());
}

// Two ways to have no retry waiting: signing out ends one that is scheduled, and a refused login
// never leaves one.
TEST_F(MqttConnection, DisconnectAndANewInitEndThePendingRetry)
{
    peers.broker().stop();
    runTask(service->init({ kDevice }), std::chrono::seconds(15));
    ASSERT_TRUE(service->isRetryPending());
    service->disconnect(); // signing out
    EXPECT_FALSE(service->isRetryPending());
    // The broker is reachable again, so a retry that survived the disconnect would now have
    // something to connect to.
    ASSERT_TRUE(peers.broker().start());
    drainEvents();
    EXPECT_FALSE(service->isConnected());

    // A refused login is not retried: the same credentials would be refused again.
    ASSERT_TRUE(runTask(peers.storage().storage().saveUserPhone(QStringLiteral("13900000000"))));
    runTask(service->init({ kDevice }));
    EXPECT_FALSE(service->isConnected());
    EXPECT_FALSE(service->isRetryPending());
}

// A missing account ends init before it touches the link: the running connection stays as it was,
// even though other devices were asked for.
TEST_F(MqttConnection, WithoutAPhoneNumberNothingConnectsAndAnEarlierConnectionStays)
{
    LogCapture logs;
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    // Tells a kept connection from a quickly renewed one, which isConnected alone cannot.
    const QString firstClient = service->clientId();
    runTask(peers.storage().storage().remove(QStringLiteral("user_phone")));
    ASSERT_FALSE(peers.storage().storage().getUserPhone());
    runTask(service->init({ QStringLiteral("E6A0000001") }));
    // The text says that initialisation failed because no phone number or password was found.
    EXPECT_TRUE(logs.contains(QStringLiteral("MQTT初始化失败：未找到手机号或密码")));
    EXPECT_TRUE(service->isConnected());
    EXPECT_EQ(service->clientId(), firstClient);
}

TEST_F(MqttConnection, StoredPasswordIsSentInsteadOfThePhoneNumber)
{
    // Without a credential store the password cannot be kept, so there is nothing to test on such
    // a machine.
    if (!peers.storage().storage().credentialError().isEmpty())
        GTEST_SKIP() << "no credential store here: "
                     << peers.storage().storage().credentialError().toStdString();
    // This broker accepts the stored password only. A login that still sent the phone number as
    // the password would be refused, so connecting is the proof.
    BrokerFixture own({ { kPhone, QStringLiteral("s3cret-pw") } });
    ASSERT_TRUE(own.start());
    // Has to come before init: it sends the service to this broker instead of the fixture's.
    service->setPortOverride(own.port());
    ASSERT_TRUE(runTask(peers.storage().storage().saveUserPassword(QStringLiteral("s3cret-pw"))));
    LogCapture logs;
    runTask(service->init({ kDevice }));
    EXPECT_TRUE(service->isConnected());
    for (const QString& line : logs.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret-pw"))) << "the password is never logged";
}

TEST_F(MqttConnection, SecondInitReplacesTheClientAndKeepsHandedOutStreams)
{
    // Streams can be asked for before any init. They belong to the service and not to one client,
    // which is why they outlast the replacements below.
    Collector<MeasurementPtr> e6(*service->getDeviceStream(QStringLiteral("E6A0000001")));
    Collector<MeasurementPtr> d4(*service->getDeviceStream(kDevice));
    // Overlapping attempts: the first is superseded while it waits for its connect.
    auto first = service->init({ kDevice });
    auto second = service->init({ kDevice, QStringLiteral("E6A0000001") });
    // The later attempt is awaited first. The superseded one must still come to its end, or the
    // next line would wait in vain, and it must not undo the result of the later one.
    runTask(std::move(second));
    runTask(std::move(first));
    ASSERT_TRUE(service->isConnected());
    // The notice topic of the account and one topic for each of the two devices.
    EXPECT_EQ(service->subscribedTopics().size(), 3);
    EXPECT_EQ(service->lastDeviceIds(), (QStringList { kDevice, QStringLiteral("E6A0000001") }));

    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, d4, 1));

    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    const size_t before = d4.values.size();
    EXPECT_TRUE(publishUntilReceived(*d, kDevice, d4, before + 1))
        << "a stream handed out earlier keeps working";

    // Takes no device list: it uses the one from the last init, so only the single device's topic
    // is expected afterwards.
    runTask(service->reconnect());
    EXPECT_TRUE(service->isConnected());
    EXPECT_EQ(service->subscribedTopics(), (QStringList { "app_notice/" + kPhone, "device_txd/" + kDevice }));
}

// Start-up asks for the link twice (the restored test mode, then the loaded
// device list), the second often while the first still connects: an init for
// the same broker and account keeps the link and moves its subscriptions.
TEST_F(MqttConnection, AnInitForTheSameBrokerKeepsTheLinkAndMovesItsSubscriptions)
{
    const QString second = QStringLiteral("D4A0000002");
    Collector<MeasurementPtr> d4(*service->getDeviceStream(kDevice));
    Collector<MeasurementPtr> other(*service->getDeviceStream(second));
    // Counts changes of the connection state over all three inits. A link dropped and made again
    // would add at least two to the one expected below.
    QSignalSpy changes(service, &MqttMessageService::connectedChanged);
    // Started without waiting, with no devices yet, so the next init meets a connect that may
    // still be under way.
    auto first = service->init({});
    runTask(service->init({ kDevice }));
    runTask(std::move(first));
    ASSERT_TRUE(service->isConnected());
    EXPECT_EQ(service->subscribedTopics(), (QStringList { "app_notice/" + kPhone, "device_txd/" + kDevice }));
    auto d = device();
    ASSERT_TRUE(publishUntilReceived(*d, kDevice, d4, 1));

    runTask(service->init({ second }));
    ASSERT_TRUE(service->isConnected());
    EXPECT_EQ(service->subscribedTopics(), (QStringList { "app_notice/" + kPhone, "device_txd/" + second }));
    ASSERT_TRUE(publishUntilReceived(*d, second, other, 1));
    // The dropped device's frame goes first; the kept one's, after it, is the marker.
    const size_t before = d4.values.size();
    d->publish("device_txd/" + kDevice, dcFrame(kDevice, 7));
    d->publish("device_txd/" + second, dcFrame(second, 8));
    // Waits for the marker frame. The broker passes on one sender's frames in order, so by now the
    // dropped device's frame would have arrived too, if it were still subscribed.
    ASSERT_TRUE(other.waitFor(other.values.size() + 1, std::chrono::seconds(5)));
    EXPECT_EQ(d4.values.size(), before) << "a device no longer listed still arrives";

    ASSERT_EQ(changes.count(), 1) << "the link was dropped and made again";
    EXPECT_TRUE(changes.at(0).at(0).toBool());
}

// Signing out closes the streams for good, so their readers learn that nothing more will come;
// whoever asks afterwards starts on a new one.
TEST_F(MqttConnection, DisconnectEndsEveryStreamAndALaterRequestGetsANewOne)
{
    runTask(service->init({ kDevice }));
    ASSERT_TRUE(service->isConnected());
    auto measurements = service->getDeviceStream(kDevice);
    Collector<MeasurementPtr> m(*measurements);
    Collector<QVariantMap> p(*service->getParameterStream(kDevice));
    Collector<int> o(*service->getOtaProgressStream(kDevice));
    EXPECT_EQ(service->getDeviceStream(kDevice), measurements) << "every caller gets the same stream";

    service->disconnect();
    EXPECT_FALSE(service->isConnected());
    // All three kinds of stream have to report their end, not only the measurements.
    ASSERT_TRUE(waitUntil([&] { return m.done && p.done && o.done; }));
    EXPECT_TRUE(measurements->isClosed());
    // The closed stream must not be handed out again: a new reader would wait on it for records
    // that cannot come.
    auto fresh = service->getDeviceStream(kDevice);
    EXPECT_NE(fresh, measurements);
    EXPECT_FALSE(fresh->isClosed());
    EXPECT_FALSE(service->dataCombine(kDevice, 0x0A03, std::nullopt, 0).ok());
}

TEST_F(MqttConnection, RemovalFromTheRegistryClosesClientAndStreams)
{
    // A second service beside the fixture's, owned by the registry through the unique_ptr.
    // Removing it destroys it, so the pointer must not be used after the remove below.
    auto* registered = Registry::instance().put(std::make_unique<MqttMessageService>());
    // Fixes the mode to production, so the service does not depend on a stored test mode; the port
    // override then leads it to the fixture's broker.
    registered->setTestModeProvider([] { return false; });
    registered->setPortOverride(peers.broker().port());
    runTask(registered->init({ kDevice }));
    ASSERT_TRUE(registered->isConnected());
    Collector<MeasurementPtr> m(*registered->getDeviceStream(kDevice));
    Registry::instance().remove<MqttMessageService>();
    EXPECT_TRUE(waitUntil([&] { return m.done; }));
}

// The seed's access list on the broker: account 1 owns D4A1000001 (shared
// with account 2, which may control it); the simulator speaks for every device.
class MqttAccessList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        testsupport::LivePeers::Options o;
        o.phone = kOwner;
        o.registerMqtt = false;
        o.connect = false;
        // Name and password are the same for these accounts, which is what client() relies on when
        // it passes the user twice.
        o.extraUsers = { { kOther, kOther }, { QStringLiteral("simulator"), QStringLiteral("simulator") } };
        // The list is built from the seed itself, so the broker's rules follow the seed's owners
        // and shares and are not written out a second time here.
        o.brokerAcl = QString::fromStdString(fake::brokerAcl(fake::readSeed({})));
        ASSERT_TRUE(peers.start(o)) << peers.error();
        service = &peers.mqtt();
    }
    void TearDown() override { Registry::resetInstance(); }
    std::unique_ptr<DeviceClient> client(const QString& user)
    {
        auto c = std::make_unique<DeviceClient>(peers.broker().host(), peers.broker().port(), user, user);
        EXPECT_TRUE(c->connect());
        return c;
    }

    const QString kOwner = QStringLiteral("13800000001");
    const QString kOther = QStringLiteral("13800000002");
    const QString kOwned = QStringLiteral("D4A1000001");
    testsupport::LivePeers peers;
    MqttMessageService* service = nullptr;
};

TEST_F(MqttAccessList, AnotherAccountsFramesAndNoticesDoNotArrive)
{
    LogCapture logs;
    runTask(service->init({ kOwned }));
    ASSERT_TRUE(service->isConnected()) << peers.broker().log().toStdString();
    Collector<MeasurementPtr> records(*service->getDeviceStream(kOwned));
    auto other = client(kOther);
    auto simulator = client(QStringLiteral("simulator"));

    // Each forged publication is acknowledged before the genuine one leaves, so
    // the broker has dealt with it first: delivered, it would arrive first.
    for (int attempt = 0; attempt < 50 && records.values.empty(); ++attempt) {
        // A true result means only that the broker acknowledged the publication. It does so for
        // one its list denies as well, so the proof is in what the service receives.
        ASSERT_TRUE(other->publish("device_txd/" + kOwned, dcFrame(kOwned, 666)));
        ASSERT_TRUE(other->publish("app_notice/" + kOwner, QByteArray(R"({"message":"forged"})")));
        ASSERT_TRUE(simulator->publish("device_txd/" + kOwned, dcFrame(kOwned, 1000)));
        records.waitFor(1, std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(records.values.empty());
    // Looks at every record, not just the first: a forged frame from a later round would carry 666
    // and fail the lower limit of 1000.
    for (const auto& r : records.values) {
        const auto* dc = dynamic_cast<const DCVoltageCurrentMeasurement*>(r.get());
        ASSERT_NE(dc, nullptr);
        EXPECT_GE(dc->dcvValue, 1000); // the simulator's frame, never the forged 666
    }
    // The text says that a system notice was received. The forged notice went out before the
    // genuine frame that did arrive, so it would be in the log by now.
    EXPECT_FALSE(logs.contains(QStringLiteral("收到系统通知")));

    // The other account may command the device shared with it: its command
    // reaches the simulator's side.
    ASSERT_TRUE(simulator->subscribe(QStringLiteral("device_rxd/#")));
    ASSERT_TRUE(other->publish("device_rxd/" + kOwned, QByteArray("cmd")));
    EXPECT_TRUE(waitUntil([&] { return !simulator->received().isEmpty(); }));
}

// Needs no broker: the lookup is static, and its flag picks the host variable and the port
// together, so a mode never gets the other one's port.
TEST(MqttEndpoint, PortAndHostFollowTheMode)
{
    qputenv("CORVANE_BROKER_HOST", "peers.broker().example");
    qputenv("CORVANE_TEST_HOST", "test.example");
    const auto production = MqttMessageService::endpoint(false);
    const auto test = MqttMessageService::endpoint(true);
    EXPECT_EQ(production.host, QStringLiteral("peers.broker().example"));
    EXPECT_EQ(production.port, 1883);
    EXPECT_EQ(test.host, QStringLiteral("test.example"));
    EXPECT_EQ(test.port, 21883);
}

} // namespace mqtt_connection_lifecycle_test
