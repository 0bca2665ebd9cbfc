#pragma once

#include <QDateTime>

// The local time now, made at most once per millisecond on each thread.
// Making a local time reads the time zone again (the zone file's status, at
// every call), and a live stream stamps several frames and the terminals'
// rows within one millisecond: they share the one made for it.
namespace LocalClock
{

QDateTime now();

}
