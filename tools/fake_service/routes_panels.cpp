// Routes of the live panels: marking a DC collector, transmitter or
// temperature reading, the two-channel collector's marks and daily energy,
// the latest firmware of a device type.
#include "fake_service.h"
#include "routes.h"

#include <ctime>
#include <vector>

namespace fake
{

namespace
{

// The local calendar day `daysAgo` before today, as the service writes it
// ("2025-03-07"): the calendar moves by days, not by 86400 s.
std::string localDayText(int daysAgo)
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    tm.tm_mday -= daysAgo;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    std::mktime(&tm);
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

bool mayUse(Call& c, const std::string& id)
{
    return c.state.ownDevice(c.account, id) || c.state.receivedShare(c.account, id);
}

// A marked reading: the device must be the account's own or shared to it,
// every value a raw integer and "sign" a text (empty without a note).
void registerPanelSignRoute(FakeService& service, const char* path, std::vector<const char*> valueKeys)
{
    service.route("POST", path, [valueKeys](Call& c) {
        const auto& body = c.request.json;
        if (!body.is_object() || !body.contains("device_id") || !body["device_id"].is_string())
            return Reply::error(5000, "参数错误");
        if (!mayUse(c, body["device_id"].get<std::string>()))
            return Reply::error(5001, "设备不存在或无权限");
        for (const char* key : valueKeys)
            if (!body.contains(key) || !body[key].is_number_integer())
                return Reply::error(5000, std::string("参数错误: ") + key);
        if (!body.contains("sign") || !body["sign"].is_string())
            return Reply::error(5000, "参数错误: sign");
        return Reply::ok();
    });
}

Reply multiChannelSign(Call& c)
{
    const auto& body = c.request.json;
    static const char* const keys[] = { "device_id", "dcv1", "dca1", "dcp1", "forward1", "reverse1", "dcv2",
        "dca2", "dcp2", "forward2", "reverse2", "sign" };
    if (!body.is_object() || body.size() != std::size(keys))
        return Reply::error(5000, "参数错误: 字段数量");
    // The service reads the members in this order and by type.
    size_t at = 0;
    for (auto it = body.begin(); it != body.end(); ++it, ++at) {
        if (it.key() != keys[at])
            return Reply::error(5000, std::string("参数错误: 字段顺序 ") + it.key());
        const bool text = at == 0 || at + 1 == std::size(keys);
        if (text ? !it.value().is_string() : !it.value().is_number_integer())
            return Reply::error(5000, std::string("参数错误: ") + it.key());
    }
    if (!mayUse(c, body["device_id"].get<std::string>()))
        return Reply::error(5001, "设备不存在或无权限");
    return Reply::ok();
}

// A single-voltage mark: exactly "device_id" (text), "voltage" (raw mV, an
// integer) and "sign" (text), for a device of the path's model the account
// may use. Each accepted mark is kept.
void registerSingleVoltageSignRoute(FakeService& service, const char* path, std::string modelCode)
{
    service.route("POST", path, [modelCode](Call& c) {
        const auto& body = c.request.json;
        if (!body.is_object() || body.size() != 3 || !body.contains("device_id")
            || !body["device_id"].is_string())
            return Reply::error(5000, "参数错误");
        if (!body.contains("voltage") || !body["voltage"].is_number_integer())
            return Reply::error(5000, "参数错误: voltage");
        if (!body.contains("sign") || !body["sign"].is_string())
            return Reply::error(5000, "参数错误: sign");
        const std::string id = body["device_id"].get<std::string>();
        if (id.rfind(modelCode, 0) != 0)
            return Reply::error(5000, "参数错误: 设备型号");
        if (!mayUse(c, id))
            return Reply::error(5001, "设备不存在或无权限");
        c.me().singleVoltageSigns.push_back(body);
        return Reply::ok();
    });
}

// A D9 mark: the members in the order the service reads them, each of its
// type; every accepted mark is kept with the account.
Reply transmitterSign(Call& c)
{
    const auto& body = c.request.json;
    static const char* const keys[]
        = { "device_id", "channel", "meas_value", "convert_value", "decimals", "unit", "sign" };
    if (!body.is_object() || body.size() != std::size(keys))
        return Reply::error(5000, "参数错误: 字段数量");
    size_t at = 0;
    for (auto it = body.begin(); it != body.end(); ++it, ++at) {
        if (it.key() != keys[at])
            return Reply::error(5000, std::string("参数错误: 字段顺序 ") + it.key());
        const bool text = at == 0 || at >= 5;
        if (text ? !it.value().is_string() : !it.value().is_number_integer())
            return Reply::error(5000, std::string("参数错误: ") + it.key());
    }
    if (!mayUse(c, body["device_id"].get<std::string>()))
        return Reply::error(5001, "设备不存在或无权限");
    c.me().d9Signs.push_back(body);
    return Reply::ok();
}

Reply multiChannelDailyEnergy(Call& c)
{
    const std::string id = c.field("DeviceId");
    if (id.empty())
        return Reply::error(5000, "参数错误: DeviceId");
    if (!mayUse(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    const auto stored = c.state.dailyEnergy.find(id);
    if (stored != c.state.dailyEnergy.end() && stored->is_array()) {
        for (const auto& day : *stored) {
            nlohmann::ordered_json out;
            out["date"] = localDayText(day.value("days_ago", 0));
            for (auto it = day.begin(); it != day.end(); ++it)
                if (it.key() != "days_ago")
                    out[it.key()] = it.value();
            days.push_back(std::move(out));
        }
    }
    return Reply::ok(nlohmann::ordered_json { { "data", days } });
}

}

void registerPanelRoutes(FakeService& service)
{
    registerPanelSignRoute(service, "/v2/dccj/sign", { "dcv_value", "dcma_value", "dca_value" });
    registerPanelSignRoute(service, "/v2/tandh/sign", { "tandh1_value", "tandh2_value" });
    registerPanelSignRoute(service, "/v2/temp2/sign", { "temp1_value", "temp2_value" });
    service.route("POST", "/v2/dccj-multi/sign", multiChannelSign);
    service.route("GET", "/v2/dccj-multi/daily-energy", multiChannelDailyEnergy);
    registerSingleVoltageSignRoute(service, "/v2/d3/sign", "D3");
    registerSingleVoltageSignRoute(service, "/v2/a3/sign", "A3");
    service.route("POST", "/v2/dccj/d9/sign", transmitterSign);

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
