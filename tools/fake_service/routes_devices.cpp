// Device endpoints: list, bind, unbind, name and address; sharing.
#include "fake_service.h"
#include "routes.h"
#include "share_qr.h"

#include <algorithm>
#include <random>

namespace fake
{

namespace
{
const char* kSharePhrase = "复制后在CorvaneAPP打开即可获取分享设备";

std::string randomText(std::size_t n)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 rng { std::random_device {}() };
    std::uniform_int_distribution<int> pick(0, 61);
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += alphabet[pick(rng)];
    return out;
}

bool isDate(const std::string& s)
{
    return s.size() == 10 && s[4] == '-' && s[7] == '-' && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-';
    });
}

// "yyyy-MM-dd" of today, for expiry checks.
std::string today()
{
    return nowIso().substr(0, 10);
}

const Reply kNoDevice = Reply::error(5001, "设备不存在或无权限");

// The own device, or a received share that allows control.
nlohmann::ordered_json* controllable(Call& c, const std::string& id)
{
    if (auto* d = c.state.ownDevice(c.account, id))
        return d;
    if (auto* s = c.state.receivedShare(c.account, id); s && s->allowControl == 1)
        return c.state.anyDevice(id);
    return nullptr;
}

// The bound devices: list, bind, unbind, name and address.
void addBindingRoutes(FakeService& service)
{
    service.route("GET", "/v2/bind/query", [](Call& c) { return Reply::ok(c.state.deviceList(c.account)); });

    service.route("POST", "/bind/add", [](Call& c) {
        const std::string id = c.field("DeviceId");
        if (id.empty() || !c.has("Verification"))
            return Reply::error(5000, "参数缺失");
        if (c.state.ownDevice(c.account, id) || c.state.receivedShare(c.account, id))
            return Reply::error(5009, "设备已绑定");
        auto it = c.state.bindable.find(id);
        if (it == c.state.bindable.end() || it->second != c.field("Verification"))
            return Reply::error(5010, "验证码错误或设备不存在");
        c.me().devices.push_back({ { "device_id", id }, { "device_name", c.state.bindableNames[id] },
            { "device_online", 0 }, { "device_bind_date", nowIso() }, { "alert_points", 0 } });
        return Reply::ok();
    });

    service.route("POST", "/v2/bind/delete", [](Call& c) {
        const std::string id = c.field("DeviceId");
        auto& devices = c.me().devices;
        for (auto it = devices.begin(); it != devices.end(); ++it) {
            if ((*it).value("device_id", "") == id) {
                devices.erase(it);
                std::erase_if(
                    c.state.shares, [&](const Share& s) { return s.deviceId == id && s.owner == c.account; });
                return Reply::ok();
            }
        }
        const auto before = c.state.shares.size();
        std::erase_if(
            c.state.shares, [&](const Share& s) { return s.deviceId == id && s.receiver == c.account; });
        return before != c.state.shares.size() ? Reply::ok() : kNoDevice;
    });

    service.route("POST", "/device/name", [](Call& c) {
        auto* d = controllable(c, c.field("DeviceId"));
        if (!d)
            return kNoDevice;
        (*d)["device_name"] = c.field("DeviceName");
        return Reply::ok();
    });

    service.route("POST", "/v2/device/update-address", [](Call& c) {
        auto* d = controllable(c, c.field("device_id"));
        if (!d)
            return kNoDevice;
        (*d)["address"] = c.field("address");
        return Reply::ok();
    });
}

// The shares the user gives: create, update, cancel, list.
void addGivenShareRoutes(FakeService& service)
{
    service.route("POST", "/v2/bind/share/create", [](Call& c) {
        const std::string id = c.field("DeviceId");
        if (!c.state.ownDevice(c.account, id))
            return kNoDevice;
        const std::string date = c.field("ExpireDate");
        const std::string allow = c.field("AllowControl");
        if (!isDate(date) || (allow != "0" && allow != "1"))
            return Reply::error(5000, "参数错误");
        Share s;
        s.deviceId = id;
        s.owner = c.account;
        s.expireDate = date;
        s.allowControl = allow == "1";
        s.shareCode = id + ",TARN-" + randomText(16) + "," + kSharePhrase;
        s.shareToken = id + "," + randomText(88);
        c.state.shares.push_back(s);
        // The text to copy, and a QR picture of the share token that a scanner accepts.
        return Reply::ok({ { "share_code", s.shareCode }, { "qrcode", qrPngDataUrl(s.shareToken) } });
    });

    service.route("POST", "/v2/bind/share/update", [](Call& c) {
        const std::string id = c.field("DeviceId");
        if (!c.state.ownDevice(c.account, id))
            return kNoDevice;
        if (c.has("ExpireDate") && !isDate(c.field("ExpireDate")))
            return Reply::error(5000, "参数错误");
        int changed = 0;
        for (auto& s : c.state.shares) {
            if (s.deviceId != id || s.owner != c.account)
                continue;
            if (c.has("ExpireDate"))
                s.expireDate = c.field("ExpireDate");
            if (c.has("AllowControl"))
                s.allowControl = c.field("AllowControl") == "1";
            ++changed;
        }
        return changed ? Reply::ok() : Reply::error(5022, "分享不存在");
    });

    service.route("POST", "/v2/bind/share/cancel", [](Call& c) {
        const std::string id = c.field("DeviceId");
        const auto before = c.state.shares.size();
        std::erase_if(
            c.state.shares, [&](const Share& s) { return s.deviceId == id && s.owner == c.account; });
        return before != c.state.shares.size() ? Reply::ok() : Reply::error(5022, "分享不存在");
    });

    service.route("GET", "/v2/bind/share/list", [](Call& c) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& s : c.state.shares) {
            if (s.owner != c.account || s.receiver.empty())
                continue;
            const auto* d = c.state.anyDevice(s.deviceId);
            rows.push_back(
                { { "device_id", s.deviceId }, { "device_name", d ? d->value("device_name", "") : "" },
                    { "shared_phone_number", s.receiver }, { "expire_date", s.expireDate + "T23:59:59" },
                    { "allow_control", s.allowControl } });
        }
        return Reply::ok(rows);
    });
}

// The shares the user receives: their list and the acceptance.
void addReceivedShareRoutes(FakeService& service)
{
    service.route("GET", "/v2/bind/share/received", [](Call& c) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (const auto& s : c.state.shares) {
            if (s.receiver != c.account)
                continue;
            const auto* d = c.state.anyDevice(s.deviceId);
            rows.push_back({ { "device_id", s.deviceId },
                { "device_name", d ? d->value("device_name", "") : "" }, { "share_phone_number", s.owner },
                { "expire_date", s.expireDate + "T23:59:59" }, { "allow_control", s.allowControl } });
        }
        return Reply::ok(rows);
    });

    service.route("POST", "/v2/bind/share/accept", [](Call& c) {
        const bool byToken = c.has("ShareToken");
        const std::string text = byToken ? c.field("ShareToken") : c.field("ShareCode");
        if (text.empty())
            return Reply::error(5000, "参数缺失");
        if (byToken) {
            const auto comma = text.find(',');
            if (comma == std::string::npos || text.size() - comma - 1 < 80)
                return Reply::error(5021, "无效的分享二维码");
        } else if (text.find("TARN-") == std::string::npos || text.find(kSharePhrase) == std::string::npos) {
            return Reply::error(5023, "分享码格式错误");
        }
        // A share code is matched by its "TARN-" part; surrounding text may differ.
        auto matches = [&](const Share& s) {
            if (byToken)
                return s.shareToken == text;
            const auto start = s.shareCode.find("TARN-");
            const auto end = s.shareCode.find(',', start);
            return text.find(s.shareCode.substr(start, end - start)) != std::string::npos;
        };
        auto it = std::find_if(c.state.shares.begin(), c.state.shares.end(), matches);
        if (it == c.state.shares.end())
            return Reply::error(5022, "分享不存在");
        if (it->owner == c.account || c.state.receivedShare(c.account, it->deviceId))
            return Reply::error(5009, "设备已绑定");
        if (it->expireDate < today())
            return Reply::error(5025, "分享已过期");
        if (!it->receiver.empty())
            return Reply::error(5026, "该分享已被接受");
        it->receiver = c.account;
        return Reply::ok();
    });
}

}

void registerDeviceRoutes(FakeService& service)
{
    addBindingRoutes(service);
    addGivenShareRoutes(service);
    addReceivedShareRoutes(service);
}

}
