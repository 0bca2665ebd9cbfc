#include "platform/ble_client.h"

#include <QHash>
#include <QPointer>

#ifdef CORVANE_HAVE_BLUETOOTH
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#endif

#include <memory>

namespace
{
QPointer<BleClient> s_installed;

#ifdef CORVANE_HAVE_BLUETOOTH
// QtBluetooth's agent has no filter by service: the scan keeps the devices
// whose advertised services name one of the wanted ones.
class QtBleClient final : public BleClient
{
public:
    AdapterState adapterState() const override
    {
        const QList<QBluetoothHostInfo> adapters = QBluetoothLocalDevice::allDevices();
        if (adapters.isEmpty())
            return AdapterState::Unavailable;
        QBluetoothLocalDevice local(adapters.first().address());
        if (!local.isValid())
            return AdapterState::Unavailable;
        return local.hostMode() == QBluetoothLocalDevice::HostPoweredOff ? AdapterState::Off
                                                                         : AdapterState::On;
    }

    QString unavailableReason() const override { return QStringLiteral("no Bluetooth adapter"); }

    QString startScan(const QList<QUuid>& serviceUuids) override
    {
        if (adapterState() == AdapterState::Unavailable)
            return unavailableReason();
        stopScan();
        m_wanted = serviceUuids;
        m_found.clear();
        m_agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        m_agent->setLowEnergyDiscoveryTimeout(0); // runs until stopped
        auto* agent = m_agent.get();
        connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            [this](const QBluetoothDeviceInfo& info) { take(info); });
        connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { take(info); });
        connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this, agent](QBluetoothDeviceDiscoveryAgent::Error) { emit scanError(agent->errorString()); });
        agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        if (agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) {
            const QString why = agent->errorString();
            m_agent.reset();
            return why.isEmpty() ? QStringLiteral("the Bluetooth LE scan could not start") : why;
        }
        return {};
    }

    void stopScan() override
    {
        if (m_agent && m_agent->isActive())
            m_agent->stop();
        if (m_agent)
            m_agent.release()->deleteLater();
    }

    void connectDevice(const BleDevice& device, Done done) override
    {
        const auto it = m_infos.constFind(device.id);
        if (it == m_infos.constEnd()) {
            done(QStringLiteral("unknown device %1").arg(device.id));
            return;
        }
        dropLink(device.id);
        auto* link = QLowEnergyController::createCentral(*it, this);
        m_links.insert(device.id, link);
        m_states.insert(device.id, LinkState::Connecting);
        auto pending = std::make_shared<Done>(std::move(done));
        const QString id = device.id;
        connect(link, &QLowEnergyController::connected, this, [this, id, pending] {
            setState(id, LinkState::Connected);
            if (*pending)
                std::exchange(*pending, Done())(QString());
        });
        connect(link, &QLowEnergyController::errorOccurred, this,
            [this, id, link, pending](QLowEnergyController::Error) {
                if (*pending) {
                    const QString why = link->errorString();
                    dropLink(id);
                    std::exchange(*pending, Done())(why);
                } else if (m_disconnecting.contains(id)) {
                    // The link stays up: the disconnect answers with the failure.
                    Done done = m_disconnecting.take(id);
                    setState(id, LinkState::Connected);
                    done(link->errorString());
                }
            });
        connect(link, &QLowEnergyController::disconnected, this, [this, id, pending] {
            if (*pending) {
                dropLink(id);
                std::exchange(*pending, Done())(QStringLiteral("the device closed the link"));
                return;
            }
            finishDisconnect(id, QString());
        });
        link->connectToDevice();
    }

    void disconnectDevice(const BleDevice& device, Done done) override
    {
        QLowEnergyController* link = m_links.value(device.id);
        if (!link || link->state() == QLowEnergyController::UnconnectedState) {
            dropLink(device.id);
            done(QString());
            return;
        }
        m_disconnecting.insert(device.id, std::move(done));
        setState(device.id, LinkState::Disconnecting);
        link->disconnectFromDevice();
    }

    LinkState linkState(const QString& deviceId) const override
    {
        return m_states.value(deviceId, LinkState::Disconnected);
    }

private:
    void take(const QBluetoothDeviceInfo& info)
    {
        if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
            return;
        bool wanted = m_wanted.isEmpty();
        for (const QBluetoothUuid& s : info.serviceUuids())
            wanted = wanted || m_wanted.contains(QUuid(s));
        if (!wanted)
            return;
        const QString id = info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
        m_infos.insert(id, info);
        const BleDevice d { id, info.name() };
        bool known = false;
        for (BleDevice& f : m_found)
            if (f.id == id) {
                f = d;
                known = true;
            }
        if (!known)
            m_found.append(d);
        emit scanResults(m_found);
    }

    void setState(const QString& id, LinkState state)
    {
        m_states.insert(id, state);
        emit linkStateChanged(id, state);
    }

    void finishDisconnect(const QString& id, const QString& error)
    {
        Done done = m_disconnecting.take(id);
        dropLink(id);
        emit linkStateChanged(id, LinkState::Disconnected);
        if (done)
            done(error);
    }

    void dropLink(const QString& id)
    {
        if (QLowEnergyController* link = m_links.take(id)) {
            link->disconnect(this);
            link->deleteLater();
        }
        m_states.remove(id);
    }

    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
    QList<QUuid> m_wanted;
    QList<BleDevice> m_found;
    QHash<QString, QBluetoothDeviceInfo> m_infos;
    QHash<QString, QLowEnergyController*> m_links;
    QHash<QString, LinkState> m_states;
    QHash<QString, Done> m_disconnecting;
};
#else
// A build without QtBluetooth: nothing can scan.
class NoBleClient final : public BleClient
{
public:
    AdapterState adapterState() const override { return AdapterState::Unavailable; }
    QString unavailableReason() const override
    {
        return QStringLiteral("Bluetooth LE is not available in this build");
    }
    QString startScan(const QList<QUuid>&) override { return unavailableReason(); }
    void stopScan() override { }
    void connectDevice(const BleDevice&, Done done) override { done(unavailableReason()); }
    void disconnectDevice(const BleDevice&, Done done) override { done(QString()); }
    LinkState linkState(const QString&) const override { return LinkState::Disconnected; }
};
#endif

BleClient* defaultClient()
{
#ifdef CORVANE_HAVE_BLUETOOTH
    static QtBleClient* client = new QtBleClient();
#else
    static NoBleClient* client = new NoBleClient();
#endif
    return client;
}
}

BleClient::BleClient(QObject* parent)
    : QObject(parent)
{
}

QUuid BleClient::uuid16(quint16 shortUuid)
{
    return QUuid(uint(shortUuid), 0x0000, 0x1000, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB);
}

BleClient* BleClient::instance()
{
    return s_installed ? s_installed.data() : defaultClient();
}

void BleClient::setInstance(BleClient* client)
{
    s_installed = client;
}
