/*
 * Fills the in-memory state from a parsed JSON seed and answers the lookups that request handlers
 * make on it. A device record is stored once, in its owner's account; a share names it by device
 * id and is resolved when a list is built. issueTokens() writes the token table that tokenFor()
 * reads. deviceList() and groupList() need an existing phone, since accounts.at() throws
 * std::out_of_range otherwise. Nothing here locks, so the caller holds the state's lock.
 */
#include "fake_state.h"

#include <openssl/evp.h>

#include <ctime>
#include <random>
#include <stdexcept>

namespace fake
{

// The 16 digest bytes become 32 lowercase hex digits, high nibble first: 0xAF gives "af". Sign-in
// compares this text exactly, so the letter case matters.
std::string md5Hex(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

std::string nowIso()
{
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    // gmtime_r fills the caller's struct, so threads share no static buffer.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace
{
std::string randomToken(std::size_t length)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    thread_local std::mt19937_64 rng { std::random_device {}() };
    // Both bounds are inclusive and match the 64 characters of the alphabet; change them together.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
        out += alphabet[pick(rng)];
    return out;
}

// A missing key and a value that is not a string both give the fallback; an empty string that is
// present is returned as it is.
std::string text(const nlohmann::json& j, const char* key, const std::string& fallback = {})
{
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
}

void FakeState::loadSeed(const nlohmann::json& seed)
{
    *this = FakeState {};
    // The order matters: subscripting a const json with a missing key is undefined, so contains()
    // has to pass first.
    if (!seed.is_object() || !seed.contains("accounts") || !seed["accounts"].is_array())
        throw std::runtime_error("seed: \"accounts\" list missing");
    for (const auto& a : seed["accounts"]) {
        Account acc;
        acc.phone = text(a, "phone");
        if (acc.phone.empty())
            throw std::runtime_error("seed: account without \"phone\"");
        acc.password = text(a, "password");
        acc.passwordMd5 = md5Hex(acc.password);
        acc.nickName = text(a, "nick_name", acc.phone);
        acc.wechatBind = a.value("wechat_bind", 0);
        acc.headImgUrl = text(a, "head_img_url");
        // The seed is plain json and the account keeps ordered_json, so the subtree crosses over
        // as text. Its members arrive sorted by key; ones added later go to the end.
        if (a.contains("devices"))
            acc.devices = nlohmann::ordered_json::parse(a["devices"].dump());
        if (a.contains("groups"))
            acc.groups = nlohmann::ordered_json::parse(a["groups"].dump());
        acc.contacts = a.contains("contacts") ? nlohmann::ordered_json::parse(a["contacts"].dump())
                                              : nlohmann::ordered_json::object();
        // Both lists exist after loading, even when the seed has no contacts.
        if (!acc.contacts.contains("emails"))
            acc.contacts["emails"] = nlohmann::ordered_json::array();
        if (!acc.contacts.contains("phone_numbers"))
            acc.contacts["phone_numbers"] = nlohmann::ordered_json::array();
        if (a.contains("device_notices"))
            acc.deviceNotices = nlohmann::ordered_json::parse(a["device_notices"].dump());
        if (a.contains("system_notices"))
            acc.systemNotices = nlohmann::ordered_json::parse(a["system_notices"].dump());
        if (a.contains("limits"))
            for (const auto& l : a["limits"])
                acc.limits[text(l, "device_id")] = nlohmann::ordered_json::parse(l.dump());
        if (a.contains("shares")) {
            for (const auto& s : a["shares"]) {
                Share share;
                share.deviceId = text(s, "device_id");
                share.owner = acc.phone;
                // Without "to" the receiver stays empty: the share is pending and shows up in no
                // device list.
                share.receiver = text(s, "to");
                share.expireDate = text(s, "expire_date", "2099-12-31");
                share.allowControl = s.value("allow_control", 0);
                // A seeded share text (a pending share the demo pastes) or a made one.
                share.shareCode = s.contains("share_code")
                    ? text(s, "share_code")
                    : share.deviceId + ",TARN-" + randomToken(16) + ",复制后在CorvaneAPP打开即可获取分享设备";
                share.shareToken = share.deviceId + "," + randomToken(88);
                shares.push_back(share);
            }
        }
        // A phone that appears twice keeps the later account, while the shares of both entries
        // stay in the list.
        accounts[acc.phone] = std::move(acc);
    }
    if (seed.contains("bindable"))
        for (const auto& b : seed["bindable"]) {
            bindable[text(b, "device_id")] = text(b, "verification");
            bindableNames[text(b, "device_id")] = text(b, "device_name", text(b, "device_id"));
        }
    // The type of the default picks the result type: 0LL keeps sums above 2147483647 whole, where
    // a plain 0 would read an int.
    carouselTotalSize = seed.value("carousel_total_size", 0LL);
    firmware = seed.value("firmware", nlohmann::json::object());
    dailyEnergy = seed.value("daily_energy", nlohmann::json::object());
    simulator = seed.value("simulator", nlohmann::json::object());
}

// One counter serves all prefixes, so "sid-1" may be followed by "cap-2". Loading a seed starts it
// again from 0.
std::string FakeState::nextId(const std::string& prefix)
{
    return prefix + std::to_string(++counter);
}

// Adds a new pair and leaves the account's earlier tokens in place. The refresh flag alone tells
// the two entries apart later.
TokenPair FakeState::issueTokens(const std::string& phone)
{
    TokenPair pair { "acc-" + randomToken(40), "ref-" + randomToken(40) };
    tokens[pair.access] = TokenInfo { phone, false, false };
    tokens[pair.refresh] = TokenInfo { phone, true, false };
    return pair;
}

// Always writes kind, which must not be null. Refresh tokens are returned as well as access
// tokens, so the caller has to check which it got. The pointer holds until that token is erased.
const TokenInfo* FakeState::tokenFor(const std::string& header, std::string* kind) const
{
    const std::string prefix = "Bearer ";
    if (header.empty()) {
        *kind = "none";
        return nullptr;
    }
    // The prefix is optional: "Bearer acc-x" and "acc-x" find the same entry.
    const std::string token = header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : header;
    auto it = tokens.find(token);
    if (it == tokens.end()) {
        *kind = "unknown";
        return nullptr;
    }
    if (it->second.expired) {
        *kind = "expired";
        return nullptr;
    }
    *kind = it->second.refresh ? "refresh" : "access";
    return &it->second;
}

// The pointer leads into the account's device array; adding or removing devices can invalidate it.
nlohmann::ordered_json* FakeState::ownDevice(const std::string& phone, const std::string& deviceId)
{
    auto acc = accounts.find(phone);
    if (acc == accounts.end())
        return nullptr;
    for (auto& d : acc->second.devices)
        if (d.value("device_id", "") == deviceId)
            return &d;
    return nullptr;
}

Share* FakeState::receivedShare(const std::string& phone, const std::string& deviceId)
{
    for (auto& s : shares)
        if (s.receiver == phone && s.deviceId == deviceId)
            return &s;
    return nullptr;
}

// Searches accounts in ascending phone order and writes owner only on a hit.
nlohmann::ordered_json* FakeState::anyDevice(const std::string& deviceId, std::string* owner)
{
    for (auto& [phone, acc] : accounts)
        for (auto& d : acc.devices)
            if (d.value("device_id", "") == deviceId) {
                if (owner)
                    *owner = phone;
                return &d;
            }
    return nullptr;
}

nlohmann::ordered_json FakeState::deviceList(const std::string& phone)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    Account& acc = accounts.at(phone);
    // Gives null when the device has no integer group id or the id matches no group; the row's
    // group_name is then left as stored.
    auto groupName = [&acc](const nlohmann::ordered_json& d) -> nlohmann::ordered_json {
        if (!d.contains("group_id") || !d["group_id"].is_number_integer())
            return nullptr;
        for (const auto& g : acc.groups)
            if (g.value("GroupId", -1) == d["group_id"].get<int>())
                return g.value("GroupName", "");
        return nullptr;
    };
    for (const auto& d : acc.devices) {
        nlohmann::ordered_json row = d;
        row["is_shared"] = false;
        if (auto name = groupName(d); !name.is_null())
            row["group_name"] = name;
        list.push_back(row);
    }
    for (const auto& s : shares) {
        if (s.receiver != phone)
            continue;
        // A share whose device no account holds any more is left out of the list.
        const auto* d = anyDevice(s.deviceId);
        if (!d)
            continue;
        // Works on a copy, so dropping the owner's group and address leaves the stored record
        // intact.
        nlohmann::ordered_json row = *d;
        row.erase("group_id");
        row.erase("group_name");
        row.erase("address");
        row["is_shared"] = true;
        row["share_phone_number"] = s.owner;
        row["expire_date"] = s.expireDate + "T23:59:59";
        row["allow_control"] = s.allowControl;
        list.push_back(row);
    }
    return list;
}

// Counts devices anew on each call, so moving a device needs no update of its group. A group
// without devices is listed with 0.
nlohmann::ordered_json FakeState::groupList(const std::string& phone)
{
    Account& acc = accounts.at(phone);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& g : acc.groups) {
        nlohmann::ordered_json row = g;
        int count = 0;
        for (const auto& d : acc.devices)
            if (d.contains("group_id") && d["group_id"] == g["GroupId"])
                ++count;
        row["device_count"] = count;
        list.push_back(row);
    }
    return list;
}

}
