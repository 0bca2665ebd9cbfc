#include "platform/device_scanners.h"

#include <QPointer>
#include <QTimer>

#ifdef CORVANE_HAVE_BLUETOOTH
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#endif

namespace
{
QrCameraScanner::Backend* s_camera = nullptr;
}

void QrCameraScanner::setBackend(Backend* backend)
{
    s_camera = backend;
}

ScannerAvailability QrCameraScanner::availability()
{
    if (!s_camera)
        return { false, QStringLiteral("camera scanning is not available in this build") };
    return s_camera->availability();
}

bool QrCameraScanner::start(std::function<void(const QString&)> onCode)
{
    if (!availability().available)
        return false;
    return s_camera->start(std::move(onCode));
}

void QrCameraScanner::stop()
{
    if (s_camera)
        s_camera->stop();
}

ScannerAvailability BleScanner::availability()
{
#ifdef CORVANE_HAVE_BLUETOOTH
    if (QBluetoothLocalDevice::allDevices().isEmpty())
        return { false, QStringLiteral("no Bluetooth adapter") };
    return { true, QString() };
#else
    return { false, QStringLiteral("Bluetooth LE is not available in this build") };
#endif
}

void BleScanner::search(int timeoutMs, std::function<void(QStringList found, QString error)> done)
{
    const ScannerAvailability a = availability();
    if (!a.available) {
        done({}, a.reason);
        return;
    }
#ifdef CORVANE_HAVE_BLUETOOTH
    auto* agent = new QBluetoothDeviceDiscoveryAgent();
    agent->setLowEnergyDiscoveryTimeout(timeoutMs);
    auto finish = [agent, done](QString error) {
        QStringList found;
        for (const QBluetoothDeviceInfo& d : agent->discoveredDevices())
            if (d.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)
                found << (d.name().isEmpty() ? d.address().toString() : d.name());
        agent->deleteLater();
        done(found, error);
    };
    QObject::connect(
        agent, &QBluetoothDeviceDiscoveryAgent::finished, agent, [finish] { finish(QString()); });
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, agent,
        [agent, finish](QBluetoothDeviceDiscoveryAgent::Error) { finish(agent->errorString()); });
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
#else
    Q_UNUSED(timeoutMs);
#endif
}
