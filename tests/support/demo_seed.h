#pragma once

// What the built-in demo seed (tools/seed/demo_seed.json) holds, read from the
// seed itself as the stand-in loads it: a test that counts the demo account's
// groups, devices or shares takes the figure from here, so a seed that grows
// does not break every test that counts.
//
//     ASSERT_TRUE(waitUntil([&] { return groups->groups().size() == demoseed::groupCount(); }));

#include "fake_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

namespace testsupport::demoseed
{

inline const std::string kDemoPhone = "13800000001";

// The stand-in's state freshly loaded from the built-in seed (loaded once).
const fake::FakeState& state();

// The account's device list as the service gives it: own devices, then the
// shares it has received.
int deviceCount(const std::string& phone = kDemoPhone);
int ownDeviceCount(const std::string& phone = kDemoPhone);
// The ids of that list, in its order.
QStringList deviceIds(const std::string& phone = kDemoPhone);
// Devices of that list the seed marks online.
int onlineDeviceCount(const std::string& phone = kDemoPhone);
struct SeededGroup {
    int id = 0;
    QString name;
    int devices = 0; // own devices whose group id names it
};
// In the seed's order, as the service lists them.
QList<SeededGroup> groups(const std::string& phone = kDemoPhone);
int groupCount(const std::string& phone = kDemoPhone);
QStringList groupNames(const std::string& phone = kDemoPhone);
// The account's own devices whose group id names this group.
int groupDeviceCount(int groupId, const std::string& phone = kDemoPhone);

}
