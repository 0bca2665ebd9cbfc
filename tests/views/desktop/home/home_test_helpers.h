/*
 * Plain value builders for device test data: a reading goes into a device, and limit channels are
 * then attached to a copy of it, so a test can nest the calls in one expression.
 */
#pragma once

#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/measurements.h"

#include <QDateTime>

#include <memory>

namespace hometest
{

inline DeviceModel device(const QString& id, bool online = true, MeasurementPtr m = {})
{
    DeviceModel d(id, QStringLiteral("Dev ") + id, DeviceModel::_extractDeviceTypeFromId(id));
    d.deviceOnline = online;
    d.lastMeasurement = std::move(m);
    return d;
}

/* A limit left as nullopt clears its flag and stores 0, so the flag alone tells "no limit" from a
   limit of 0. With fun 1, an upper of 5000000 reads as 5.000V on the card. */
inline ExceedLimitChannel channel(
    const QString& name, qint64 fun, std::optional<qint64> upper, std::optional<qint64> lower = std::nullopt)
{
    ExceedLimitChannel c;
    c.channelName = name;
    c.exceedFun = fun;
    c.exceedUpperB = upper.has_value();
    c.exceedUpperValue = upper.value_or(0);
    c.exceedLowerB = lower.has_value();
    c.exceedLowerValue = lower.value_or(0);
    return c;
}

inline DeviceModel withLimits(DeviceModel d, QList<ExceedLimitChannel> channels)
{
    ExceedLimitV2 l;
    l.deviceId = d.deviceId;
    l.channels = std::move(channels);
    d.exceedLimitV2 = l;
    return d;
}

template <class T, class F>
MeasurementPtr reading(const QString& id, F fields, QDateTime at = QDateTime::currentDateTime())
{
    return std::make_shared<T>(id, at, fields);
}

}
