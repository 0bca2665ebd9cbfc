#pragma once

// The limit controller against the service stand-in: a signed-in registry,
// scripted limit records and the last form the save posted.

#include "controllers/limits/limit_controller.h"
#include "limit_controller_state.h"

#include "../account_test_support.h"
#include "../device_registry_env.h"

#include "controllers/auth_controller.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace limit_controller_fixture
{

using testsupport::runTask;
using Json = nlohmann::ordered_json;

// The interface language for one test's scope.
struct LocaleScope {
    explicit LocaleScope(const char* locale)
    {
        AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
    }
    ~LocaleScope() { AppTranslations::setLocale(std::nullopt); }
};

// Each family is built once per process and named for good in the language
// in force at its first use (as a page's family is in the app). The program
// builds them all in English before its first case, so that no case's names
// depend on which case happened to take a family first.
class FamiliesNamedInEnglish : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const LocaleScope english("en_US");
        for (const LimitFamily::Set set : { LimitFamily::Set::Desktop, LimitFamily::Set::Mobile })
            for (const auto family : { &LimitFamily::dcCollect, &LimitFamily::singleVoltage,
                     &LimitFamily::transmitter, &LimitFamily::batteryPack, &LimitFamily::multiChannelDc,
                     &LimitFamily::singlePhaseAc, &LimitFamily::threePhase, &LimitFamily::threePhaseA9,
                     &LimitFamily::multimeterColourScreen, &LimitFamily::multimeterNoLcd,
                     &LimitFamily::temperatureHumidity, &LimitFamily::twoChannelTemperature })
                family(set);
    }
};
inline ::testing::Environment* const kFamiliesNamedInEnglish
    = ::testing::AddGlobalTestEnvironment(new FamiliesNamedInEnglish);

inline Json limitRecord(const std::string& deviceId, Json channels)
{
    return { { "device_id", deviceId }, { "exceed_freq", 60 }, { "channels", std::move(channels) },
        { "daily_exceed_count", 0 }, { "alert_points", 0 } };
}

inline Json channel(const char* name, int fun, int ub, qint64 upper, int lb, qint64 lower)
{
    return { { "channel_name", name }, { "exceed_fun", fun }, { "exceed_upper_b", ub },
        { "exceed_upper_value", upper }, { "exceed_lower_b", lb }, { "exceed_lower_value", lower } };
}

class LimitControllerTest : public registrytest::RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Registry::instance().put(std::make_unique<AuthController>());
        registry = registerController();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !registry->getDevicesForView().isEmpty(); }));
        router.stack = { QStringLiteral("/panel"), LimitController::kRoute };
    }

    DeviceModel deviceOf(const QString& id) const
    {
        for (const auto& d : registry->getDevicesForView())
            if (d.deviceId == id)
                return d;
        ADD_FAILURE() << "no device " << id.toStdString();
        return {};
    }

    // A started controller whose first load has ended. A test of what an
    // answer holds (not of how long it takes) raises the page's load bound,
    // so a slow machine reading megabytes at -O0 does not turn it into a
    // time-out.
    std::shared_ptr<LimitController> opened(
        const LimitFamily& family, const QString& deviceId, std::chrono::seconds loadBound = {})
    {
        auto c = std::make_shared<LimitController>(family);
        if (loadBound.count() > 0)
            c->setLoadTimeout(loadBound);
        c->onInit(deviceOf(deviceId));
        EXPECT_TRUE(c->isBusy()); // nothing saves the starting values
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return c->firstLoadEnded(); }, std::max(std::chrono::seconds(10), loadBound * 2)));
        return c;
    }

    void serveLimit(const Json& record)
    {
        fake::Fault f;
        f.path = "/v2/device/exceed";
        f.replyBody = Json { { "code", 200 }, { "message", "ok" }, { "data", record } };
        f.times = 1;
        fake.service().addFault(f);
    }

    // Code 0 without data is no configuration: the load fails and the page closes once.
    void expectAnEmptyAnswerCloses(const LimitFamily& family, const QString& deviceId)
    {
        fake::Fault empty;
        empty.path = "/v2/device/exceed";
        empty.replyBody = Json { { "code", 0 }, { "message", "ok" } };
        empty.times = 1;
        fake.service().addFault(empty);
        router.calls.clear();
        toasts.toasts.clear();
        auto c = opened(family, deviceId);
        EXPECT_EQ(toasts.texts(), QStringList { tr_("load_config_failed") });
        EXPECT_EQ(router.calls, QStringList { QStringLiteral("pop") });
    }

    std::map<std::string, std::string> lastForm() const
    {
        std::map<std::string, std::string> m;
        if (auto r = fake.lastRequest("/v2/device/modifyexceed"))
            for (const auto& [k, v] : r->fields)
                m[k] = v;
        return m;
    }

    // The channels of the last save: {code, upper flag, upper raw, lower raw} per name.
    Json sentChannels() const
    {
        const auto form = lastForm();
        const auto it = form.find("Channels");
        return it == form.end() ? Json() : Json::parse(it->second);
    }

    accounttest::RecordingRouter router;
    testsupport::ToastRecorder toasts;
    DeviceController* registry = nullptr;
};

}
