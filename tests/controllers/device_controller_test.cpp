// The device registry: loading from cache and service, limits, live updates,
// update listeners, deletion and sign-out.
#include "device_registry_env.h"

#include "services/device_frame.h"
#include "support/toast_recorder.h"

#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace device_controller_test
{

using namespace registrytest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// The order matters: tests read index 0 of the list as D4A1000001 and index 1 as E6B0000001. Two
// of the three devices are online.
const nlohmann::ordered_json kThree
    = nlohmann::ordered_json::array({ cloudDevice("D4A1000001", "直流 D4", true, 1),
        cloudDevice("E6B0000001", "温湿度", false), cloudDevice("H5A0000001", "万用表", true) });

// These ids do not occur in kThree, so a cached record that outlives a service load is easy to
// tell. Both records start offline.
QList<DeviceModel> cachedPair()
{
    return { DeviceModel(QStringLiteral("D3A0000009"), QStringLiteral("缓存一"), QStringLiteral("D3")),
        DeviceModel(QStringLiteral("A6A0000009"), QStringLiteral("缓存二"), QStringLiteral("A6")) };
}

} // namespace

TEST_F(RegistryTest, StartUpShowsTheCacheThenTheServiceListWithLimitsAndStreams)
{
    // Cache and service answer have to be in place before the controller is registered, because
    // loading starts from there.
    cacheDevices(cachedPair());
    serveDevices(kThree);
    auto* c = Registry::instance().put(std::make_unique<DeviceController>());
    // The cache is listed at once, before the service answers.
    EXPECT_EQ(c->devicesVersion(), 1);
    EXPECT_EQ(idsOf(c->getDevicesForView()), idsOf(cachedPair()));
    EXPECT_EQ(c->getDeviceRx(QStringLiteral("D3A0000009"))->value().deviceName, QStringLiteral("缓存一"));

    // H5A0000001 is the last device of the list, so a listener on its stream is taken as the sign
    // that the whole load is through. The checks below do not wait again.
    ASSERT_TRUE(
        waitUntil([&] { return mqtt->getDeviceStream(QStringLiteral("H5A0000001"))->hasListener(); }));
    const QStringList ids { QStringLiteral("D4A1000001"), QStringLiteral("E6B0000001"),
        QStringLiteral("H5A0000001") };
    // One step for the cached list and one for the service's list. The limits checked below are in
    // place by now and have added no step of their own.
    EXPECT_EQ(c->devicesVersion(), 2);
    EXPECT_EQ(idsOf(c->getDevicesForView()), ids);
    EXPECT_EQ(idsOf(storage.storage().getDeviceList()), ids);
    EXPECT_EQ(mqtt->lastDeviceIds(), ids);
    for (const auto& id : ids)
        EXPECT_TRUE(mqtt->getDeviceStream(id)->hasListener()) << id.toStdString();
    // The cached devices' reactive copies went with them.
    EXPECT_EQ(c->getDeviceRx(QStringLiteral("D3A0000009"))->value().deviceName, QString());

    // The seeded account has limits for D4A1000001 only.
    const DeviceModel d4 = c->getDeviceRx(QStringLiteral("D4A1000001"))->value();
    // The limits are held as an object, and their alert points are also copied into the record's
    // own field. Both must agree.
    ASSERT_TRUE(d4.exceedLimitV2.has_value());
    EXPECT_EQ(d4.alertPoints, d4.exceedLimitV2->alertPoints);
    EXPECT_EQ(d4.alertPoints, 20);
    EXPECT_FALSE(c->getDevicesForView()[1].exceedLimitV2.has_value());
}

// A list that names a device more than once: every record is listed and
// cached, and the first record of an id is the device (limits, reactive
// copy, one topic and one stream).
TEST_F(RegistryTest, RepeatedIdsAreListedWhileTheirFirstRecordIsTheDevice)
{
    // The list becomes D4, E6, D4, H5, E6: five records for three ids. The repeats differ in name,
    // so the checks can tell which record was used.
    auto list = kThree;
    list.insert(list.begin() + 2, cloudDevice("D4A1000001", "又一个 D4", false));
    list.push_back(cloudDevice("E6B0000001", "又一个 E6", false));
    serveDevices(list);
    auto* c = registerController();
    const QStringList unique { QStringLiteral("D4A1000001"), QStringLiteral("E6B0000001"),
        QStringLiteral("H5A0000001") };
    // The list ends with a repeated id here, so one stream cannot stand for the end of the load.
    // All three are waited for.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(unique.begin(), unique.end(),
            [&](const QString& id) { return mqtt->getDeviceStream(id)->hasListener(); });
    }));
    // Topics are asked for once per id, in the order of first appearance, while the view and the
    // cache below keep all five records.
    EXPECT_EQ(mqtt->lastDeviceIds(), unique);
    ASSERT_EQ(c->getDevicesForView().size(), 5);
    EXPECT_EQ(storage.storage().getDeviceList().size(), 5);
    EXPECT_EQ(c->getDeviceRx(QStringLiteral("D4A1000001"))->value().deviceName, QStringLiteral("直流 D4"));
    // Index 0 is the first D4 record and takes the limits. Index 2 is its repeat and stays
    // without, so a check by id alone would not be enough.
    EXPECT_TRUE(waitUntil([&] { return c->getDevicesForView()[0].exceedLimitV2.has_value(); }));
    EXPECT_FALSE(c->getDevicesForView()[2].exceedLimitV2.has_value());
}

TEST_F(RegistryTest, EmptyServiceListKeepsTheCacheAndConnectsWithoutDeviceTopics)
{
    cacheDevices(cachedPair());
    // An empty answer is a successful one, yet it does not replace the cache. View, stored list
    // and version stay as the cache left them.
    serveDevices(nlohmann::ordered_json::array());
    auto* c = registerController();
    // The cached devices are shown but not passed to the broker service. After a failed load they
    // are, as the next test shows.
    EXPECT_TRUE(mqtt->lastDeviceIds().isEmpty());
    EXPECT_EQ(idsOf(c->getDevicesForView()), idsOf(cachedPair()));
    EXPECT_EQ(idsOf(storage.storage().getDeviceList()), idsOf(cachedPair()));
    EXPECT_EQ(c->devicesVersion(), 1);
    EXPECT_FALSE(mqtt->getDeviceStream(QStringLiteral("D3A0000009"))->hasListener());
}

TEST_F(RegistryTest, FailedServiceLoadRunsTheLiveLinkWithTheCachedDevices)
{
    QList<DeviceModel> three = cachedPair();
    three << DeviceModel(QStringLiteral("E5A0000009"), QStringLiteral("缓存三"), QStringLiteral("E5"));
    cacheDevices(three);
    failDeviceList();
    auto* c = registerController();
    // A failed request, unlike an empty answer, hands the ids of the cached devices to the broker
    // service.
    EXPECT_EQ(mqtt->lastDeviceIds(), idsOf(three));
    EXPECT_EQ(idsOf(c->getDevicesForView()), idsOf(three));
    // No measurement stream is followed on this path ...
    EXPECT_FALSE(mqtt->getDeviceStream(QStringLiteral("E5A0000009"))->hasListener());
    // ... while online/offline reports still reach the records.
    QSignalSpy version(c, &DeviceController::devicesVersionChanged);
    // The signal is emitted by hand in place of a broker report. The checks follow without turning
    // the loop, so the controller has to handle it synchronously.
    emit mqtt->deviceOnlineStatusChanged(QStringLiteral("A6A0000009"), true, QDateTime::currentDateTime());
    EXPECT_EQ(version.count(), 1);
    EXPECT_TRUE(c->getDeviceRx(QStringLiteral("A6A0000009"))->value().deviceOnline);
    // The cached records start offline, so this one report brings the count from 0 to 1.
    EXPECT_EQ(c->onlineDeviceCount(), 1);
}

TEST_F(RegistryTest, FailedServiceLoadWithoutCacheConnectsNothing)
{
    failDeviceList();
    // This controller is not put into the registry. The load is run directly, so it has ended when
    // runTask returns and nothing needs polling.
    DeviceController c;
    runTask(c.refreshDevices());
    // An empty client id serves as the sign that no connection was begun.
    EXPECT_TRUE(mqtt->clientId().isEmpty());
    EXPECT_TRUE(c.getDevicesForView().isEmpty());
}

TEST_F(RegistryTest, MeasurementBurstTouchesOnlyItsDeviceAndNeverTheVersion)
{
    auto c = loadedController(kThree);
    const QString id = QStringLiteral("D4A1000001");
    auto rx = c->getDeviceRx(id);
    auto other = c->getDeviceRx(QStringLiteral("E6B0000001"));
    QSignalSpy version(c.get(), &DeviceController::devicesVersionChanged);
    QSignalSpy cards(c.get(), &DeviceController::homeCardsChanged);
    QSignalSpy own(rx.get(), &DeviceRx::changed);
    QSignalSpy others(other.get(), &DeviceRx::changed);

    auto stream = mqtt->getDeviceStream(id);
    // Keeps hold of the newest reading. After the loop it is the hundredth, which the record must
    // end up with.
    MeasurementPtr final;
    const QDateTime t0 = QDateTime::currentDateTime();
    // Each reading is stamped one millisecond after the one before, so the last update time
    // identifies the reading it came from.
    for (int i = 1; i <= 100; ++i) {
        final = dcReading(id, i, t0.addMSecs(i));
        stream->add(final);
    }
    // Delivery through the stream is not assumed to be immediate. Once the last reading has
    // arrived, the counts below are final.
    ASSERT_TRUE(waitUntil([&] { return rx->value().lastMeasurement == final; }));
    EXPECT_EQ(version.count(), 0);
    EXPECT_EQ(cards.count(), 0);
    EXPECT_EQ(others.count(), 0);
    // One notice per reading: a hundred readings are not merged into fewer notices, even when
    // added in one go.
    EXPECT_EQ(own.count(), 100);
    EXPECT_EQ(rx->value().lastMeasurement, final);
    EXPECT_EQ(rx->value().lastUpdateTime, final->timestamp);
    // The list's record and the reactive copy must both carry the reading, although the list gives
    // no notice of it.
    EXPECT_EQ(c->getDevicesForView()[0].lastMeasurement, final);
    // loadedController ran one load and there was no cache, so the version is still 1 after the
    // burst.
    EXPECT_EQ(c->devicesVersion(), 1);
}

TEST_F(RegistryTest, ReloadResubscribesOnceAndDropsTheOldLastMeasurement)
{
    auto c = loadedController(kThree);
    const QString id = QStringLiteral("D4A1000001");
    auto stream = mqtt->getDeviceStream(id);
    auto reading = dcReading(id, 7);
    stream->add(reading);
    ASSERT_TRUE(waitUntil([&] { return c->getDeviceRx(id)->value().lastMeasurement == reading; }));

    runTask(c->refreshDevices());
    // Loading again must replace the subscription. With two listeners, each reading would be
    // handled twice.
    EXPECT_EQ(stream->listenerCount(), 1);
    EXPECT_EQ(c->devicesVersion(), 2);
    // The last measurement is the service's record again.
    EXPECT_NE(c->getDeviceRx(id)->value().lastMeasurement, reading);
}

TEST_F(RegistryTest, DeviceRxOfAnUnknownIdIsAPlaceholderUntilTheNextLoad)
{
    auto c = loadedController(kThree);
    // An id the registry does not list still gives an object, with the id filled in and the rest
    // empty. Holding it here keeps it alive, so the object handed out after the reload cannot have
    // the same address.
    auto ghost = c->getDeviceRx(QStringLiteral("R5A0000077"));
    EXPECT_EQ(ghost->value().deviceId, QStringLiteral("R5A0000077"));
    EXPECT_TRUE(ghost->value().deviceName.isEmpty());
    EXPECT_TRUE(ghost->value().deviceType.isEmpty());
    EXPECT_FALSE(ghost->value().deviceOnline);
    // Asking again gives the same placeholder, so everyone who asks before the next load shares
    // one object.
    EXPECT_EQ(c->getDeviceRx(QStringLiteral("R5A0000077")), ghost);
    // A known device keeps one reactive copy across loads.
    auto known = c->getDeviceRx(QStringLiteral("E6B0000001"));
    runTask(c->refreshDevices());
    EXPECT_NE(c->getDeviceRx(QStringLiteral("R5A0000077")), ghost);
    // Holders of a known device's copy can keep their connections across a reload, while those of
    // a placeholder must ask again.
    EXPECT_EQ(c->getDeviceRx(QStringLiteral("E6B0000001")), known);
}

TEST_F(RegistryTest, LiveUpdatesChangeTheRecordByTheirRules)
{
    const nlohmann::ordered_json devices
        = nlohmann::ordered_json::array({ cloudDevice("H5A0000001", "H5", true),
            cloudDevice("D3A0000001", "D3", true), cloudDevice("U4A0000001", "U4", true) });
    auto c = loadedController(devices);
    const QString h5 = QStringLiteral("H5A0000001"), d3 = QStringLiteral("D3A0000001"),
                  u4 = QStringLiteral("U4A0000001");
    // Fetches the record anew on each call, so every check sees the state after the latest update.
    auto rec = [&](const QString& id) { return c->getDeviceRx(id)->value(); };
    QSignalSpy version(c.get(), &DeviceController::devicesVersionChanged);

    // Battery: none keeps the percent, the flag changes.
    c->updateDeviceBattery(h5, 80, false);
    // No percent means that the report carried none: the 80 stays, and the charging flag is still
    // taken.
    c->updateDeviceBattery(h5, std::nullopt, true);
    EXPECT_EQ(rec(h5).batteryPercent, 80);
    EXPECT_TRUE(rec(h5).isCharging);

    // Colour-screen multimeter reports reach only H5 (UART also U4).
    c->updateDeviceH5Pwm(d3, 1000, 20, 30);
    // A report for the wrong model is dropped. The field stays without a value, which differs from
    // a reported 0.
    EXPECT_FALSE(rec(d3).h5PwmFreq.has_value());
    c->updateDeviceH5Pwm(h5, 1000, 20, 30);
    EXPECT_EQ(rec(h5).h5PwmFreq, 1000);
    EXPECT_EQ(rec(h5).h5Pwm2Duty, 30);
    // U4 takes the baud rate although it is no H5. The second argument has no value here, as a
    // report may lack the received count.
    c->updateDeviceH5Uart(u4, 8, std::nullopt);
    EXPECT_EQ(rec(u4).h5UartBaud, 8);
    c->updateDeviceH5Uart(d3, 8, 3);
    EXPECT_FALSE(rec(d3).h5UartBaud.has_value());
    // The received count adds up over reports, 10 + 5 = 15, while the baud code is replaced. A
    // missing code keeps the last one, so 4 remains.
    c->updateDeviceH5Can(h5, 4, 10);
    c->updateDeviceH5Can(h5, std::nullopt, 5);
    EXPECT_EQ(rec(h5).h5CanRxCumulative, 15);
    EXPECT_EQ(rec(h5).h5CanBaudCode, 4);
    c->updateDeviceH5CurrentFunction(d3, 3);
    EXPECT_FALSE(rec(d3).h5CurrentFunction.has_value());
    c->updateDeviceFirmwareVersion(d3, QStringLiteral("1.2.3"));
    EXPECT_EQ(rec(d3).deviceVersion, QStringLiteral("1.2.3"));
    // None of the updates above touches the version, so views that follow the list are not rebuilt
    // for them.
    EXPECT_EQ(version.count(), 0);

    // Online/offline is a list-level change; an unknown id changes nothing.
    const QDateTime at = QDateTime::currentDateTime();
    c->updateDeviceOnlineStatus(d3, false, at);
    EXPECT_FALSE(rec(d3).deviceOnline);
    // The record takes the time passed in, not the time at which the update was handled.
    EXPECT_EQ(rec(d3).lastUpdateTime, at);
    EXPECT_EQ(version.count(), 1);
    // All three were served online, and d3 has just gone offline.
    EXPECT_EQ(c->onlineDeviceCount(), 2);
    c->updateDeviceOnlineStatus(QStringLiteral("X1A0000000"), false, at);
    c->updateDeviceMeasurement(QStringLiteral("X1A0000000"), dcReading(QStringLiteral("X1A0000000"), 1));
    EXPECT_EQ(version.count(), 1);
    // Neither of the two updates for the unknown id has created a record.
    EXPECT_EQ(c->totalDeviceCount(), 3);
}

TEST_F(RegistryTest, UpdateListenersRunInOrderSurviveThrowersAndComeOffOneAtATime)
{
    auto c = loadedController(kThree);
    const QString h5 = QStringLiteral("H5A0000001");
    QStringList calls;
    // Added first on purpose: an exception that got out of it would keep the two entries after it
    // from being called.
    auto thrower = makeDeviceUpdateListener([&](const DeviceModel&) {
        calls << QStringLiteral("thrower");
        throw std::runtime_error("listener failed");
    });
    // Writes down the function found in the record it is given, or -1 for none, which shows
    // whether the listener sees the record before or after the change.
    auto seen = makeDeviceUpdateListener([&](const DeviceModel& d) {
        calls << QStringLiteral("function %1").arg(d.h5CurrentFunction.value_or(-1));
    });
    c->addDeviceUpdateListener(h5, thrower);
    c->addDeviceUpdateListener(h5, seen);
    // Adding the same listener twice makes two entries, and both are called.
    c->addDeviceUpdateListener(h5, seen);

    c->updateDeviceH5CurrentFunction(h5, 4);
    // The listeners run after the record has changed, so they already read function 4.
    EXPECT_EQ(calls, (QStringList { "thrower", "function 4", "function 4" }));

    calls.clear();
    // Removal takes off one entry for each call, so one of the two stays.
    c->removeDeviceUpdateListener(h5, seen);
    c->removeDeviceUpdateListener(h5, thrower);
    // Measurements and PWM reports do not call listeners; firmware does.
    c->updateDeviceMeasurement(h5, dcReading(h5, 1));
    c->updateDeviceH5Pwm(h5, 1, 2, 3);
    c->updateDeviceFirmwareVersion(h5, QStringLiteral("2.0"));
    // The remaining entry is called once, by the firmware update. It still reads function 4, which
    // the firmware update leaves alone.
    EXPECT_EQ(calls, QStringList { "function 4" });
}

TEST_F(RegistryTest, BrokerReportsReachTheRegistryThroughTheServiceSignals)
{
    auto c = loadedController(kThree);
    const QString h5 = QStringLiteral("H5A0000001");
    int heard = 0;
    auto listener = makeDeviceUpdateListener([&](const DeviceModel&) { ++heard; });
    c->addDeviceUpdateListener(h5, listener);
    // One signal carries percent, charging flag, firmware version and current function. The other
    // reports below have signals of their own.
    emit mqtt->deviceHardwareReported(h5, 55, true, QStringLiteral("3.1"), 2);
    emit mqtt->deviceH5UartReported(h5, 115200, 12);
    emit mqtt->deviceH5CanReported(h5, 2, 3);
    emit mqtt->deviceH5PwmReported(h5, 500, 10, 90);
    const auto reading = dcReading(h5, 9);
    // A measurement has no signal here: it reaches the controller through the device's stream, so
    // it is waited for.
    mqtt->getDeviceStream(h5)->add(reading);
    ASSERT_TRUE(waitUntil([&] { return c->getDeviceRx(h5)->value().lastMeasurement == reading; }));
    const DeviceModel d = c->getDeviceRx(h5)->value();
    EXPECT_EQ(d.batteryPercent, 55);
    EXPECT_TRUE(d.isCharging);
    EXPECT_EQ(d.deviceVersion, QStringLiteral("3.1"));
    EXPECT_EQ(d.h5UartBaud, 115200);
    EXPECT_EQ(d.h5UartRxCumulative, 12);
    EXPECT_EQ(d.h5CanBaudCode, 2);
    EXPECT_EQ(d.h5PwmFreq, 500);
    EXPECT_EQ(d.h5CurrentFunction, 2);
    EXPECT_EQ(d.lastMeasurement, reading);
    // The UART, CAN and PWM reports and the reading from the stream call no listener.
    EXPECT_EQ(heard, 1); // the hardware report, once for its three parts
}

TEST_F(RegistryTest, ASignalSourceReadingChangesTheDeviceOnce)
{
    auto c = loadedController(kThree);
    const QString h5 = QStringLiteral("H5A0000001");
    auto rx = c->getDeviceRx(h5);
    QSignalSpy changed(rx.get(), &DeviceRx::changed);
    // The frame reaches the registry through the device's stream only.
    int streamed = 0;
    // This listener joins after the registry's own. The wait below takes its call as the sign that
    // the reading has gone through the stream.
    Subscription after = mqtt->getDeviceStream(h5)->listen([&](const MeasurementPtr&) { ++streamed; });
    // Hands a built frame straight to the service's parsing, so the path from frame to stream runs
    // without a broker.
    mqtt->_dataSeparate(DeviceFrame::build(h5, 0x0908, QByteArray::fromHex("000A00000014")));
    ASSERT_TRUE(waitUntil([&] { return streamed == 1; }));
    ASSERT_NE(rx->value().lastMeasurement, nullptr);
    // A second notice would mean that the same reading had also come in by another route.
    EXPECT_EQ(changed.count(), 1);
}

// ---- deletion ----

struct DeleteCase {
    const char* name;
    std::optional<nlohmann::ordered_json> reply; // none: the request fails (HTTP 500)
    // What deleteDevice() has to report. The local removal is expected either way.
    bool ok;
    const char* error; // expected text; empty: any text
};

class DeleteDeviceTest : public RegistryTest, public ::testing::WithParamInterface<DeleteCase>
{
};

// The steps up to the error checks are the same for each answer, because the device has to leave
// list, cards and store even when the service refuses or fails.
TEST_P(DeleteDeviceTest, RemovesTheDeviceLocallyWhateverTheServiceSays)
{
    const DeleteCase& tc = GetParam();
    testsupport::ToastRecorder toasts;
    auto c = loadedController(kThree);
    const QString id = QStringLiteral("E6B0000001");
    ASSERT_TRUE(runTask(c->addAllDevicesToHomeCards()).ok());
    // Held so that the old object stays alive. Otherwise a new one could get the same address, and
    // the comparison after the deletion would mean nothing.
    auto held = c->getDeviceRx(id);
    fake::Fault f;
    f.path = "/v2/bind/delete";
    if (tc.reply)
        f.replyBody = *tc.reply;
    else
        f.status = 500;
    fake.service().addFault(f);

    QSignalSpy version(c.get(), &DeviceController::devicesVersionChanged);
    const Result<void> r = runTask(c->deleteDevice(id));

    EXPECT_EQ(r.ok(), tc.ok);
    // List, cards and store all change, but the version moves by one step.
    EXPECT_EQ(version.count(), 1);
    EXPECT_FALSE(idsOf(c->getDevicesForView()).contains(id));
    EXPECT_FALSE(idsOf(c->homeCards()).contains(id));
    EXPECT_FALSE(idsOf(storage.storage().getDeviceList()).contains(id));
    EXPECT_FALSE(idsOf(storage.storage().getHomeCardList()).contains(id));
    // All three devices had cards, so two must be left. The check by id alone would not notice
    // another card lost along with this one.
    EXPECT_EQ(storage.storage().getHomeCardList().size(), 2);
    // The reactive copy went with the device: asking for the id again gives a new placeholder.
    EXPECT_NE(c->getDeviceRx(id), held);
    // This holds for the failing answer too, so the request is not repeated after an HTTP 500.
    ASSERT_EQ(fake.requestsTo("/v2/bind/delete").size(), 1u);
    EXPECT_EQ(fake.requestsTo("/v2/bind/delete")[0].field("DeviceId"), id.toStdString());
    // The list load shows an info toast of its own; only errors count here.
    QList<QPair<ToastUtil::Kind, QString>> errors;
    for (const auto& t : toasts.toasts)
        if (t.first == ToastUtil::Kind::Error)
            errors << t;
    // A confirmed deletion shows no error and ends the test. What follows reads r.error(), which
    // belongs to failed results.
    if (tc.ok) {
        EXPECT_TRUE(errors.isEmpty());
        return;
    }
    EXPECT_FALSE(r.error().isEmpty());
    // Looks at the first character: an empty text means that the case sets no wording, and the
    // result just has to carry some message.
    if (*tc.error) {
        EXPECT_EQ(r.error(), QString::fromUtf8(tc.error));
    }
    // The user sees one error toast, with the same text that the caller gets in the result.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].second, r.error());
}

// Gives failure output the case's name instead of the bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Code 0 confirms and 5004 refuses. A refusal passes on the service's message, or the fixed text
// 删除失败 when the answer has none.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteDeviceTest,
    ::testing::Values(
        DeleteCase { "Confirmed", nlohmann::ordered_json { { "code", 0 }, { "message", "ok" } }, true, "" },
        DeleteCase { "RefusedWithMessage",
            nlohmann::ordered_json { { "code", 5004 }, { "message", "设备不存在" } }, false, "设备不存在" },
        DeleteCase {
            "RefusedWithoutMessage", nlohmann::ordered_json { { "code", 5004 } }, false, "删除失败" },
        DeleteCase { "RequestFailed", std::nullopt, false, "" }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// ---- sign-out ----

TEST_F(RegistryTest, ClearDevicesEmptiesEverythingButTheListeners)
{
    auto c = loadedController(kThree);
    const QString h5 = QStringLiteral("H5A0000001");
    ASSERT_TRUE(runTask(c->addAllDevicesToHomeCards()).ok());
    // Every filter is set first, so that the checks after clearing can tell a reset from a value
    // that was never changed.
    c->setFilterOnlineOnly(true);
    c->setFilterType(QStringLiteral("万用表"));
    c->setFilterGroupId(1);
    c->setFilterConnectionType(ConnectionType::wifi);
    c->setSearchKeyword(QStringLiteral("x"));
    int heard = 0;
    auto listener = makeDeviceUpdateListener([&](const DeviceModel&) { ++heard; });
    c->addDeviceUpdateListener(h5, listener);
    QSignalSpy version(c.get(), &DeviceController::devicesVersionChanged);

    c->clearDevices();

    // Emptying list, cards and filters together gives one list-level notice.
    EXPECT_EQ(version.count(), 1);
    EXPECT_TRUE(c->getDevicesForView().isEmpty());
    EXPECT_TRUE(c->homeCards().isEmpty());
    EXPECT_TRUE(c->getHomeCardDevices().isEmpty());
    EXPECT_TRUE(c->getFilteredDevices().isEmpty());
    EXPECT_EQ(c->totalDeviceCount(), 0);
    EXPECT_EQ(c->onlineDeviceCount(), 0);
    EXPECT_EQ(c->offlineDeviceCount(), 0);
    // The streams must be let go as well, or readings would keep coming in for devices no longer
    // listed.
    EXPECT_FALSE(mqtt->getDeviceStream(h5)->hasListener());
    EXPECT_FALSE(c->filterOnlineOnly());
    EXPECT_FALSE(c->useTypeFilter());
    EXPECT_TRUE(c->filterType().isEmpty());
    EXPECT_FALSE(c->filterGroupId().has_value());
    EXPECT_FALSE(c->filterConnectionType().has_value());
    EXPECT_TRUE(c->searchKeyword().isEmpty());
    // The store is the sign-out's business.
    EXPECT_EQ(storage.storage().getDeviceList().size(), 3);

    // The same device is loaded again, and the listener added before the clearing hears its update
    // without being added anew.
    runTask(c->refreshDevices());
    c->updateDeviceFirmwareVersion(h5, QStringLiteral("9"));
    EXPECT_EQ(heard, 1);
}

TEST_F(RegistryTest, ConstructionWithoutTheBrokerServiceIsAStartUpFault)
{
    Registry::instance().remove<MqttMessageService>();
    // The constructor itself throws, so no controller comes into being that would lack its source
    // of live data.
    EXPECT_THROW(DeviceController(), std::logic_error);
}

} // namespace device_controller_test

namespace device_controller_test
{

namespace
{

class RegistryPasses : public RegistryTest
{
protected:
    // The limit answer's data, for every request from now on.
    void serveLimits(const nlohmann::ordered_json& data)
    {
        // Drops all faults added to the service so far, so an earlier limit answer cannot reply in
        // place of this one. Both callers run this before serveDevices().
        fake.service().clearFaults();
        fake::Fault f;
        f.path = "/v2/device/exceed/all";
        f.replyBody = nlohmann::ordered_json { { "code", 200 }, { "message", "ok" }, { "data", data } };
        fake.service().addFault(f);
    }
    // The service's device list of `count` devices, each with an alarm limit.
    QStringList serveLongList(int count)
    {
        QStringList ids;
        auto list = nlohmann::ordered_json::array();
        auto limits = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i) {
            // The index is padded to seven digits, so 42 gives D4C0000042. Ids are unique and of
            // equal length.
            const std::string id = QStringLiteral("D4C%1").arg(i, 7, 10, QLatin1Char('0')).toStdString();
            ids << QString::fromStdString(id);
            list.push_back(cloudDevice(id, "设备", i % 2 == 0));
            limits.push_back({ { "device_id", id }, { "alert_points", 3 } });
        }
        // The limits go out as an array under "devices" here. The test of faulty entries sends an
        // object keyed by device id instead.
        serveLimits({ { "devices", limits } });
        serveDevices(list);
        return ids;
    }
};

// A tick on every turn of the loop: whether one came while `midway` held.
class TickProbe
{
public:
    explicit TickProbe(std::function<bool()> midway)
    {
        // An interval of 0 makes the timer fire whenever the loop gets to run. Work done in one go
        // leaves it no chance, and the probe then reports false.
        m_tick.setInterval(0);
        // The result latches: once true, midway is not asked again. The connection ends with
        // m_tick, a member, so the captured this cannot be used after the probe is gone.
        QObject::connect(
            &m_tick, &QTimer::timeout, [this, midway] { m_sawMidway = m_sawMidway || midway(); });
        m_tick.start();
    }
    bool sawMidway() const { return m_sawMidway; }

private:
    QTimer m_tick;
    bool m_sawMidway = false;
};

} // namespace

// A list of tens of thousands of devices: the window's loop turns while the
// registry listens to their streams and while they take their limits, and
// every device has both in the end.
TEST_F(RegistryPasses, ALongListIsFollowedAndTakesItsLimitsWithTheLoopTurningBetweenSlices)
{
    // Large enough that the work cannot pass in a single slice, which would leave no turn for the
    // probes to see.
    constexpr int kCount = 50000;
    const QStringList ids = serveLongList(kCount);
    // Declared before the probes, whose conditions refer to it and to ids. Being destroyed in
    // reverse order, the probes stop ticking first.
    DeviceController c;
    // Streams are taken up in list order, so the first one without the last marks a turn in the
    // middle of the pass.
    TickProbe streams(
        [&] { return mqtt->hasDeviceStream(ids.front()) && !mqtt->hasDeviceStream(ids.back()); });
    TickProbe limits([&] {
        const auto& list = c.getDevicesForView();
        // The size is tested first because ticks also come while the list is still empty, when
        // front() and back() must not be called.
        return list.size() == kCount && list.front().exceedLimitV2 && !list.back().exceedLimitV2;
    });
    // The long list gets a time allowance of its own, two minutes.
    runTask(c.refreshDevices(), std::chrono::minutes(2));
    EXPECT_TRUE(streams.sawMidway()) << "every stream was listened to in one turn";
    EXPECT_TRUE(limits.sawMidway()) << "every device took its limits in one turn";
    // The passes must also come to their end: the last device is followed and has its limits, in
    // the list and in its reactive copy.
    EXPECT_TRUE(mqtt->getDeviceStream(ids.back())->hasListener());
    EXPECT_EQ(mqtt->lastDeviceIds(), ids);
    ASSERT_TRUE(c.getDevicesForView().back().exceedLimitV2.has_value());
    EXPECT_EQ(c.getDevicesForView().back().alertPoints, 3);
    EXPECT_EQ(c.getDeviceRx(ids.back())->value().alertPoints, 3);
}

// A limit map whose entry for a device is no limits object: the devices
// listed before it take their limits, it and those after it none, whatever
// order the map names them in. The map sorts its keys; the list runs the other way.
TEST_F(RegistryPasses, ALimitEntryThatIsNoObjectStopsThePassAtItsPlaceInTheList)
{
    // The list runs from 3 down to 1, so a pass in map order would give other results than one in
    // list order.
    const auto list = nlohmann::ordered_json::array({ cloudDevice("E6A0000003", "三", true),
        cloudDevice("E6A0000002", "二", true), cloudDevice("E6A0000001", "一", true) });
    const nlohmann::ordered_json limit { { "alert_points", 9 } };
    struct Case {
        const char* name;
        nlohmann::ordered_json map;
        std::vector<bool> taken; // in list order
    };
    // In the second case E6A0000003 takes its limit, the 5 at E6A0000002 stops the pass, and
    // E6A0000001 gets none although its entry is good. In the last case a listed device without an
    // entry is just passed over, and the 5 of R5A0000001 is not looked at.
    const Case cases[] = {
        { "all objects", { { "E6A0000001", limit }, { "E6A0000002", limit }, { "E6A0000003", limit } },
            { true, true, true } },
        { "the middle one is none", { { "E6A0000001", limit }, { "E6A0000002", 5 }, { "E6A0000003", limit } },
            { true, false, false } },
        { "the first one fails to read",
            { { "E6A0000001", limit }, { "E6A0000003", { { "alert_points", "x" } } } },
            { false, false, false } },
        { "a device not listed is ignored", { { "E6A0000001", limit }, { "R5A0000001", 5 } },
            { false, false, true } },
    };
    for (const Case& t : cases) {
        serveLimits(t.map);
        serveDevices(list);
        // A new controller for each case, so no limits held in memory carry over from the one
        // before.
        DeviceController c;
        runTask(c.refreshDevices());
        ASSERT_EQ(c.getDevicesForView().size(), 3) << t.name;
        // The case name and index are printed because all cases share this one check.
        for (size_t i = 0; i < t.taken.size(); ++i)
            EXPECT_EQ(c.getDevicesForView()[qsizetype(i)].exceedLimitV2.has_value(), t.taken[i])
                << t.name << ", device " << i;
    }
}

} // namespace device_controller_test
