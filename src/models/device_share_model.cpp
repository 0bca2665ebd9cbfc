/*
 * Reads rows of shared devices. Both public readers go through read and differ in the phone number
 * key; the expiry is stored as text and parsed on each expireDate call.
 */
#include "models/device_share_model.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

namespace
{

DeviceShareModel read(const nlohmann::json& j, const char* phoneKey)
{
    DeviceShareModel s;
    s.deviceId = jr::text(j, "device_id");
    s.deviceName = jr::text(j, "device_name");
    s.phoneNumber = jr::text(j, phoneKey);
    // jr::text would throw on a wrong type; this leaves expireText null instead.
    if (const auto* v = jr::find(j, "expire_date"); v && v->is_string())
        s.expireText = QString::fromStdString(v->get_ref<const std::string&>());
    s.readAtMs = QDateTime::currentMSecsSinceEpoch();
    s.allowControl = jr::intFlag(j, "allow_control");
    return s;
}

}

QDateTime DeviceShareModel::expireDate() const
{
    std::optional<QDateTime> expiry;
    if (!expireText.isNull())
        expiry = jr::parseIsoTime(expireText);
    // Using the stored reading time keeps repeated calls equal, where the current time would
    // drift.
    return expiry ? *expiry : QDateTime::fromMSecsSinceEpoch(readAtMs);
}

DeviceShareModel DeviceShareModel::fromReceivedJson(const nlohmann::json& j)
{
    return read(j, "share_phone_number");
}
DeviceShareModel DeviceShareModel::fromMySharedJson(const nlohmann::json& j)
{
    return read(j, "shared_phone_number");
}
