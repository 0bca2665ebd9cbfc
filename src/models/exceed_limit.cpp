/*
 * Converts alarm limits between their JSON form and the structs. ExceedLimitV2 handles the
 * device-wide settings and passes each entry of "channels" to ExceedLimitChannel. Flags are read
 * by two helpers of different strictness: channelFlag for the limits, lenientFlag for the
 * notification switches.
 */
#include "models/exceed_limit.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

namespace
{

// Booleans are taken first because intFlag throws on them. Integers other than 1 are off, so 2
// reads as false, while a text or a real number such as 1.0 throws.
bool channelFlag(const nlohmann::json& j, const char* key)
{
    const auto* v = jr::find(j, key);
    if (v && v->is_boolean())
        return v->get<bool>();
    return jr::intFlag(j, key);
}

bool lenientFlag(const nlohmann::json& j, const char* key)
{
    const auto* v = jr::find(j, key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    // The JSON library keeps signed and unsigned integers apart, so each is compared in its own
    // type and no large value is converted.
    if (v->is_number_integer())
        return !v->is_number_unsigned() ? v->get<std::int64_t>() == 1 : v->get<std::uint64_t>() == 1;
    if (v->is_string()) {
        const QString t = QString::fromStdString(v->get_ref<const std::string&>());
        // The text is not trimmed: "TRUE" is on, but " true" and "yes" are off.
        return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // Real numbers, lists and objects end here, so 1.0 is off although the integer 1 is on.
    return false;
}

nlohmann::ordered_json optionalText(const std::optional<QString>& t)
{
    return t ? nlohmann::ordered_json(t->toStdString()) : nlohmann::ordered_json(nullptr);
}

}

ExceedLimitChannel ExceedLimitChannel::fromJson(const nlohmann::json& j)
{
    ExceedLimitChannel c;
    c.channelName = jr::text(j, "channel_name");
    c.exceedFun = jr::integer(j, "exceed_fun");
    c.exceedUpperB = channelFlag(j, "exceed_upper_b");
    c.exceedUpperValue = jr::integer(j, "exceed_upper_value");
    c.exceedLowerB = channelFlag(j, "exceed_lower_b");
    c.exceedLowerValue = jr::integer(j, "exceed_lower_value");
    return c;
}

nlohmann::ordered_json ExceedLimitChannel::toJson() const
{
    nlohmann::ordered_json j;
    j["channel_name"] = channelName.toStdString();
    j["exceed_fun"] = exceedFun;
    // Written as an integer, unlike the switches of ExceedLimitV2, which go out as booleans;
    // channelFlag reads either form back.
    j["exceed_upper_b"] = exceedUpperB ? 1 : 0;
    j["exceed_upper_value"] = exceedUpperValue;
    j["exceed_lower_b"] = exceedLowerB ? 1 : 0;
    j["exceed_lower_value"] = exceedLowerValue;
    return j;
}

ExceedLimitV2 ExceedLimitV2::fromJson(const nlohmann::json& j)
{
    ExceedLimitV2 e;
    e.deviceId = jr::text(j, "device_id");
    // The fallback of 60 equals the member's initial value; keep the two the same.
    e.exceedFreq = jr::integer(j, "exceed_freq", 60);
    e.exceedEmail = jr::optText(j, "exceed_email");
    // An absent or null list leaves channels empty, which is not an error.
    if (const auto* list = jr::find(j, "channels")) {
        if (!list->is_array())
            throw JsonFormatError("\"channels\" must be a list, got " + jr::typeName(*list));
        for (const auto& entry : *list) {
            // One bad entry, null included, fails the whole record, so a limit is never dropped
            // silently.
            if (!entry.is_object())
                throw JsonFormatError("a \"channels\" entry must be an object, got " + jr::typeName(entry));
            e.channels << ExceedLimitChannel::fromJson(entry);
        }
    }
    e.dailyExceedCount = jr::integer(j, "daily_exceed_count");
    e.onlineAlertEnable = lenientFlag(j, "online_alert_enable");
    e.offlineAlertEnable = lenientFlag(j, "offline_alert_enable");
    e.emailPushEnable = lenientFlag(j, "email_push_enable");
    e.wechatPushEnable = lenientFlag(j, "wechat_push_enable");
    e.phoneNotifyEnable = lenientFlag(j, "phone_notify_enable");
    e.smsNotifyEnable = lenientFlag(j, "sms_notify_enable");
    e.smsNotifyPhone = jr::optText(j, "sms_notify_phone");
    e.phoneNotifyPhone = jr::optText(j, "phone_notify_phone");
    e.alertPoints = jr::integer(j, "alert_points");
    return e;
}

nlohmann::ordered_json ExceedLimitV2::toJson() const
{
    nlohmann::ordered_json j;
    j["device_id"] = deviceId.toStdString();
    j["exceed_freq"] = exceedFreq;
    j["exceed_email"] = optionalText(exceedEmail);
    // Starts as an explicit array so that a device without channels writes [] and not null, which
    // a default-constructed value would give.
    auto list = nlohmann::ordered_json::array();
    for (const auto& c : channels)
        list.push_back(c.toJson());
    j["channels"] = std::move(list);
    j["daily_exceed_count"] = dailyExceedCount;
    j["online_alert_enable"] = onlineAlertEnable;
    j["offline_alert_enable"] = offlineAlertEnable;
    j["email_push_enable"] = emailPushEnable;
    j["wechat_push_enable"] = wechatPushEnable;
    j["phone_notify_enable"] = phoneNotifyEnable;
    j["sms_notify_enable"] = smsNotifyEnable;
    j["sms_notify_phone"] = optionalText(smsNotifyPhone);
    j["phone_notify_phone"] = optionalText(phoneNotifyPhone);
    j["alert_points"] = alertPoints;
    return j;
}
