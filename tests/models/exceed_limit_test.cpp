/*
 * Pins how ExceedLimitV2 and its ExceedLimitChannel entries are read from JSON and written back.
 * Reading follows three rules: plain fields must have the exact JSON type or JsonFormatError is
 * thrown, the notification switches accept loose spellings and never throw for the values tried,
 * and channel flags sit in between. The last test feeds mixed input forms through fromJson,
 * compares the toJson text byte for byte, then reads that output again and expects an equal
 * object.
 */
#include "models/exceed_limit.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace exceed_limit_test
{

using nlohmann::json;

// An empty object is valid input: exceedFreq falls back to 60 and the optional fields stay unset,
// whereas a key that is present with the wrong type is an error and never falls back to the
// default.
TEST(ExceedLimitV2, DefaultsAndStrictTypes)
{
    const ExceedLimitV2 e = ExceedLimitV2::fromJson(json::object());
    EXPECT_EQ(e.exceedFreq, 60);
    EXPECT_TRUE(e.deviceId.isEmpty());
    EXPECT_TRUE(e.channels.isEmpty());
    EXPECT_FALSE(e.exceedEmail || e.smsNotifyPhone || e.phoneNotifyPhone);
    EXPECT_EQ(ExceedLimitV2::fromJson({ { "exceed_freq", 10 } }).exceedFreq, 10);

    // One fault per object, so each throw can be put down to a single key. The value 1.0 fails
    // although it is whole, because the JSON type counts, and the last entry shows that an error
    // inside a channel reaches the caller of the outer fromJson.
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
    // Only true, the integer 1, and the strings "1" and "true" in any letter case switch a flag
    // on. The integer 2 and the float 1.0 count as off, so this is not a test for nonzero.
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
    // All six keys get the same value in one object, so a switch read by a different rule shows up
    // as a mismatch.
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
    // Again only 1 and true mean on, so 5 reads as off, but unlike the switches above a string
    // throws.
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
    // The input mixes forms on purpose: "1" and 1 for switches, true and 0 for channel flags.
    const json in = { { "device_id", "D4A1000001" }, { "exceed_freq", 30 }, { "exceed_email", "a@b.c" },
        { "online_alert_enable", "1" }, { "sms_notify_enable", 1 }, { "alert_points", 4 },
        { "daily_exceed_count", 2 },
        { "channels",
            { { { "channel_name", "电压" }, { "exceed_fun", 1 }, { "exceed_upper_b", true },
                { "exceed_upper_value", 12500000 }, { "exceed_lower_b", 0 },
                { "exceed_lower_value", -5 } } } } };
    const ExceedLimitV2 e = ExceedLimitV2::fromJson(in);
    const auto out = e.toJson();
    // Switches come out as booleans and channel flags as 1 or 0, whatever form was read. The two
    // phone numbers absent from the input are written as null, and the key order is part of the
    // expected text.
    EXPECT_EQ(out.dump(),
        R"({"device_id":"D4A1000001","exceed_freq":30,"exceed_email":"a@b.c","channels":[{"channel_name":"电压",)"
        R"("exceed_fun":1,"exceed_upper_b":1,"exceed_upper_value":12500000,"exceed_lower_b":0,)"
        R"("exceed_lower_value":-5}],"daily_exceed_count":2,"online_alert_enable":true,)"
        R"("offline_alert_enable":false,"email_push_enable":false,"wechat_push_enable":false,)"
        R"("phone_notify_enable":false,"sms_notify_enable":true,"sms_notify_phone":null,)"
        R"("phone_notify_phone":null,"alert_points":4})");
    // Equality here needs null to read back the same as an absent key.
    EXPECT_EQ(ExceedLimitV2::fromJson(json(out)), e);
}

} // namespace exceed_limit_test
