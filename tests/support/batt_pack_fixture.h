#pragma once

#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

// The battery pack's (D8) device and readings as its core, desktop and phone
// tests build them.
namespace testsupport
{

inline const QString kBattPackId = QStringLiteral("D8B1000001");

// A pack reading: total and current in 0.01, temperatures in 0.1 ℃, the
// cells in mV (cell 1 first, the rest 0).
inline MeasurementPtr battPackReading(qint64 cellCount, const QList<qint64>& cells, qint64 total,
    qint64 current, qint64 temp1, qint64 temp2, const QDateTime& at)
{
    BatteryVoltageFields f;
    f.cellCount = cellCount;
    f.totalVoltageRaw = total;
    f.currentRaw = current;
    f.temp1Raw = temp1;
    f.temp2Raw = temp2;
    for (qsizetype i = 0; i < cells.size(); ++i)
        f.cellVoltageRaw[i] = cells[i];
    return std::make_shared<BatteryVoltageMeasurement>(kBattPackId, at, f);
}

// The pack's device, online or not, with its stored limits (none: the device
// has no limit record).
inline DeviceModel battPackDevice(
    bool online, QList<ExceedLimitChannel> channels, const QString& name = QStringLiteral("Pack A"))
{
    DeviceModel d(kBattPackId, name, DeviceModel::_extractDeviceTypeFromId(kBattPackId));
    d.deviceOnline = online;
    if (!channels.isEmpty()) {
        ExceedLimitV2 limits;
        limits.deviceId = kBattPackId;
        limits.channels = std::move(channels);
        d.exceedLimitV2 = limits;
    }
    return d;
}

}
