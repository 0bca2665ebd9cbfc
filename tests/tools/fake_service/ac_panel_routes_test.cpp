// The stand-in's AC panel routes as the client reaches them: the daily energy
// of the single-phase meters (read by date) and of the three-phase meters
// (read by position, newest first), and the sign bodies checked for their
// keys, their order and their integer types.
#include "controllers/panel/template/panel_daily_energy.h"
#include "stand_in_routes_fixture.h"

#include <QDate>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ac_panel_routes_test
{

using testsupport::runTask;
using Json = nlohmann::ordered_json;

namespace
{

using AcPanelRoutes = testsupport::StandInRoutesTest;

std::string daysAgo(int days)
{
    return PanelDailyEnergyParse::dateText(QDate::currentDate().addDays(-days)).toStdString();
}

const char* const kThreePhaseKeys[] = { "acygzdl", "acwgzdl", "aczyggl", "aczwggl", "acav", "acac", "acayggl",
    "acawggl", "acae", "acaygdl", "acawgdl", "acbv", "acbc", "acbyggl", "acbwggl", "acbe", "acbygdl",
    "acbwgdl", "accv", "accc", "accyggl", "accwggl", "acce", "accygdl", "accwgdl", "acpl" };

Json singlePhaseSign()
{
    return Json::parse(R"({"device_id":"A6A1000001","acv_value":220100000,"acc_value":1500000000,
        "acp_value":320246,"acs_value":330150,"accos_value":970,"ace_value":12345,"freq_value":5000,"sign":""})");
}

Json threePhaseSign(bool a9)
{
    Json body;
    body["device_id"] = a9 ? "A9A1000001" : "A8A1000001";
    int value = 1000;
    for (const char* key : kThreePhaseKeys)
        body[key] = value++;
    if (a9) {
        body["acnc"] = 120;
        body["acwda"] = 253;
        body["acwdb"] = nullptr; // a phase without sensor
        body["acwdc"] = -15;
    }
    body["sign"] = "备注";
    return body;
}

// The body with the two members' places swapped.
Json swapped(const Json& body, const std::string& a, const std::string& b)
{
    Json out;
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string key = it.key() == a ? b : it.key() == b ? a : it.key();
        out[key] = body[key];
    }
    return out;
}

}

TEST_F(AcPanelRoutes, DailyEnergyDatesTheStoredDaysAndListsThreePhaseDaysNewestFirst)
{
    const struct {
        const char* path;
        const char* id;
        std::vector<int> daysAgo; // as answered
    } cases[] = {
        // Matched by date: as stored, an older day and today twice included.
        { "/v2/accj/daily-energy", "A6A1000001", { 2, 1, 0, 0 } },
        { "/v2/accj/daily-energy", "A7B1000001", { 1 } },
        // Read by position: today first, whatever order they were stored in.
        { "/v2/accj-3ph/daily-energy", "A8A1000001", { 0, 1, 3 } },
        { "/v2/accj-3ph-a9/daily-energy", "A9A1000001", { 0, 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const nlohmann::json reply = get(c.path, QString::fromLatin1(c.id));
        ASSERT_EQ(reply["code"], 0);
        const nlohmann::json& days = reply["data"]["data"];
        ASSERT_EQ(days.size(), c.daysAgo.size());
        for (size_t i = 0; i < days.size(); ++i) {
            EXPECT_EQ(days[i]["date"], daysAgo(c.daysAgo[i])) << i;
            EXPECT_FALSE(days[i].contains("days_ago"));
        }
    }

    const nlohmann::json a6 = get("/v2/accj/daily-energy", QStringLiteral("A6A1000001"))["data"]["data"];
    EXPECT_EQ(a6[3]["daily_energy"], 12345); // the later entry of today
    const nlohmann::json a8 = get("/v2/accj-3ph/daily-energy", QStringLiteral("A8A1000001"))["data"]["data"];
    EXPECT_EQ(a8[0]["acygzdl_daily_energy"], 1235);
    EXPECT_TRUE(a8[0].contains("accwgdl_daily_energy"));
    EXPECT_FALSE(a8[1].contains("accwgdl_daily_energy")); // a counter the day lacks
}

TEST_F(AcPanelRoutes, DailyEnergyRefusesAnotherFamilyOrAForeignDeviceAndServesAViewOnlyShare)
{
    EXPECT_EQ(get("/v2/accj/daily-energy", QStringLiteral("A8A1000001"))["code"], 5000);
    EXPECT_EQ(get("/v2/accj-3ph/daily-energy", QStringLiteral("A9A1000001"))["code"], 5000);
    EXPECT_EQ(get("/v2/accj-3ph-a9/daily-energy", QStringLiteral("A9A1000099"))["code"], 5001);
    EXPECT_EQ(get("/v2/accj-3ph-a9/daily-energy", QString())["code"], 5000);

    // The third account holds the A7 without control right: it may read and mark.
    fake->signIn(QStringLiteral("13800000003"));
    EXPECT_EQ(get("/v2/accj/daily-energy", QStringLiteral("A7B1000001"))["code"], 0);
    Json mark = singlePhaseSign();
    mark["device_id"] = "A7B1000001";
    EXPECT_EQ(post("/v2/accj/sign", mark)["code"], 0);
    EXPECT_EQ(get("/v2/accj/daily-energy", QStringLiteral("A6A1000001"))["code"], 5001);
}

// The demo's single-phase meters measure no frequency ("1" as the id's
// fourth character); the seed's bindable A6 does, once bound.
TEST_F(AcPanelRoutes, TheSeedsBindableA6ReportsFrequencyInItsHistory)
{
    const QString measuring = QStringLiteral("A6A2000001");
    const ApiResult bound = runTask(ApiService::instance().bindDevice(measuring, QStringLiteral("123456")));
    ASSERT_TRUE(bound.ok()) << bound.error().toStdString();
    ASSERT_EQ(bound.value()["code"], 0) << bound.value().dump();
    const QDateTime end = QDateTime::currentDateTime();
    const struct {
        QString id;
        bool frequency;
    } cases[] = { { QStringLiteral("A6A1000001"), false }, { QStringLiteral("A7B1000001"), false },
        { measuring, true } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id.toStdString());
        const ApiResult r = runTask(ApiService::instance().get(QStringLiteral("/v2/history/period"),
            { { QStringLiteral("DeviceId"), k.id },
                { QStringLiteral("start_time"), end.addSecs(-3600).toString("yyyy-MM-dd HH:mm:ss") },
                { QStringLiteral("end_time"), end.toString("yyyy-MM-dd HH:mm:ss") },
                { QStringLiteral("accuracy"), QStringLiteral("1m") },
                { QStringLiteral("only_sign"), QStringLiteral("false") } }));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_EQ(r.value()["code"], 0) << r.value().dump();
        const nlohmann::json& table = r.value()["data"][0]["Series"][0];
        ASSERT_FALSE(table["values"].empty());
        const nlohmann::json& columns = table["columns"];
        EXPECT_EQ(std::find(columns.begin(), columns.end(), "freq_value") != columns.end(), k.frequency)
            << columns.dump();
    }
}

TEST_F(AcPanelRoutes, TheSeedsBindableOlderThreePhaseMetersLackTheirColumns)
{
    const QDateTime end = QDateTime::currentDateTime();
    const struct {
        QString id;
        std::vector<std::string> absent;
        std::vector<std::string> present;
    } cases[] = {
        { QStringLiteral("A8A0000001"), { "acawggl", "aczwggl", "acae", "acce" }, { "acayggl", "acpl" } },
        { QStringLiteral("A9A0000001"), { "acwdb" }, { "acwda", "acwdc", "acnc", "acae" } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id.toStdString());
        const ApiResult bound = runTask(ApiService::instance().bindDevice(k.id, QStringLiteral("123456")));
        ASSERT_TRUE(bound.ok()) << bound.error().toStdString();
        ASSERT_EQ(bound.value()["code"], 0) << bound.value().dump();
        const ApiResult r = runTask(ApiService::instance().get(QStringLiteral("/v2/history/period"),
            { { QStringLiteral("DeviceId"), k.id },
                { QStringLiteral("start_time"), end.addSecs(-3600).toString("yyyy-MM-dd HH:mm:ss") },
                { QStringLiteral("end_time"), end.toString("yyyy-MM-dd HH:mm:ss") },
                { QStringLiteral("accuracy"), QStringLiteral("1m") },
                { QStringLiteral("only_sign"), QStringLiteral("false") } }));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_EQ(r.value()["code"], 0) << r.value().dump();
        const nlohmann::json& columns = r.value()["data"][0]["Series"][0]["columns"];
        for (const std::string& c : k.absent)
            EXPECT_EQ(std::find(columns.begin(), columns.end(), c), columns.end()) << c;
        for (const std::string& c : k.present)
            EXPECT_NE(std::find(columns.begin(), columns.end(), c), columns.end()) << c;
    }
}

TEST_F(AcPanelRoutes, SignTakesTheKeysInOrderAsIntegersOrTheNullsTheFamilyAllows)
{
    const char* const single = "/v2/accj/sign";
    const char* const three = "/v2/accj-3ph/sign";
    const char* const a9 = "/v2/accj-3ph-a9/sign";
    using Change = std::function<void(Json&)>;
    const struct {
        const char* name;
        const char* path;
        Change change;
        int code;
    } cases[] = {
        { "single phase as the panel sends it", single, [](Json&) {}, 0 },
        { "single phase without frequency", single, [](Json& b) { b["freq_value"] = nullptr; }, 0 },
        { "single phase voltage as a real", single, [](Json& b) { b["acv_value"] = 220.1; }, 5000 },
        { "single phase voltage null", single, [](Json& b) { b["acv_value"] = nullptr; }, 5000 },
        { "single phase frequency as text", single, [](Json& b) { b["freq_value"] = "50"; }, 5000 },
        { "single phase note null", single, [](Json& b) { b["sign"] = nullptr; }, 5000 },
        { "single phase keys swapped", single, [](Json& b) { b = swapped(b, "acp_value", "acs_value"); },
            5000 },
        { "single phase of a three-phase device", single, [](Json& b) { b["device_id"] = "A8A1000001"; },
            5000 },
        { "single phase of a foreign device", single, [](Json& b) { b["device_id"] = "A6A1000099"; }, 5001 },
        { "three phase as the panel sends it", three, [](Json&) {}, 0 },
        { "three phase without frequency", three, [](Json& b) { b.erase("acpl"); }, 5000 },
        { "three phase with a neutral current", three,
            [](Json& b) {
                const Json sign = b["sign"];
                b.erase("sign");
                b["acnc"] = 1;
                b["sign"] = sign;
            },
            5000 },
        { "three phase power factor as a real", three, [](Json& b) { b["acae"] = 0.98; }, 5000 },
        { "three phase phases swapped", three, [](Json& b) { b = swapped(b, "acav", "acbv"); }, 5000 },
        { "three phase of an A9", three, [](Json& b) { b["device_id"] = "A9A1000001"; }, 5000 },
        { "A9 as the panel sends it", a9, [](Json&) {}, 0 },
        { "A9 without any sensor", a9,
            [](Json& b) {
                for (const char* key : { "acwda", "acwdb", "acwdc" })
                    b[key] = nullptr;
            },
            0 },
        { "A9 neutral current null", a9, [](Json& b) { b["acnc"] = nullptr; }, 5000 },
        { "A9 temperature as a real", a9, [](Json& b) { b["acwda"] = 25.3; }, 5000 },
        { "A9 temperatures swapped", a9, [](Json& b) { b = swapped(b, "acwda", "acwdc"); }, 5000 },
        { "A9 without the note", a9, [](Json& b) { b.erase("sign"); }, 5000 },
        { "A9 of an A8", a9, [](Json& b) { b["device_id"] = "A8A1000001"; }, 5000 },
    };
    for (const auto& c : cases) {
        Json body = c.path == single ? singlePhaseSign() : threePhaseSign(c.path == a9);
        c.change(body);
        const nlohmann::json reply = post(c.path, body);
        EXPECT_EQ(reply["code"], c.code) << c.name;
        if (c.code != 0) {
            EXPECT_TRUE(reply["message"].is_string()) << c.name;
        }
    }
    // The A8 record is an A9 record less four members: one cannot pass for the other.
    EXPECT_EQ(post(three, threePhaseSign(true))["code"], 5000);
    EXPECT_EQ(post(a9, threePhaseSign(false))["code"], 5000);
}

} // namespace ac_panel_routes_test
