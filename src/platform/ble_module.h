#pragma once

#include "platform/ble_client.h"

// Qt Bluetooth lives in a module of its own, loaded when a tool first asks
// for the Bluetooth LE client (see platform/module_loader.h): a window that
// never scans does not carry it. The module's backend does what BleClient
// promises; it answers through the events it was made with, on the caller's
// event loop, and uses nothing of the application but these headers' types.
class BleBackend
{
public:
    struct Events {
        std::function<void(const QList<BleDevice>&)> scanResults;
        std::function<void(const QString&)> scanError;
        std::function<void(const QString&, BleClient::LinkState)> linkStateChanged;
    };
    virtual ~BleBackend() = default;
    virtual BleClient::AdapterState adapterState() const = 0;
    virtual QString unavailableReason() const = 0;
    virtual QString startScan(const QList<QUuid>& serviceUuids) = 0;
    virtual void stopScan() = 0;
    virtual void connectDevice(const BleDevice& device, BleClient::Done done) = 0;
    virtual void disconnectDevice(const BleDevice& device, BleClient::Done done) = 0;
    virtual BleClient::LinkState linkState(const QString& deviceId) const = 0;
};

struct BleModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    BleBackend* (*create)(BleBackend::Events events) = nullptr;
};

using BleModuleEntry = const BleModule* (*)();
inline constexpr const char* kBleModuleEntry = "corvane_ble_module";
