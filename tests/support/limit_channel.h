#pragma once

#include "models/device_model.h"
#include "models/exceed_limit.h"

#include <QList>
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

// A device of the id's model with its last reading and stored limits (none:
// the device has no limit record).
inline DeviceModel deviceWithLimits(
    const QString& id, MeasurementPtr last = {}, QList<ExceedLimitChannel> limits = {})
{
    DeviceModel d(id, QStringLiteral("Bench"), DeviceModel::_extractDeviceTypeFromId(id));
    d.lastMeasurement = std::move(last);
    if (!limits.isEmpty()) {
        d.exceedLimitV2 = ExceedLimitV2 {};
        d.exceedLimitV2->channels = std::move(limits);
    }
    return d;
}

}
