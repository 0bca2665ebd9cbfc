#pragma once

#include "models/json_format_error.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The limits of one measured quantity, raw as the service stores them.
struct ExceedLimitChannel {
    QString channelName; // e.g. "电压", "电流mA", "温度", "湿度", "转换值"
    qint64 exceedFun = 0; // exceed function code (ExceedFunctionCode)
    bool exceedUpperB = false; // upper limit switched on
    qint64 exceedUpperValue = 0;
    bool exceedLowerB = false; // lower limit switched on
    qint64 exceedLowerValue = 0;

    // Flags: a boolean, or an integer (1 = on) or absent; anything else, like
    // every other wrong type, throws JsonFormatError.
    static ExceedLimitChannel fromJson(const nlohmann::json& j);
    // The two flags are written as the integers 1 and 0.
    nlohmann::ordered_json toJson() const;

    bool operator==(const ExceedLimitChannel&) const = default;
};

// A device's alarm limits and notification settings.
struct ExceedLimitV2 {
    QString deviceId;
    qint64 exceedFreq = 60; // minutes before an alarm that stays exceeded is notified again
    std::optional<QString> exceedEmail;
    QList<ExceedLimitChannel> channels;
    qint64 dailyExceedCount = 0;
    bool onlineAlertEnable = false;
    bool offlineAlertEnable = false;
    bool emailPushEnable = false;
    bool wechatPushEnable = false;
    bool phoneNotifyEnable = false;
    bool smsNotifyEnable = false;
    std::optional<QString> smsNotifyPhone;
    std::optional<QString> phoneNotifyPhone;
    qint64 alertPoints = 0; // a call costs 2 points, an SMS 1

    // The six flags are lenient: a boolean; an integer 1; a text "1" or "true"
    // in any case. Anything else is off. Every other wrong type throws
    // JsonFormatError; unknown keys are ignored.
    static ExceedLimitV2 fromJson(const nlohmann::json& j);
    // Flags as booleans, absent texts as null.
    nlohmann::ordered_json toJson() const;

    bool operator==(const ExceedLimitV2&) const = default;
};
