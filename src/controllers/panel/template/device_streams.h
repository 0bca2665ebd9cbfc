#pragma once

#include "controllers/device_controller.h"
#include "platform/broadcast.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

// The parts of a device's record that the device reports of itself (a
// hardware report, a bus or PWM setting): what a live page takes into its own
// copy of the device.
inline constexpr DeviceChanges kDeviceReportChanges
    = DeviceChange::Battery | DeviceChange::Firmware | DeviceChange::Mode;

// What a live page listens to for one device: its measurement stream, its
// parameter stream (through the broker service) and the registry's change
// notices of its record (one per change, with its mask). Each handler runs
// only while its owner lives; release() (or the destructor) ends all of them.
// A missing service listens to nothing.
class DeviceStreams
{
public:
    using UpdateHandler = std::function<void(const DeviceModel&, DeviceChanges)>;

    DeviceStreams() = default;
    ~DeviceStreams() { release(); }
    DeviceStreams(const DeviceStreams&) = delete;
    DeviceStreams& operator=(const DeviceStreams&) = delete;

    void listenMeasurements(
        const QString& deviceId, QObject* owner, std::function<void(const MeasurementPtr&)> onRecord);
    void listenParameters(
        const QString& deviceId, QObject* owner, std::function<void(const QVariantMap&)> onMessage);
    // Every change notice of the device's reactive copy: its record after the
    // change and what the change touched. `devices` is the device controller
    // a page was handed; null: the registry's.
    void listenDeviceUpdates(
        const QString& deviceId, QObject* owner, UpdateHandler onUpdate, DeviceController* devices = nullptr);
    void release();

private:
    Subscription m_measurements;
    Subscription m_parameters;
    std::shared_ptr<DeviceRx> m_rx;
    QMetaObject::Connection m_updates;
};
