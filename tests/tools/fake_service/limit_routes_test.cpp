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
        EXPECT_EQ((*record)["channels"], nlohmann::json::parse(channels.dump())) << phone;
    }
}

TEST_F(LimitRoutes, AMultimeterKeepsTheGearsASaveDoesNotPost)
{
    auto gear = [](const char* name, int code, qint64 upper) {
        return Json { { "channel_name", name }, { "exceed_fun", code }, { "exceed_upper_b", 1 },
            { "exceed_upper_value", upper }, { "exceed_lower_b", 0 }, { "exceed_lower_value", 0 } };
    };
    fake->signIn(QStringLiteral("13800000001"));
    auto save = [](const QString& id, const Json& channels) {
        const ApiResult saved = runTask(ApiService::instance().modifyDeviceExceedLimitV2(channels, id, false,
            std::nullopt, 60, false, false, false, std::nullopt, false, std::nullopt, false));
        ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    };
    auto stored = [](const QString& id) {
        const auto record = runTask(ApiService::instance().getDeviceExceedLimit(id));
        return record ? (*record)["channels"] : nlohmann::json();
    };
    // H5: the posted gear replaces the one of its code, the others stay in their order.
    const Json before = Json::parse(stored(QStringLiteral("H5A1000001")).dump());
    ASSERT_GE(before.size(), 2u);
    save(QStringLiteral("H5A1000001"), Json::array({ gear("直流电压", 1, 4000000), gear("通断", 11, 5) }));
    Json expected = before;
    for (auto& ch : expected)
        if (ch["exceed_fun"] == 1)
            ch = gear("直流电压", 1, 4000000);
    expected.push_back(gear("通断", 11, 5));
    EXPECT_EQ(stored(QStringLiteral("H5A1000001")), nlohmann::json::parse(expected.dump()));

    // Another model's posted list replaces the stored one.
    const Json d3 = Json::array({ gear("电压", 1, 7000000) });
    save(QStringLiteral("D3A1000001"), d3);
    EXPECT_EQ(stored(QStringLiteral("D3A1000001")), nlohmann::json::parse(d3.dump()));
}

}
