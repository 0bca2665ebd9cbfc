#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

// One device a Bluetooth LE scan found: the platform's identifier (its
// address) and the name it advertises (may be empty).
struct BleDevice {
    QString id;
    QString name;
    bool operator==(const BleDevice&) const = default;
};

// The Bluetooth LE client of the provisioning tools: the adapter's state,
// scans filtered by advertised service, and the link to one device. Every
// answer arrives on the caller's event loop. The process uses one client: the
// QtBluetooth one unless a test (or a phone build) installs another.
class BleClient : public QObject
{
    Q_OBJECT
public:
    enum class AdapterState {
        Unavailable, // no adapter, or no Bluetooth LE in this build
        Off,
        On,
    };
    enum class LinkState { Disconnected, Connecting, Connected, Disconnecting };
    // An empty error is success.
    using Done = std::function<void(const QString& error)>;

    explicit BleClient(QObject* parent = nullptr);

    // A 16-bit UUID on the Bluetooth base UUID (0000xxxx-0000-1000-8000-00805F9B34FB).
    static QUuid uuid16(quint16 shortUuid);

    static BleClient* instance();
    // nullptr restores the QtBluetooth client; the caller keeps ownership.
    static void setInstance(BleClient* client);

    virtual AdapterState adapterState() const = 0;
    // Why the client cannot scan at all (AdapterState::Unavailable).
    virtual QString unavailableReason() const = 0;
    // Starts a scan for devices that advertise one of `serviceUuids`; each
    // result list arrives through scanResults. A scan that cannot start
    // answers why (an empty text: it runs).
    virtual QString startScan(const QList<QUuid>& serviceUuids) = 0;
    virtual void stopScan() = 0;
    // `done` is called once, when the link is up or could not be made.
    virtual void connectDevice(const BleDevice& device, Done done) = 0;
    // `done` is called once, when the link is down or could not be closed.
    virtual void disconnectDevice(const BleDevice& device, Done done) = 0;
    virtual LinkState linkState(const QString& deviceId) const = 0;

signals:
    // Every device the running scan has found so far.
    void scanResults(const QList<BleDevice>& results);
    void scanError(const QString& error);
    // A change the client did not ask for included (a dropped link).
    void linkStateChanged(const QString& deviceId, BleClient::LinkState state);
};
