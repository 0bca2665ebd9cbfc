// Groups, alarm limits, notification contacts and the carousel size.
#include "fake_service.h"
#include "routes.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace fake
{

namespace
{
std::optional<int> intOf(const std::string& s)
{
    if (s.empty() || !std::all_of(s.begin() + (s[0] == '-' ? 1 : 0), s.end(), ::isdigit) || s == "-")
        return std::nullopt;
    try {
        return std::stoi(s);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

nlohmann::ordered_json* findGroup(Account& a, int id)
{
    for (auto& g : a.groups)
        if (g.value("GroupId", -1) == id)
            return &g;
    return nullptr;
}

nlohmann::ordered_json defaultLimit(const std::string& deviceId, const nlohmann::ordered_json* device)
{
    return { { "device_id", deviceId }, { "exceed_freq", 60 }, { "exceed_email", nullptr },
        { "channels", nlohmann::ordered_json::array() }, { "daily_exceed_count", 0 },
        { "online_alert_enable", 0 }, { "offline_alert_enable", 0 }, { "email_push_enable", 0 },
        { "wechat_push_enable", 0 }, { "phone_notify_enable", 0 }, { "sms_notify_enable", 0 },
        { "sms_notify_phone", nullptr }, { "phone_notify_phone", nullptr },
        { "alert_points", device ? device->value("alert_points", 0) : 0 } };
}

bool visible(Call& c, const std::string& id)
{
    return c.state.ownDevice(c.account, id) || c.state.receivedShare(c.account, id);
}

// Channels must be a list of objects with the six members, the two flags the
// integers 0 or 1 and the limits integers, as the service stores them.
bool wellFormedLimitChannels(const nlohmann::ordered_json& channels)
{
    if (!channels.is_array())
        return false;
    for (const auto& ch : channels) {
        if (!ch.is_object() || ch.size() != 6 || !ch.contains("channel_name")
            || !ch["channel_name"].is_string())
            return false;
        for (const char* key : { "exceed_fun", "exceed_upper_value", "exceed_lower_value" })
            if (!ch.contains(key) || !ch[key].is_number_integer())
                return false;
        for (const char* key : { "exceed_upper_b", "exceed_lower_b" })
            if (!ch.contains(key) || !ch[key].is_number_integer() || (ch[key] != 0 && ch[key] != 1))
                return false;
    }
    return true;
}

// The names the families with a fixed row list store, in their pages' row
// order; for their models the service takes exactly these. Other models'
// lists are free.
const std::vector<std::string>* fixedLimitNames(const std::string& deviceId)
{
    static const std::map<std::string, std::vector<std::string>> names = [] {
        const std::vector<std::string> single = { "电压", "电流", "功率" };
        std::vector<std::string> a8 = { "A相电压", "B相电压", "C相电压", "A相电流", "B相电流", "C相电流",
            "A相功率", "B相功率", "C相功率" };
        std::vector<std::string> a9 = a8;
        a9.insert(a9.end(), { "零线电流", "A相温度", "B相温度", "C相温度" });
        return std::map<std::string, std::vector<std::string>> {
            { "D7", { "电压1", "电流1", "功率1", "电压2", "电流2", "功率2" } },
            { "D8", { "总电压", "单串电压", "电流" } }, { "A6", single }, { "A7", single }, { "A8", a8 },
            { "A9", a9 }
        };
    }();
    const auto it = names.find(deviceId.substr(0, 2));
    return it == names.end() ? nullptr : &it->second;
}

bool namesMatch(const nlohmann::ordered_json& channels, const std::vector<std::string>& names)
{
    if (channels.size() != names.size())
        return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (channels[i]["channel_name"] != names[i])
            return false;
    return true;
}

// The multimeters keep one stored channel per gear (exceed code): a save's
// channels replace the gears they name, and a gear not posted keeps its
// limit. Other models' posted lists replace the stored one.
nlohmann::ordered_json postedChannels(
    const std::string& deviceId, const nlohmann::ordered_json* stored, nlohmann::ordered_json posted)
{
    const std::string model = deviceId.substr(0, 2);
    if ((model != "H4" && model != "H5") || !stored || !stored->contains("channels")
        || !(*stored)["channels"].is_array())
        return posted;
    nlohmann::ordered_json merged = (*stored)["channels"];
    for (const auto& ch : posted) {
        auto same = std::find_if(merged.begin(), merged.end(), [&ch](const nlohmann::ordered_json& s) {
            return s.is_object() && s.value("exceed_fun", nlohmann::ordered_json()) == ch["exceed_fun"];
        });
        if (same != merged.end())
            *same = ch;
        else
            merged.push_back(ch);
    }
    return merged;
}

// A device's limits are the device's, kept with its owner: the owner and a
// share with control read and write one record.
std::map<std::string, nlohmann::ordered_json>& limitsOf(Call& c, const std::string& deviceId)
{
    std::string owner;
    if (c.state.anyDevice(deviceId, &owner))
        return c.state.accounts[owner].limits;
    return c.me().limits;
}

const Reply kNoSuchDevice = Reply::error(5001, "设备不存在或无权限");
const Reply kWrongAccount = Reply::error(403, "账号与token不符", 403);

// The user's device groups: list, create, rename, delete, assign a device.
void addGroupRoutes(FakeService& service)
{
    service.route("GET", "/v2/group/list", [](Call& c) { return Reply::ok(c.state.groupList(c.account)); });

    service.route("POST", "/v2/group/create", [](Call& c) {
        const std::string name = c.field("group_name");
        if (name.empty())
            return Reply::error(5000, "分组名称不能为空");
        Account& a = c.me();
        int next = 1;
        for (const auto& g : a.groups)
            next = std::max(next, g.value("GroupId", 0) + 1);
        const std::string now = nowIso();
        nlohmann::ordered_json g
            = { { "GroupId", next }, { "GroupName", name }, { "CreateTime", now }, { "UpdateTime", now } };
        a.groups.push_back(g);
        return Reply::ok(g);
    });

    service.route("POST", "/v2/group/update", [](Call& c) {
        auto id = intOf(c.field("group_id"));
        auto* g = id ? findGroup(c.me(), *id) : nullptr;
        if (!g)
            return Reply::error(5001, "分组不存在");
        if (c.field("group_name").empty())
            return Reply::error(5000, "分组名称不能为空");
        (*g)["GroupName"] = c.field("group_name");
        (*g)["UpdateTime"] = nowIso();
        return Reply::ok();
    });

    service.route("POST", "/v2/group/delete", [](Call& c) {
        auto id = intOf(c.field("group_id"));
        Account& a = c.me();
        if (!id || !findGroup(a, *id))
            return Reply::error(5001, "分组不存在");
        for (auto it = a.groups.begin(); it != a.groups.end(); ++it)
            if ((*it).value("GroupId", -1) == *id) {
                a.groups.erase(it);
                break;
            }
        for (auto& d : a.devices)
            if (d.contains("group_id") && d["group_id"] == *id)
                d.erase("group_id");
        return Reply::ok();
    });

    service.route("POST", "/v2/group/assign", [](Call& c) {
        auto* d = c.state.ownDevice(c.account, c.field("device_id"));
        if (!d)
            return kNoSuchDevice;
        const std::string gid = c.field("group_id");
        if (gid.empty()) {
            d->erase("group_id");
            return Reply::ok();
        }
        auto id = intOf(gid);
        if (!id || !findGroup(c.me(), *id))
            return Reply::error(5001, "分组不存在");
        (*d)["group_id"] = *id;
        return Reply::ok();
    });
}

// The alarm limits: every device's, one device's, and their change.
void addLimitRoutes(FakeService& service)
{
    service.route("GET", "/v2/device/exceed/all", [](Call& c) {
        nlohmann::ordered_json devices = nlohmann::ordered_json::array();
        for (const auto& row : c.state.deviceList(c.account)) {
            const std::string id = row.value("device_id", "");
            auto& limits = limitsOf(c, id);
            if (auto it = limits.find(id); it != limits.end())
                devices.push_back(it->second);
        }
        Reply r = Reply::ok({ { "devices", devices } });
        r.body["code"] = 200; // the limit endpoints answer 200 on success
        return r;
    });

    service.route("GET", "/v2/device/exceed", [](Call& c) {
        const std::string id = c.field("DeviceId");
        if (!visible(c, id))
            return kNoSuchDevice;
        auto& limits = limitsOf(c, id);
        auto it = limits.find(id);
        Reply r = Reply::ok(it != limits.end() ? it->second : defaultLimit(id, c.state.anyDevice(id)));
        r.body["code"] = 200;
        return r;
    });

    service.route("POST", "/v2/device/modifyexceed", [](Call& c) {
        const std::string id = c.field("DeviceId");
        if (!visible(c, id))
            return kNoSuchDevice;
        if (const Share* share = c.state.receivedShare(c.account, id); share && !share->allowControl)
            return Reply::error(5003, "无控制权限");
        auto freq = intOf(c.field("ExceedFreq"));
        nlohmann::ordered_json channels;
        try {
            channels = nlohmann::ordered_json::parse(c.field("Channels"));
        } catch (const std::exception&) {
            return Reply::error(5000, "Channels 不是JSON");
        }
        if (!freq || !wellFormedLimitChannels(channels))
            return Reply::error(5000, "参数错误");
        if (const auto* names = fixedLimitNames(id); names && !namesMatch(channels, *names))
            return Reply::error(5000, "通道列表与设备型号不符");
        auto flag = [&c](const char* key) { return c.field(key) == "1" ? 1 : 0; };
        auto optText = [&c](const char* key) -> nlohmann::ordered_json {
            return c.has(key) ? nlohmann::ordered_json(c.field(key)) : nlohmann::ordered_json(nullptr);
        };
        auto& limits = limitsOf(c, id);
        const auto before = limits.find(id);
        auto limit = defaultLimit(id, c.state.anyDevice(id));
        limit["exceed_freq"] = *freq;
        limit["exceed_email"] = optText("ExceedEmail");
        limit["channels"] = postedChannels(id, before != limits.end() ? &before->second : nullptr, channels);
        limit["online_alert_enable"] = flag("OnlineAlertEnable");
        limit["offline_alert_enable"] = flag("OfflineAlertEnable");
        limit["email_push_enable"] = flag("EmailPushEnable");
        limit["wechat_push_enable"] = flag("WechatPushEnable");
        limit["phone_notify_enable"] = flag("PhoneNotifyEnable");
        limit["sms_notify_enable"] = flag("SmsNotifyEnable");
        limit["sms_notify_phone"] = optText("SmsNotifyPhone");
        limit["phone_notify_phone"] = optText("PhoneNotifyPhone");
        limits[id] = limit;
        Reply r = Reply::ok();
        r.body["code"] = 200;
        return r;
    });
}

// The notification contacts: list, add, delete.
void addContactRoutes(FakeService& service)
{
    service.route("GET", "/v2/alert/notification/contacts", [](Call& c) {
        if (c.field("phone_number") != c.account)
            return kWrongAccount;
        return Reply::ok(c.me().contacts);
    });

    service.route("POST", "/v2/alert/notification/contact/add", [](Call& c) {
        if (c.field("phone_number") != c.account)
            return kWrongAccount;
        const std::string type = c.field("contact_type");
        const std::string value = c.field("contact_value");
        if ((type != "1" && type != "2") || value.empty())
            return Reply::error(5000, "参数错误");
        auto& contacts = c.me().contacts;
        int next = 1;
        for (const char* list : { "emails", "phone_numbers" })
            for (const auto& e : contacts[list])
                next = std::max(next, e.value("id", 0) + 1);
        contacts[type == "1" ? "emails" : "phone_numbers"].push_back({ { "id", next }, { "value", value } });
        return Reply::ok({ { "id", next } });
    });

    service.route("POST", "/v2/alert/notification/contact/delete", [](Call& c) {
        if (c.field("phone_number") != c.account)
            return kWrongAccount;
        auto id = intOf(c.field("id"));
        auto& contacts = c.me().contacts;
        for (const char* list : { "emails", "phone_numbers" }) {
            auto& l = contacts[list];
            for (auto it = l.begin(); it != l.end(); ++it)
                if (id && (*it).value("id", -1) == *id) {
                    l.erase(it);
                    return Reply::ok();
                }
        }
        return Reply::error(5001, "联系人不存在");
    });
}

// The carousel's total size.
void addCarouselRoutes(FakeService& service)
{
    // The service sends this one's data as JSON text.
    service.route(
        "GET", "/carousel/total-size",
        [](Call& c) {
            return Reply::ok(nlohmann::ordered_json({ { "total_size", c.state.carouselTotalSize } }).dump());
        },
        Auth::Optional);
}

}

void registerGroupRoutes(FakeService& service)
{
    addGroupRoutes(service);
    addLimitRoutes(service);
    addContactRoutes(service);
    addCarouselRoutes(service);
}

}
