#pragma once

// The stand-in on loopback with the demo account signed in, and the two calls
// its route tests make: a GET by device id and a JSON POST, each answer
// expected to arrive.
#include "services/api_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport
{

class StandInRoutesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runTask(storage.storage().init());
        fake = std::make_unique<FakeServiceFixture>();
        fake->signIn(QStringLiteral("13800000001"));
    }
    void TearDown() override { fake.reset(); }

    nlohmann::json get(const char* path, const QString& id)
    {
        const ApiResult r = runTask(
            ApiService::instance().get(QString::fromLatin1(path), { { QStringLiteral("DeviceId"), id } }));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value() : nlohmann::json();
    }
    nlohmann::json post(const char* path, const nlohmann::ordered_json& body)
    {
        const ApiResult r = runTask(ApiService::instance().postJson(QString::fromLatin1(path), body));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value() : nlohmann::json();
    }

    TempStorage storage;
    std::unique_ptr<FakeServiceFixture> fake;
};

}
