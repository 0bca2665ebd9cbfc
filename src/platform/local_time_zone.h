#pragma once

// The local time zone read once for the process. With TZ unset the C
// library reads the zone file again at every conversion between a local time
// and an instant (each mktime and localtime looks at /etc/localtime afresh):
// a list or a history of 100,000 local times spent most of its reading there.
// Naming the file in TZ lets the library read it once; a change of the
// system's zone then takes effect at the next start, as for most programs.
// A TZ the environment already sets is kept.
namespace LocalTimeZone
{
void readOnce();
}
