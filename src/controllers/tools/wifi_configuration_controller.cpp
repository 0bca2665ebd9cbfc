/*
 * Sets up the shared Bluetooth LE tool base for this page and guards its two Wi-Fi actions. Each
 * action runs its checks in order, and the first one that fails shows a toast and returns. The
 * transmit flag those checks read belongs to a connection and is dropped in cleanupConnection().
 */
#include "controllers/tools/wifi_configuration_controller.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

namespace
{
BleToolController::Shape wifiShape()
{
    // Fields not assigned here keep whatever Shape itself gives them.
    BleToolController::Shape s;
    s.name = QStringLiteral("WifiConfigurationController");
    s.serviceFilter = 0xFF10;
    s.connectLogPrefix = QStringLiteral("开始连接设备: ");
    return s;
}
}

WifiConfigurationController::WifiConfigurationController(BleClient* client, QObject* parent)
    : BleToolController(wifiShape(), client, parent)
{
}

void WifiConfigurationController::setWifiConfig()
{
    // Tested before the name, so an empty name without a connection reports the missing
    // connection.
    if (!isConnected()) {
        ToastUtil::showInfo(tr_("please_connect_bluetooth_first"));
        return;
    }
    // Blanks count as a name: no trimming.
    if (m_wifiName.isEmpty()) {
        ToastUtil::showInfo(tr_("please_enter_wifi_name"));
        return;
    }
    if (!m_hasTx) {
        ToastUtil::showError(tr_("tx_characteristic_not_found"));
        return;
    }
}

void WifiConfigurationController::getWifiConfig()
{
    if (!isConnected()) {
        ToastUtil::showInfo(tr_("please_connect_bluetooth_first"));
        return;
    }
    if (!m_hasTx) {
        ToastUtil::showError(tr_("tx_characteristic_not_found"));
        return;
    }
}

void WifiConfigurationController::cleanupConnection()
{
    // The typed name and password are left alone, so they can be used again after a reconnect.
    m_hasTx = false;
    m_statusText.clear();
}
