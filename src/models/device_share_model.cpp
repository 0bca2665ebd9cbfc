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
    std::optional<QDateTime> expiry;
    if (const auto* v = jr::find(j, "expire_date"); v && v->is_string())
        expiry = jr::parseIsoTime(QString::fromStdString(v->get_ref<const std::string&>()));
    s.expireDate = expiry ? *expiry : QDateTime::currentDateTime();
    s.allowControl = jr::intFlag(j, "allow_control");
    return s;
}

}

DeviceShareModel DeviceShareModel::fromReceivedJson(const nlohmann::json& j)
{
    return read(j, "share_phone_number");
}
DeviceShareModel DeviceShareModel::fromMySharedJson(const nlohmann::json& j)
{
    return read(j, "shared_phone_number");
}
