// The stand-in's alarm-limit routes: a device's limits are one record that
// its owner and a share with control both read and write.
#include "stand_in_routes_fixture.h"

namespace limit_routes_test
{

using testsupport::runTask;
using Json = nlohmann::ordered_json;
using LimitRoutes = testsupport::StandInRoutesTest;

TEST_F(LimitRoutes, AControllingShareAndTheOwnerShareOneLimitRecord)
{
    const Json channels
        = Json::array({ { { "channel_name", "电压" }, { "exceed_fun", 1 }, { "exceed_upper_b", 1 },
            { "exceed_upper_value", 21000000 }, { "exceed_lower_b", 0 }, { "exceed_lower_value", 0 } } });
    fake->signIn(QStringLiteral("13800000002"));
    const ApiResult saved
        = runTask(ApiService::instance().modifyDeviceExceedLimitV2(channels, QStringLiteral("D4A1000001"),
            false, std::nullopt, 30, false, false, false, std::nullopt, false, std::nullopt, false));
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    EXPECT_EQ(saved.value().value("code", -1), 200);

    for (const char* phone : { "13800000001", "13800000002" }) {
        fake->signIn(QString::fromLatin1(phone));
        const auto record
            = runTask(ApiService::instance().getDeviceExceedLimit(QStringLiteral("D4A1000001")));
        ASSERT_TRUE(record) << phone;
        EXPECT_EQ((*record)["exceed_freq"], 30) << phone;
        EXPECT_EQ((*record)["channels"], channels) << phone;
    }
}

}
