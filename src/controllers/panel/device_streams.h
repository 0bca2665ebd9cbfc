#pragma once

#include "controllers/device_controller.h"
#include "platform/broadcast.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QObject;

// What a live page listens to for one device: its measurement stream, its
// parameter stream (through the broker service) and the registry's updates
// of its record. Each handler runs only while its owner lives; release() (or
// the destructor) ends all of them. A missing service listens to nothing.
class DeviceStreams
{
public:
    DeviceStreams() = default;
    ~DeviceStreams() { release(); }
    DeviceStreams(const DeviceStreams&) = delete;
    DeviceStreams& operator=(const DeviceStreams&) = delete;

    void listenMeasurements(
        const QString& deviceId, QObject* owner, std::function<void(const MeasurementPtr&)> onRecord);
    void listenParameters(
        const QString& deviceId, QObject* owner, std::function<void(const QVariantMap&)> onMessage);
    void listenDeviceUpdates(
        const QString& deviceId, QObject* owner, std::function<void(const DeviceModel&)> onUpdate);
    void release();

private:
    Subscription m_measurements;
    Subscription m_parameters;
    QString m_updatesDeviceId;
    DeviceUpdateListener m_updates;
};
