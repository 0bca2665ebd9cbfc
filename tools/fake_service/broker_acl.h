#pragma once

// The broker's access list for a seed: the service's broker lets an account
// reach only its own devices' topics, and the local brokers (demo, tests) must
// do the same or a frame published by one account reaches another.
//
//   user <phone>                     every seeded account
//   topic read  device_txd/<id>      its devices, and those shared with it
//   topic write device_rxd/<id>      its devices, and shared ones it may control
//   topic read  app_notice/<phone>   its own notices
//   user <simulator>                 the seed's "simulator" user
//   topic write device_txd/#         it speaks for every device
//   topic read  device_rxd/#         and hears every command
//
// The seed's "bindable" devices belong to nobody until a sign-in binds one, so
// every account may use their topics: the list is written once, at start.
// Mosquitto's acl_file format.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace fake
{

std::string brokerAcl(const nlohmann::json& seed);

}
