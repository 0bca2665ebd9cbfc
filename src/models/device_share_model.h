#pragma once

#include "models/json_format_error.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// One row of the lists of shared devices.
struct DeviceShareModel {
    QString deviceId;
    QString deviceName;
    // The other account: who shared it (received) or whom it was shared with (own).
    QString phoneNumber;
    QDateTime expireDate;
    bool allowControl = false;

    // A device shared with this account: phone number from "share_phone_number".
    static DeviceShareModel fromReceivedJson(const nlohmann::json& j);
    // A device this account shared out: phone number from "shared_phone_number".
    static DeviceShareModel fromMySharedJson(const nlohmann::json& j);
    // Both throw JsonFormatError on a wrong type, except for "expire_date":
    // absent, not text or not parsable gives the present local time.
};
