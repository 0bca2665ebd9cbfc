#pragma once

// A device registry against the service stand-in and a broker service whose
// broker is closed (the connect is refused at once): the registry's own
// behaviour without a live link. The live test replaces the port by a real
// broker's.

#include "controllers/device_controller.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace registrytest
{

inline const QString kPhone = QStringLiteral("13800000001");

// One entry of the service's device list.
inline nlohmann::ordered_json cloudDevice(
    const std::string& id, const std::string& name, bool online, std::optional<int> group = std::nullopt)
{
    nlohmann::ordered_json d { { "device_id", id }, { "device_name", name },
        { "device_online", online ? 1 : 0 } };
    if (group)
        d["group_id"] = *group;
    return d;
}

inline QStringList idsOf(const QList<DeviceModel>& devices)
{
    QStringList ids;
    for (const auto& d : devices)
        ids << d.deviceId;
    return ids;
}

inline QStringList idsOf(const QList<HomeCardModel>& cards)
{
    QStringList ids;
    for (const auto& c : cards)
        ids << c.deviceId;
    return ids;
}

inline MeasurementPtr dcReading(
    const QString& id, qint64 microvolts, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<DCVoltageCurrentMeasurement>(id, at, DCVoltageCurrentFields { microvolts, 0, 0 });
}

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The broker service must never look past the loopback.
        qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
        qputenv("CORVANE_TEST_HOST", "127.0.0.1");
        Registry::resetInstance();
        testsupport::runTask(storage.storage().init());
        fake.signIn(kPhone);
        auto service = std::make_unique<MqttMessageService>();
        service->setPortOverride(noBroker.port());
        mqtt = Registry::instance().put(std::move(service));
    }
    void TearDown() override { Registry::resetInstance(); }

    // The service's device list answers exactly these devices.
    void serveDevices(const nlohmann::ordered_json& devices)
    {
        fake::Fault f;
        f.path = "/v2/bind/query";
        f.replyBody = nlohmann::ordered_json { { "code", 0 }, { "message", "ok" }, { "data", devices } };
        fake.service().addFault(f);
    }
    void failDeviceList()
    {
        fake::Fault f;
        f.path = "/v2/bind/query";
        f.status = 500;
        fake.service().addFault(f);
    }
    void cacheDevices(const QList<DeviceModel>& devices)
    {
        ASSERT_TRUE(testsupport::runTask(storage.storage().saveDeviceList(devices)));
    }

    // A registry outside the process registry: no start-up load, each load
    // awaited by the test.
    std::unique_ptr<DeviceController> loadedController(const nlohmann::ordered_json& devices)
    {
        serveDevices(devices);
        auto c = std::make_unique<DeviceController>();
        testsupport::runTask(c->refreshDevices());
        return c;
    }

    // The registry as start-up registers it; returns once the start-up load
    // has reached the broker service (init started: it sets the client id).
    DeviceController* registerController()
    {
        auto* c = Registry::instance().put(std::make_unique<DeviceController>());
        EXPECT_TRUE(testsupport::waitUntil([&] { return !mqtt->clientId().isEmpty(); }));
        return c;
    }

    // No broker answers there: the link keeps failing, as offline.
    testsupport::ClosedLoopbackPort noBroker;
    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    MqttMessageService* mqtt = nullptr;
};

}
