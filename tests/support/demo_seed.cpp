#include "support/demo_seed.h"

#include "fake_service.h"

#include <algorithm>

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
}

int deviceCount(const std::string& phone)
{
    return ownDeviceCount(phone) + receivedShareCount(phone);
}

int ownDeviceCount(const std::string& phone)
{
    return int(account(phone).devices.size());
}

QStringList deviceIds(const std::string& phone)
{
    auto copy = state();
    QStringList ids;
    for (const auto& d : copy.deviceList(phone))
        ids << QString::fromStdString(d.value("device_id", ""));
    return ids;
}

int onlineDeviceCount(const std::string& phone)
{
    // The list as the stand-in builds it (received shares carry their owner's record).
    auto copy = state();
    int count = 0;
    for (const auto& d : copy.deviceList(phone))
        count += d.value("device_online", 0) == 1;
    return count;
}

int receivedShareCount(const std::string& phone)
{
    const auto& shares = state().shares;
    return int(std::count_if(
        shares.begin(), shares.end(), [&](const fake::Share& s) { return s.receiver == phone; }));
}

int sentShareCount(const std::string& phone)
{
    const auto& shares = state().shares;
    return int(std::count_if(shares.begin(), shares.end(),
        [&](const fake::Share& s) { return s.owner == phone && !s.receiver.empty(); }));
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
    for (const auto& d : account(phone).devices)
        if (d.contains("group_id") && d["group_id"].is_number_integer()
            && d["group_id"].get<int>() == groupId)
            ++count;
    return count;
}

int allDeviceCount()
{
    int count = 0;
    for (const auto& [phone, acc] : state().accounts)
        count += int(acc.devices.size());
    return count;
}

}
