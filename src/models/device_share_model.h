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
    bool allowControl = false;

    // The expiry: "expire_date" read as a time, or the time the share was
    // read when it is absent, not text or not parsable. Read when asked:
    // each local time costs a look at the time zone (under a lock the C
    // library holds for the process), and a list of 100,000 shares shows a
    // screenful of them.
    QDateTime expireDate() const;
    // "expire_date" as it came (null: absent or not text), and when it was read.
    QString expireText;
    qint64 readAtMs = 0;

    // A device shared with this account: phone number from "share_phone_number".
    static DeviceShareModel fromReceivedJson(const nlohmann::json& j);
    // A device this account shared out: phone number from "shared_phone_number".
    static DeviceShareModel fromMySharedJson(const nlohmann::json& j);
    // Both throw JsonFormatError on a wrong type, except for "expire_date":
    // absent, not text or not parsable gives the local time of the reading.
};
