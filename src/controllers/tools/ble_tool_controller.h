#pragma once

#include "platform/ble_client.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

// What the Bluetooth tools share: the device search (filtered by one
// advertised service), the device list, connecting to one device, the
// connection state and the disconnect. The tools differ only in the shape
// below; each adds its own operations on the connected device.
//
// The exchange with a connected device (which characteristics, what data) is
// not settled, so connecting finds no characteristic: the tools' operations
// stop at their "characteristic not found" checks.
//
// One disconnect runs at a time (a second request joins it), and a
// controller released while it runs stays alive until it ends.
class BleToolController : public QObject
{
    Q_OBJECT
public:
    struct Shape {
        QString name; // in the lifecycle lines of the debug console
        quint16 serviceFilter = 0;
        QString titlePrefix; // put before each row's name
        QString emptyResultKey; // info toast after a search that found nothing; empty: none
        bool translatedSearchFailure
            = false; // "search_device_failed" + ": ", else the fixed "搜索设备失败: "
        QString connectLogPrefix;
    };

    explicit BleToolController(Shape shape, BleClient* client = nullptr, QObject* parent = nullptr);
    ~BleToolController() override;

    // How long a search listens (2 s; tests shorten it).
    void setScanWindowMs(int ms) { m_scanWindowMs = ms; }

    const QStringList& deviceNames() const { return m_deviceNames; }
    const QList<BleDevice>& devices() const { return m_devices; }
    // The row titles: the prefix and the name.
    QStringList rowTitles() const;
    bool isConnected() const { return m_connected; }
    bool isScanning() const { return m_scanning; }
    // The progress dialog of a search is up.
    bool isSearching() const { return m_searching; }
    bool isDisconnecting() const { return m_disconnecting; }
    QString connectedDeviceName() const { return m_connectedDeviceName; }
    std::optional<BleDevice> connectedDevice() const { return m_connectedDevice; }
    const Shape& shape() const { return m_shape; }
    // No adapter (or no Bluetooth LE in this build): the pages say so.
    bool adapterUnavailable() const;
    QString unavailableReason() const;

    void onInit();
    void onReady();
    // Disconnects (not awaited) and ends the result subscription.
    void onClose();
    // Closes the controller and deletes it once no disconnect runs any more.
    static void release(std::unique_ptr<BleToolController> controller);

    void startFind();
    void onConnectDevice(int index);
    void disconnect();

signals:
    void changed();
    void searchingChanged(bool searching);

protected:
    // The tool's own fields of a connection, cleared with it.
    virtual void cleanupConnection() { }
    virtual void resetDeviceState() { }

private:
    void takeResults(const QList<BleDevice>& results);
    void endScan();
    void failSearch(const QString& error);
    void setSearching(bool on);
    void connected(const BleDevice& device, const QString& error);
    void disconnected(const QString& error);
    void linkChanged(const QString& deviceId, BleClient::LinkState state);
    void clearConnection();
    void cancelSubscription();

    Shape m_shape;
    BleClient* m_client;
    int m_scanWindowMs = 2000;
    QStringList m_deviceNames;
    QList<BleDevice> m_devices;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_disconnecting = false;
    bool m_scanning = false;
    bool m_searching = false;
    bool m_releaseWhenIdle = false;
    QString m_connectedDeviceName;
    std::optional<BleDevice> m_connectedDevice;
    QMetaObject::Connection m_resultsSubscription;
    QMetaObject::Connection m_errorsSubscription;
    QTimer m_scanTimer;
};
