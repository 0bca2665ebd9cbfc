#include "models/exceed_limit.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace exceed_limit_test
{

using nlohmann::json;

TEST(ExceedLimitV2, DefaultsAndStrictTypes)
{
    const ExceedLimitV2 e = ExceedLimitV2::fromJson(json::object());
    EXPECT_EQ(e.exceedFreq, 60);
    EXPECT_TRUE(e.deviceId.isEmpty());
    EXPECT_TRUE(e.channels.isEmpty());
    EXPECT_FALSE(e.exceedEmail || e.smsNotifyPhone || e.phoneNotifyPhone);
    EXPECT_EQ(ExceedLimitV2::fromJson({ { "exceed_freq", 10 } }).exceedFreq, 10);

    const json bad[] = {
        { { "exceed_freq", "10" } },
        { { "device_id", 1 } },
        { { "exceed_email", 1 } },
        { { "channels", { 1 } } },
        { { "channels", "x" } },
        { { "daily_exceed_count", 1.0 } },
        { { "alert_points", "3" } },
        { { "sms_notify_phone", 138 } },
        { { "channels", { { { "exceed_fun", "1" } } } } },
    };
    for (const auto& j : bad)
        EXPECT_THROW(ExceedLimitV2::fromJson(j), JsonFormatError) << j.dump();
}

TEST(ExceedLimitV2, LenientFlags)
{
    const std::pair<json, bool> cases[] = {
        { true, true },
        { 1, true },
        { "1", true },
        { "true", true },
        { "TrUe", true },
        { false, false },
        { 0, false },
        { 2, false },
        { "0", false },
        { "yes", false },
        { 1.0, false },
        { nullptr, false },
        { json::array(), false },
    };
    const char* keys[] = { "online_alert_enable", "offline_alert_enable", "email_push_enable",
        "wechat_push_enable", "phone_notify_enable", "sms_notify_enable" };
    for (const auto& [value, on] : cases) {
        json j = json::object();
        for (const char* k : keys)
            j[k] = value;
        const auto e = ExceedLimitV2::fromJson(j);
        for (bool flag : { e.onlineAlertEnable, e.offlineAlertEnable, e.emailPushEnable, e.wechatPushEnable,
                 e.phoneNotifyEnable, e.smsNotifyEnable })
            EXPECT_EQ(flag, on) << value.dump();
    }
    EXPECT_FALSE(ExceedLimitV2::fromJson(json::object()).smsNotifyEnable);
}

TEST(ExceedLimitChannel, FlagsAreBooleansOrIntegers)
{
    const std::pair<json, bool> ok[]
        = { { 1, true }, { true, true }, { 0, false }, { 5, false }, { false, false }, { nullptr, false } };
    for (const auto& [value, on] : ok)
        EXPECT_EQ(ExceedLimitChannel::fromJson({ { "exceed_upper_b", value } }).exceedUpperB, on)
            << value.dump();
    EXPECT_THROW(ExceedLimitChannel::fromJson({ { "exceed_lower_b", "1" } }), JsonFormatError);
    EXPECT_THROW(ExceedLimitChannel::fromJson({ { "exceed_upper_value", 1.5 } }), JsonFormatError);
    EXPECT_EQ(ExceedLimitChannel::fromJson(json::object()).exceedFun, 0);
}

TEST(ExceedLimitV2, WritesBackInItsOwnForms)
{
    const json in = { { "device_id", "D4A1000001" }, { "exceed_freq", 30 }, { "exceed_email", "a@b.c" },
        { "online_alert_enable", "1" }, { "sms_notify_enable", 1 }, { "alert_points", 4 },
        { "daily_exceed_count", 2 },
        { "channels",
            { { { "channel_name", "电压" }, { "exceed_fun", 1 }, { "exceed_upper_b", true },
                { "exceed_upper_value", 12500000 }, { "exceed_lower_b", 0 },
                { "exceed_lower_value", -5 } } } } };
    const ExceedLimitV2 e = ExceedLimitV2::fromJson(in);
    const auto out = e.toJson();
    EXPECT_EQ(out.dump(),
        R"({"device_id":"D4A1000001","exceed_freq":30,"exceed_email":"a@b.c","channels":[{"channel_name":"电压",)"
        R"("exceed_fun":1,"exceed_upper_b":1,"exceed_upper_value":12500000,"exceed_lower_b":0,)"
        R"("exceed_lower_value":-5}],"daily_exceed_count":2,"online_alert_enable":true,)"
        R"("offline_alert_enable":false,"email_push_enable":false,"wechat_push_enable":false,)"
        R"("phone_notify_enable":false,"sms_notify_enable":true,"sms_notify_phone":null,)"
        R"("phone_notify_phone":null,"alert_points":4})");
    EXPECT_EQ(ExceedLimitV2::fromJson(json(out)), e);
}

TEST(ExceedFunctionCode, FactorsAndConversions)
{
    const std::pair<int, qint64> factors[] = { { 1, 1000000 }, { 2, 1000000 }, { 3, 1000000000 },
        { 4, 1000000 }, { 5, 1000000000 }, { 6, 1000000000 }, { 7, 1000000000 }, { 8, 1000000 },
        { 9, 1000000 }, { 10, 1000000 }, { 11, 1000000 }, { 12, 1000 }, { 13, 1000 }, { 14, 1000 },
        { 20, 1000 }, { 21, 1000000 }, { 0, 1 }, { 15, 1 }, { -1, 1 } };
    for (const auto& [code, factor] : factors)
        EXPECT_EQ(ExceedFunctionCode::factor(code), factor) << code;
    EXPECT_DOUBLE_EQ(ExceedFunctionCode::rawToDisplay(1500000000, 7), 1.5);
    EXPECT_DOUBLE_EQ(ExceedFunctionCode::rawToDisplay(17, 0), 17.0);

    const std::tuple<double, int, qint64> toRaw[] = { { 12.5, 1, 12500000 }, { -10.25, 14, -10250 },
        { 0.0000009, 1, 0 }, { 2.01, 1, 2010000 }, { 1.1, 1, 1100000 }, { 0.29, 12, 290 }, { 4.35, 14, 4350 },
        { 1.5, 7, 1500000000 }, { 7.9, 0, 7 }, { -7.9, 99, -7 }, { 0.0000019, 1, 1 }, { -0.0000019, 1, -1 },
        { 1e300, 1, std::numeric_limits<qint64>::max() } };
    for (const auto& [shown, code, raw] : toRaw)
        EXPECT_EQ(ExceedFunctionCode::displayToRaw(shown, code), raw) << shown << " code " << code;
}

TEST(ExceedFunctionCode, UntouchedLimitsSurviveLoadAndSave)
{
    // Every raw value shown and converted back is itself, for every factor.
    for (int code : { 1, 3, 12, 0 }) {
        for (qint64 raw : { 2010000LL, 2009999LL, 1LL, -1LL, 123456789LL, -987654321012LL, 0LL }) {
            const double shown = ExceedFunctionCode::rawToDisplay(raw, code);
            EXPECT_EQ(ExceedFunctionCode::displayToRaw(shown, code), raw) << raw << " code " << code;
        }
    }
}

TEST(ExceedFunctionCode, DecimalTextToRaw)
{
    const std::tuple<const char*, int, std::optional<qint64>> cases[] = {
        { "2.01", 1, 2010000 },
        { " -0.5 ", 14, -500 },
        { "+3", 12, 3000 },
        { ".5", 1, 500000 },
        { "5.", 1, 5000000 },
        { "1.23456789", 1, 1234567 },
        { "-1.23456789", 1, -1234567 },
        { "9e-07", 1, 0 },
        { "1.5e3", 14, 1500000 },
        { "0", 3, 0 },
        { "-0", 3, 0 },
        { "9223372036854.775807", 1, 9223372036854775807LL },
        { "9223372036854.775808", 1, std::nullopt },
        { "", 1, std::nullopt },
        { ".", 1, std::nullopt },
        { "1,5", 1, std::nullopt },
        { "abc", 1, std::nullopt },
        { "1e99999", 1, std::nullopt },
        { "nan", 1, std::nullopt },
    };
    for (const auto& [text, code, raw] : cases)
        EXPECT_EQ(ExceedFunctionCode::displayTextToRaw(QString::fromUtf8(text), code), raw) << text;
}

} // namespace exceed_limit_test
