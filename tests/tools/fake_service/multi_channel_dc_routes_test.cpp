// The stand-in's two-channel DC routes as the client reaches them: the daily
// energy from the seed's stored days, dated by today's local calendar, and the
// sign body checked for its twelve keys, their order and their types.
#include "controllers/panel/template/panel_daily_energy.h"
#include "stand_in_routes_fixture.h"

#include <QDate>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace multi_channel_dc_routes_test
{

using testsupport::runTask;

namespace
{

class MultiChannelRoutes : public testsupport::StandInRoutesTest
{
protected:
    nlohmann::json sign(const nlohmann::ordered_json& body) { return post("/v2/dccj-multi/sign", body); }
};

nlohmann::ordered_json goodSign()
{
    return nlohmann::ordered_json::parse(R"({"device_id":"D7A1000001","dcv1":12000,"dca1":1500,"dcp1":1800,
        "forward1":1200,"reverse1":30,"dcv2":24000,"dca2":-800,"dcp2":-1920,"forward2":800,"reverse2":10,
        "sign":""})");
}

}

TEST_F(MultiChannelRoutes, DailyEnergyDatesTheStoredDaysFromTodaysCalendar)
{
    const ApiResult r = runTask(ApiService::instance().get(QStringLiteral("/v2/dccj-multi/daily-energy"),
        { { QStringLiteral("DeviceId"), QStringLiteral("D7A1000001") } }));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const nlohmann::json& days = r.value()["data"]["data"];
    ASSERT_EQ(days.size(), 4u);
    const QDate today = QDate::currentDate();
    const std::string t = PanelDailyEnergyParse::dateText(today).toStdString();
    EXPECT_EQ(days[0]["date"], t);
    EXPECT_EQ(days[1]["date"], PanelDailyEnergyParse::dateText(today.addDays(-1)).toStdString());
    EXPECT_EQ(days[2]["date"], PanelDailyEnergyParse::dateText(today.addDays(-6)).toStdString());
    EXPECT_EQ(days[3]["date"], t); // the same date twice
    EXPECT_FALSE(days[3].contains("reverse2_energy"));
    EXPECT_FALSE(days[0].contains("days_ago"));

    const ApiResult other = runTask(ApiService::instance().get(QStringLiteral("/v2/dccj-multi/daily-energy"),
        { { QStringLiteral("DeviceId"), QStringLiteral("D7X9999999") } }));
    ASSERT_TRUE(other.ok());
    EXPECT_NE(other.value()["code"], 0);
}

TEST_F(MultiChannelRoutes, SignTakesTheTwelveKeysInOrderAsIntegersOnly)
{
    EXPECT_EQ(sign(goodSign())["code"], 0);

    nlohmann::ordered_json decimal = goodSign();
    decimal["dcp1"] = 18.0;
    EXPECT_NE(sign(decimal)["code"], 0);

    nlohmann::ordered_json missing = goodSign();
    missing.erase("reverse2");
    EXPECT_NE(sign(missing)["code"], 0);

    // The same members in another order.
    nlohmann::ordered_json reordered;
    reordered["sign"] = "";
    const nlohmann::ordered_json good = goodSign();
    for (auto it = good.begin(); it != good.end(); ++it)
        if (it.key() != "sign")
            reordered[it.key()] = it.value();
    const nlohmann::json refused = sign(reordered);
    EXPECT_NE(refused["code"], 0);
    EXPECT_TRUE(refused.contains("message") || refused.contains("msg"));
}

} // namespace multi_channel_dc_routes_test
