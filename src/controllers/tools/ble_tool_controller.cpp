#include "controllers/tools/ble_tool_controller.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

BleToolController::BleToolController(Shape shape, BleClient* client, QObject* parent)
    : QObject(parent)
    , m_shape(std::move(shape))
    , m_client(client ? client : BleClient::instance())
{
    m_scanTimer.setSingleShot(true);
    connect(&m_scanTimer, &QTimer::timeout, this, &BleToolController::endScan);
    connect(m_client, &BleClient::linkStateChanged, this, &BleToolController::linkChanged);
}

BleToolController::~BleToolController()
{
    cancelSubscription();
}

QStringList BleToolController::rowTitles() const
{
    QStringList titles;
    for (const QString& name : m_deviceNames)
        titles << m_shape.titlePrefix + name;
    return titles;
}

bool BleToolController::adapterUnavailable() const
{
    return m_client->adapterState() == BleClient::AdapterState::Unavailable;
}

QString BleToolController::unavailableReason() const
{
    return m_client->unavailableReason();
}

void BleToolController::onInit()
{
    qDebug().noquote() << QStringLiteral("----%1 onInit----").arg(m_shape.name);
}

void BleToolController::onReady()
{
    // This platform asks for no Bluetooth permissions.
    qDebug().noquote() << QStringLiteral("----%1 onReady----").arg(m_shape.name);
}

void BleToolController::onClose()
{
    disconnect();
    cancelSubscription();
    qDebug().noquote() << QStringLiteral("----%1 onClose----").arg(m_shape.name);
}

void BleToolController::release(std::unique_ptr<BleToolController> controller)
{
    if (!controller)
        return;
    controller->onClose();
    if (controller->m_disconnecting)
        controller.release()->m_releaseWhenIdle = true;
}

void BleToolController::startFind()
{
    if (m_connected || m_connecting || m_scanning || m_searching)
        return;
    m_devices.clear();
    m_deviceNames.clear();
    emit changed();
    setSearching(true);
    switch (m_client->adapterState()) {
    case BleClient::AdapterState::Unavailable:
        failSearch(m_client->unavailableReason());
        return;
    case BleClient::AdapterState::Off:
        setSearching(false);
        ToastUtil::showError(tr_("please_turn_on_bluetooth"));
        return;
    case BleClient::AdapterState::On:
        break;
    }
    m_scanning = true;
    cancelSubscription();
    m_resultsSubscription = connect(m_client, &BleClient::scanResults, this, &BleToolController::takeResults);
    m_errorsSubscription = connect(m_client, &BleClient::scanError, this,
        [](const QString& error) { qDebug().noquote() << QStringLiteral("扫描错误: ") + error; });
    const QString error = m_client->startScan({ BleClient::uuid16(m_shape.serviceFilter) });
    if (!error.isEmpty()) {
        failSearch(error);
        return;
    }
    emit changed();
    m_scanTimer.start(m_scanWindowMs);
}

void BleToolController::takeResults(const QList<BleDevice>& results)
{
    m_devices = results;
    m_deviceNames.clear();
    for (const BleDevice& d : results)
        m_deviceNames << (d.name.isEmpty() ? d.id : d.name);
    emit changed();
}

void BleToolController::endScan()
{
    m_client->stopScan();
    m_scanning = false;
    setSearching(false);
    emit changed();
    if (m_devices.isEmpty() && !m_shape.emptyResultKey.isEmpty())
        ToastUtil::showInfo(tr_(m_shape.emptyResultKey.toUtf8().constData()));
}

void BleToolController::failSearch(const QString& error)
{
    m_scanTimer.stop();
    m_scanning = false;
    setSearching(false);
    emit changed();
    qDebug().noquote() << QStringLiteral("搜索设备错误: ") + error;
    const QString lead = m_shape.translatedSearchFailure ? tr_("search_device_failed") + QStringLiteral(": ")
                                                         : QStringLiteral("搜索设备失败: ");
    ToastUtil::showError(lead + error);
}

void BleToolController::setSearching(bool on)
{
    if (m_searching == on)
        return;
    m_searching = on;
    emit searchingChanged(on);
}

void BleToolController::onConnectDevice(int index)
{
    if (m_connected || m_connecting || m_disconnecting || index < 0 || index >= m_devices.size())
        return;
    const BleDevice device = m_devices.at(index);
    qDebug().noquote() << m_shape.connectLogPrefix + device.name;
    m_connecting = true;
    emit changed();
    QPointer<BleToolController> self(this);
    BleClient* client = m_client;
    client->connectDevice(device, [self, client, device](const QString& error) {
        if (self) {
            self->connected(device, error);
        } else if (error.isEmpty()) {
            // The page went while the link came up: nobody holds it any more.
            client->disconnectDevice(device, {});
        }
    });
}

void BleToolController::connected(const BleDevice& device, const QString& error)
{
    m_connecting = false;
    if (!error.isEmpty()) {
        qDebug().noquote() << QStringLiteral("连接设备错误: ") + error;
        ToastUtil::showError(tr_("connection_failed") + QStringLiteral(": ") + error);
        emit changed();
        return;
    }
    m_connectedDevice = device;
    m_connectedDeviceName = device.name.isEmpty() ? device.id : device.name;
    m_connected = true;
    emit changed();
    ToastUtil::showInfo(tr_("bluetooth_connected_successfully"));
}

void BleToolController::disconnect()
{
    if (m_disconnecting || !m_connected)
        return; // a running disconnect already answers for this one
    if (!m_connectedDevice) {
        disconnected(QString());
        return;
    }
    m_disconnecting = true;
    QPointer<BleToolController> self(this);
    m_client->disconnectDevice(*m_connectedDevice, [self](const QString& error) {
        if (self)
            self->disconnected(error);
    });
}

void BleToolController::disconnected(const QString& error)
{
    m_disconnecting = false;
    if (!error.isEmpty()) {
        qDebug().noquote() << QStringLiteral("断开连接错误: ") + error;
    } else {
        clearConnection();
        ToastUtil::showInfo(tr_("bluetooth_disconnected"));
    }
    emit changed();
    if (m_releaseWhenIdle)
        deleteLater();
}

void BleToolController::linkChanged(const QString& deviceId, BleClient::LinkState state)
{
    // A link that drops by itself ends the connection as a disconnect does;
    // one that drops during a disconnect is that disconnect's own answer.
    if (state != BleClient::LinkState::Disconnected || m_disconnecting || !m_connected || !m_connectedDevice
        || m_connectedDevice->id != deviceId)
        return;
    clearConnection();
    emit changed();
    ToastUtil::showInfo(tr_("bluetooth_disconnected"));
}

void BleToolController::clearConnection()
{
    m_connected = false;
    m_connectedDevice.reset();
    m_connectedDeviceName.clear();
    cleanupConnection();
    resetDeviceState();
}

void BleToolController::cancelSubscription()
{
    QObject::disconnect(m_resultsSubscription);
    QObject::disconnect(m_errorsSubscription);
    if (m_scanTimer.isActive()) {
        m_scanTimer.stop();
        m_client->stopScan();
        m_scanning = false;
        setSearching(false);
    }
}
