#include "broker_acl.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <sstream>

namespace fake
{

namespace
{

struct AclGrants {
    std::set<std::string> read;
    std::set<std::string> write;
};

std::string textMember(const nlohmann::json& object, const char* key, const std::string& fallback = {})
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void grantDevice(AclGrants& grants, const std::string& id, bool control)
{
    if (id.empty())
        return;
    grants.read.insert("device_txd/" + id);
    if (control)
        grants.write.insert("device_rxd/" + id);
}

const nlohmann::json& listMember(const nlohmann::json& object, const char* key)
{
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

}

std::string brokerAcl(const nlohmann::json& seed)
{
    std::map<std::string, AclGrants> byUser;
    const auto& accounts = listMember(seed, "accounts");
    for (const auto& account : accounts) {
        const std::string phone = textMember(account, "phone");
        if (phone.empty())
            continue;
        AclGrants& grants = byUser[phone];
        grants.read.insert("app_notice/" + phone);
        for (const auto& device : listMember(account, "devices"))
            grantDevice(grants, textMember(device, "device_id"), true);
        for (const auto& device : listMember(seed, "bindable"))
            grantDevice(grants, textMember(device, "device_id"), true);
    }
    for (const auto& account : accounts) {
        for (const auto& share : listMember(account, "shares")) {
            const std::string to = textMember(share, "to");
            if (to.empty() || !byUser.count(to))
                continue;
            const bool control = share.value("allow_control", 0) == 1;
            grantDevice(byUser[to], textMember(share, "device_id"), control);
        }
    }

    std::ostringstream out;
    for (const auto& [user, grants] : byUser) {
        out << "user " << user << "\n";
        for (const auto& topic : grants.read)
            out << "topic read " << topic << "\n";
        for (const auto& topic : grants.write)
            out << "topic write " << topic << "\n";
        out << "\n";
    }
    const auto simulator = seed.find("simulator");
    const std::string simUser = simulator != seed.end() && simulator->is_object()
        ? textMember(*simulator, "user", "simulator")
        : std::string("simulator");
    out << "user " << simUser << "\n"
        << "topic write device_txd/#\n"
        << "topic read device_rxd/#\n";
    return out.str();
}

}
