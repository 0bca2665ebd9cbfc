#pragma once

#include "controllers/tools/ble_tool_controller.h"

// Gives a device its Wi-Fi settings over Bluetooth LE: the search for devices
// that advertise the provisioning service (0xFF10), the connection, and the
// send and query of the Wi-Fi name and password.
class WifiConfigurationController : public BleToolController
{
    Q_OBJECT
public:
    explicit WifiConfigurationController(BleClient* client = nullptr, QObject* parent = nullptr);

    // The two fields of the page.
    void setWifiName(const QString& name) { m_wifiName = name; }
    void setWifiPassword(const QString& password) { m_wifiPassword = password; }
    QString wifiName() const { return m_wifiName; }
    // The status line under the action row while connected.
    QString statusText() const { return isConnected() ? m_statusText : QString(); }
    bool hasTxCharacteristic() const { return m_hasTx; }

    void setWifiConfig();
    void getWifiConfig();

protected:
    void cleanupConnection() override;

private:
    QString m_wifiName;
    QString m_wifiPassword;
    QString m_statusText;
    // Set by the exchange with the device, which no device defines yet.
    bool m_hasTx = false;
};
