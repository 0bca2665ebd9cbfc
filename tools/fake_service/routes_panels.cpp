// Routes of the live panels: marking a DC collector reading, the latest
// firmware of a device type.
#include "fake_service.h"
#include "routes.h"

namespace fake
{

void registerPanelRoutes(FakeService& service)
{
    service.route("POST", "/v2/dccj/sign", [](Call& c) {
        const auto& body = c.request.json;
        if (!body.is_object() || !body.contains("device_id") || !body["device_id"].is_string())
            return Reply::error(5000, "参数错误");
        const std::string id = body["device_id"].get<std::string>();
        if (!c.state.ownDevice(c.account, id) && !c.state.receivedShare(c.account, id))
            return Reply::error(5001, "设备不存在或无权限");
        for (const char* key : { "dcv_value", "dcma_value", "dca_value" })
            if (!body.contains(key) || !body[key].is_number_integer())
                return Reply::error(5000, std::string("参数错误: ") + key);
        if (!body.contains("sign") || !body["sign"].is_string())
            return Reply::error(5000, "参数错误: sign");
        return Reply::ok();
    });

    service.route("GET", "/device/version", [](Call& c) {
        const std::string type = c.field("DeviceType");
        if (type.empty())
            return Reply::error(5000, "参数错误: DeviceType");
        const auto it = c.state.firmware.find(type);
        if (it == c.state.firmware.end() || !it->is_object())
            return Reply::error(5004, "没有该设备类型的固件");
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        if (it->contains("version"))
            data["Version"] = (*it)["version"];
        if (it->contains("information"))
            data["Information"] = (*it)["information"];
        return Reply::ok(data);
    });
}

}
