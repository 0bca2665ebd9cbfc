// Routes of the live panels: marking a DC collector, transmitter, multimeter, temperature,
// AC or battery-pack reading, the daily energy of the two-channel DC and the AC
// collectors, the latest firmware of a device type.
#include "fake_service.h"
#include "routes.h"

#include <algorithm>
#include <ctime>
#include <optional>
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

// What one member of a sign body must hold.
enum class Kind { Text, Integer, IntegerOrNull };
struct Member {
    const char* key;
    Kind kind;
};
using Members = std::vector<Member>;

bool holds(const nlohmann::ordered_json& value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.is_string();
    case Kind::Integer:
        return value.is_number_integer();
    case Kind::IntegerOrNull:
        return value.is_null() || value.is_number_integer();
    }
    return false;
}

// The service reads a sign body by position and type: exactly these members,
// in this order, each of its kind (60.0 is not an integer). The refusal, or
// none for a body that fits.
std::optional<Reply> refuseMembers(const nlohmann::ordered_json& body, const Members& members)
{
    if (!body.is_object() || body.size() != members.size())
        return Reply::error(5000, "参数错误: 字段数量");
    size_t at = 0;
    for (auto it = body.begin(); it != body.end(); ++it, ++at) {
        if (it.key() != members[at].key)
            return Reply::error(5000, std::string("参数错误: 字段顺序 ") + it.key());
        if (!holds(it.value(), members[at].kind))
            return Reply::error(5000, std::string("参数错误: ") + it.key());
    }
    return std::nullopt;
}

bool ofModel(const std::string& id, const std::vector<std::string>& modelCodes)
{
    return std::any_of(modelCodes.begin(), modelCodes.end(),
        [&id](const std::string& code) { return id.rfind(code, 0) == 0; });
}

// A mark's body: the device id, its values, then the note.
Members textAround(const Members& values)
{
    Members members { { "device_id", Kind::Text } };
    members.insert(members.end(), values.begin(), values.end());
    members.push_back({ "sign", Kind::Text });
    return members;
}

// A mark whose body the service reads by position, for a device of one of
// the path's models that the account may use.
void registerOrderedSignRoute(
    FakeService& service, const char* path, std::vector<std::string> modelCodes, Members members)
{
    service.route("POST", path, [modelCodes = std::move(modelCodes), members = std::move(members)](Call& c) {
        const auto& body = c.request.json;
        if (auto refused = refuseMembers(body, members))
            return *refused;
        const std::string id = body["device_id"].get<std::string>();
        if (!ofModel(id, modelCodes))
            return Reply::error(5000, "参数错误: 设备型号");
        if (!mayUse(c, id))
            return Reply::error(5001, "设备不存在或无权限");
        return Reply::ok();
    });
}

// The two-channel DC mark: both channels' raw values.
Members multiChannelSignMembers()
{
    return textAround({ { "dcv1", Kind::Integer }, { "dca1", Kind::Integer }, { "dcp1", Kind::Integer },
        { "forward1", Kind::Integer }, { "reverse1", Kind::Integer }, { "dcv2", Kind::Integer },
        { "dca2", Kind::Integer }, { "dcp2", Kind::Integer }, { "forward2", Kind::Integer },
        { "reverse2", Kind::Integer } });
}

// The single-phase mark: raw integers, a frequency only when the reading had one.
Members singlePhaseSignMembers()
{
    return textAround({ { "acv_value", Kind::Integer }, { "acc_value", Kind::Integer },
        { "acp_value", Kind::Integer }, { "acs_value", Kind::Integer }, { "accos_value", Kind::Integer },
        { "ace_value", Kind::Integer }, { "freq_value", Kind::IntegerOrNull } });
}

// The three-phase mark: the 26 raw values of a reading; the A9 adds the
// neutral current and a temperature per phase, null for a phase without sensor.
Members threePhaseSignMembers(bool a9)
{
    Members values;
    for (const char* key : { "acygzdl", "acwgzdl", "aczyggl", "aczwggl", "acav", "acac", "acayggl", "acawggl",
             "acae", "acaygdl", "acawgdl", "acbv", "acbc", "acbyggl", "acbwggl", "acbe", "acbygdl", "acbwgdl",
             "accv", "accc", "accyggl", "accwggl", "acce", "accygdl", "accwgdl", "acpl" })
        values.push_back({ key, Kind::Integer });
    if (a9) {
        values.push_back({ "acnc", Kind::Integer });
        for (const char* key : { "acwda", "acwdb", "acwdc" })
            values.push_back({ key, Kind::IntegerOrNull });
    }
    return textAround(values);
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
    static const Members members = textAround({ { "channel", Kind::Integer }, { "meas_value", Kind::Integer },
        { "convert_value", Kind::Integer }, { "decimals", Kind::Integer }, { "unit", Kind::Text } });
    const auto& body = c.request.json;
    if (auto refused = refuseMembers(body, members))
        return *refused;
    if (!mayUse(c, body["device_id"].get<std::string>()))
        return Reply::error(5001, "设备不存在或无权限");
    c.me().d9Signs.push_back(body);
    return Reply::ok();
}

// A D8 mark: the 32 cells (0 past the pack's series count), pack voltage,
// current and both temperatures (65535 for a missing sensor), all raw
// integers in the order the service reads them; every accepted mark is kept
// with the account.
Reply batteryPackSign(Call& c)
{
    static const Members members = [] {
        static std::vector<std::string> cells;
        for (int n = 1; n <= 32; ++n)
            cells.push_back("djdy" + std::to_string(n));
        Members values;
        for (const std::string& key : cells)
            values.push_back({ key.c_str(), Kind::Integer });
        for (const char* key : { "zdy", "dianliu", "wendu1", "wendu2" })
            values.push_back({ key, Kind::Integer });
        return textAround(values);
    }();
    const auto& body = c.request.json;
    if (auto refused = refuseMembers(body, members))
        return *refused;
    const std::string id = body["device_id"].get<std::string>();
    if (!ofModel(id, { "D8" }))
        return Reply::error(5000, "参数错误: 设备型号");
    if (!mayUse(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    c.me().battSigns.push_back(body);
    return Reply::ok();
}

// A multimeter mark: the gear as decimal text, the signed raw magnitude as
// an integer (no unit), for an H4 or H5 the account may use; every accepted
// mark is kept with the account.
Reply multimeterSign(Call& c)
{
    static const Members members
        = textAround({ { "measured_fun", Kind::Text }, { "measured_value", Kind::Integer } });
    const auto& body = c.request.json;
    if (auto refused = refuseMembers(body, members))
        return *refused;
    const std::string id = body["device_id"].get<std::string>();
    if (!ofModel(id, { "H4", "H5" }))
        return Reply::error(5000, "参数错误: 设备型号");
    if (!mayUse(c, id))
        return Reply::error(5001, "设备不存在或无权限");
    c.me().multimeterSigns.push_back(body);
    return Reply::ok();
}

// How a family's client reads the stored days: by their date text, or by
// position (entry 0 today, entry 1 yesterday), which the service keeps
// newest first.
enum class DayOrder { AsStored, NewestFirst };

// The stored days of a device of the path's models, each dated from the
// local calendar of the request: {"data": [{"date", counters...}, ...]}.
void registerDailyEnergyRoute(
    FakeService& service, const char* path, std::vector<std::string> modelCodes, DayOrder order)
{
    service.route("GET", path, [modelCodes = std::move(modelCodes), order](Call& c) {
        const std::string id = c.field("DeviceId");
        if (id.empty())
            return Reply::error(5000, "参数错误: DeviceId");
        if (!ofModel(id, modelCodes))
            return Reply::error(5000, "参数错误: 设备型号");
        if (!mayUse(c, id))
            return Reply::error(5001, "设备不存在或无权限");
        std::vector<nlohmann::json> stored;
        if (const auto it = c.state.dailyEnergy.find(id); it != c.state.dailyEnergy.end() && it->is_array())
            stored.assign(it->begin(), it->end());
        if (order == DayOrder::NewestFirst)
            std::stable_sort(
                stored.begin(), stored.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
                    return a.value("days_ago", 0) < b.value("days_ago", 0);
                });
        nlohmann::ordered_json days = nlohmann::ordered_json::array();
        for (const auto& day : stored) {
            nlohmann::ordered_json out;
            out["date"] = localDayText(day.value("days_ago", 0));
            for (auto it = day.begin(); it != day.end(); ++it)
                if (it.key() != "days_ago")
                    out[it.key()] = it.value();
            days.push_back(std::move(out));
        }
        return Reply::ok(nlohmann::ordered_json { { "data", days } });
    });
}

}

void registerPanelRoutes(FakeService& service)
{
    registerPanelSignRoute(service, "/v2/dccj/sign", { "dcv_value", "dcma_value", "dca_value" });
    registerPanelSignRoute(service, "/v2/tandh/sign", { "tandh1_value", "tandh2_value" });
    registerPanelSignRoute(service, "/v2/temp2/sign", { "temp1_value", "temp2_value" });
    registerOrderedSignRoute(service, "/v2/dccj-multi/sign", { "D7" }, multiChannelSignMembers());
    registerDailyEnergyRoute(service, "/v2/dccj-multi/daily-energy", { "D7" }, DayOrder::AsStored);
    registerOrderedSignRoute(service, "/v2/accj/sign", { "A6", "A7" }, singlePhaseSignMembers());
    registerOrderedSignRoute(service, "/v2/accj-3ph/sign", { "A8" }, threePhaseSignMembers(false));
    registerOrderedSignRoute(service, "/v2/accj-3ph-a9/sign", { "A9" }, threePhaseSignMembers(true));
    registerDailyEnergyRoute(service, "/v2/accj/daily-energy", { "A6", "A7" }, DayOrder::AsStored);
    registerDailyEnergyRoute(service, "/v2/accj-3ph/daily-energy", { "A8" }, DayOrder::NewestFirst);
    registerDailyEnergyRoute(service, "/v2/accj-3ph-a9/daily-energy", { "A9" }, DayOrder::NewestFirst);
    registerSingleVoltageSignRoute(service, "/v2/d3/sign", "D3");
    registerSingleVoltageSignRoute(service, "/v2/a3/sign", "A3");
    service.route("POST", "/v2/dccj/d9/sign", transmitterSign);
    service.route("POST", "/v2/batt-meas/sign", batteryPackSign);
    service.route("POST", "/v2/multimeter/sign", multimeterSign);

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
