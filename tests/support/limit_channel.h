#pragma once

#include "models/exceed_limit.h"

#include <QString>

namespace testsupport
{

// One stored limit channel as the service hands it over: the name the limit
// pages stored it under, each side's switch and raw value (micro-units), and
// the exceed function code. A side switched off keeps its value, which the
// panels must then ignore.
inline ExceedLimitChannel limitChannel(
    const QString& name, bool upperOn, qint64 upper, bool lowerOn, qint64 lower, qint64 fun = 0)
{
    ExceedLimitChannel c;
    c.channelName = name;
    c.exceedFun = fun;
    c.exceedUpperB = upperOn;
    c.exceedUpperValue = upper;
    c.exceedLowerB = lowerOn;
    c.exceedLowerValue = lower;
    return c;
}

}
