#include "support/demo_seed.h"

#include "fake_service.h"

#include <map>

namespace testsupport::demoseed
{

const fake::FakeState& state()
{
    static const fake::FakeState loaded = [] {
        fake::FakeState s;
        s.loadSeed(fake::readSeed({}));
        return s;
    }();
    return loaded;
}

namespace
{
const fake::Account& account(const std::string& phone)
{
    return state().accounts.at(phone);
}

// The account's device list as the stand-in builds it (a received share
// carries its owner's record), built once per account.
const nlohmann::ordered_json& deviceList(const std::string& phone)
{
    // References into a std::map stay valid as further accounts are added, so a list handed out
    // earlier can still be read.
    static std::map<std::string, nlohmann::ordered_json> lists;
    auto it = lists.find(phone);
    if (it == lists.end()) {
        // The list is built on a copy, as state() is shared and const; whatever the call changes
        // stays out of it.
        fake::FakeState copy = state();
        it = lists.emplace(phone, copy.deviceList(phone)).first;
    }
    return it->second;
}
}

int deviceCount(const std::string& phone)
{
    return int(deviceIds(phone).size());
}

int ownDeviceCount(const std::string& phone)
{
    return int(account(phone).devices.size());
}

QStringList deviceIds(const std::string& phone)
{
    QStringList ids;
    for (const auto& d : deviceList(phone))
        ids << QString::fromStdString(d.value("device_id", ""));
    return ids;
}

int onlineDeviceCount(const std::string& phone)
{
    int count = 0;
    // A device without the flag counts as offline.
    for (const auto& d : deviceList(phone))
        count += d.value("device_online", 0) == 1;
    return count;
}

int groupCount(const std::string& phone)
{
    return int(account(phone).groups.size());
}

QList<SeededGroup> groups(const std::string& phone)
{
    QList<SeededGroup> out;
    for (const auto& g : account(phone).groups) {
        const int id = g.value("GroupId", 0);
        out.append({ id, QString::fromStdString(g.value("GroupName", "")), groupDeviceCount(id, phone) });
    }
    return out;
}

QStringList groupNames(const std::string& phone)
{
    QStringList names;
    for (const SeededGroup& g : groups(phone))
        names << g.name;
    return names;
}

int groupDeviceCount(int groupId, const std::string& phone)
{
    int count = 0;
    // The key and its type are checked first: [] on a const object needs the key to be there, and
    // a null or text group_id means the device counts for no group.
    for (const auto& d : account(phone).devices)
        if (d.contains("group_id") && d["group_id"].is_number_integer()
            && d["group_id"].get<int>() == groupId)
            ++count;
    return count;
}

}
