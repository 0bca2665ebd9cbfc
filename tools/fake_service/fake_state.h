#pragma once

// In-memory state of the service stand-in, loaded from a seed file. Plain data:
// the FakeService lock guards it.

#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake
{

struct TokenPair {
    std::string access;
    std::string refresh;
};

struct Share {
    std::string deviceId;
    std::string owner; // phone of the sharing account
    std::string receiver; // phone of the accepting account; empty until accepted
    std::string expireDate; // "yyyy-MM-dd"
    int allowControl = 0;
    std::string shareCode; // the share text, "<id>,TARN-...,<phrase>"
    std::string shareToken; // the share QR text, "<id>,<token>"
};

struct Account {
    std::string phone;
    std::string password; // plain text from the seed (demo only; never sent)
    std::string passwordMd5; // what the client sends
    std::string nickName;
    int wechatBind = 0; // 2: bound to WeChat
    std::string headImgUrl; // the WeChat head image
    nlohmann::ordered_json devices = nlohmann::ordered_json::array(); // device-list records
    nlohmann::ordered_json groups
        = nlohmann::ordered_json::array(); // {"GroupId","GroupName","CreateTime","UpdateTime"}
    nlohmann::ordered_json contacts; // {"emails": [...], "phone_numbers": [...]}
    std::map<std::string, nlohmann::ordered_json> limits; // by device id
    std::vector<nlohmann::ordered_json> d9Signs;
    std::vector<nlohmann::ordered_json> multimeterSigns;
    // Marks of the single-voltage collectors ("/v2/d3/sign", "/v2/a3/sign"), as posted.
    std::vector<nlohmann::ordered_json> singleVoltageSigns;
    // Marks of the battery packs ("/v2/batt-meas/sign"), as posted.
    std::vector<nlohmann::ordered_json> battSigns;
    // {"Id","Read","DeviceId","DeviceName","Message","Date"}, oldest first as the service lists them
    nlohmann::ordered_json deviceNotices = nlohmann::ordered_json::array();
    // {"Id","Title","Message","Url","Date","Read"}
    nlohmann::ordered_json systemNotices = nlohmann::ordered_json::array();
};

struct TokenInfo {
    std::string phone;
    bool refresh = false;
    bool expired = false;
};

struct SafetyCode {
    std::string phone;
    std::string purpose; // "register", "reset", "cancel", "wechat"
    std::string code;
};

// One stored reading of a device's history: raw cells in the order of its
// family's value columns, and the mark's note (none: unmarked).
struct HistoryRecord {
    long long time = 0; // seconds since the epoch
    std::vector<long long> raw;
    std::optional<std::string> sign;
};

struct DeviceHistory {
    std::vector<std::string> valueColumns; // "dcv_value", ...
    std::vector<HistoryRecord> records; // ascending by time
};

struct FakeState {
    // Stored histories by device id, generated at the first request for a
    // device (routes_history.cpp) and emptied by its deletion.
    std::map<std::string, DeviceHistory> histories;
    // Stored CAN ("7") and serial ("6") records by "<device id>/<type>", each
    // [time text, cells...] ascending by time (routes_records.cpp).
    std::map<std::string, nlohmann::ordered_json> storedRecords;
    std::map<std::string, Account> accounts; // by phone
    std::vector<Share> shares;
    std::map<std::string, TokenInfo> tokens; // by token text (without "Bearer ")
    std::map<std::string, std::string> bindable; // device id -> verification code
    std::map<std::string, std::string> bindableNames;
    std::map<std::string, SafetyCode> safetyIds;
    std::vector<std::string> captchas;
    std::map<std::string, std::string> wechatTempTokens; // temp token -> scene
    long long carouselTotalSize = 0;
    // Latest firmware per device type (the first four id characters):
    // {"version", "information"}; a type without an entry is refused.
    nlohmann::json firmware;
    // Stored days of the daily energy by device id: {"days_ago", counters...};
    // the route writes each day's date from the local date of the request.
    nlohmann::json dailyEnergy;
    nlohmann::json simulator;
    long long counter = 0;
    std::string smsCode = "123456"; // the code every SMS "sends"

    // Throws std::runtime_error on a seed that cannot be read.
    void loadSeed(const nlohmann::json& seed);

    std::string nextId(const std::string& prefix);
    TokenPair issueTokens(const std::string& phone);
    // The token info for an "auth" header value, or none.
    const TokenInfo* tokenFor(const std::string& header, std::string* kind) const;

    // Own device record, or nullptr.
    nlohmann::ordered_json* ownDevice(const std::string& phone, const std::string& deviceId);
    // An accepted share of the device to this account, or nullptr.
    Share* receivedShare(const std::string& phone, const std::string& deviceId);
    // The device list as the service returns it: own devices, then received shares.
    nlohmann::ordered_json deviceList(const std::string& phone);
    nlohmann::ordered_json groupList(const std::string& phone);
    // The device record wherever it is owned, or nullptr.
    nlohmann::ordered_json* anyDevice(const std::string& deviceId, std::string* owner = nullptr);
};

std::string md5Hex(const std::string& text);
std::string nowIso();

}
