// The Bluetooth LE module: the QtBluetooth backend of BleClient. Built as a
// library of its own (see platform/ble_module.h).
#include "platform/ble_module.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QHash>
#include <QLowEnergyController>

#include <memory>

namespace ble_module_qt
{

// QtBluetooth's agent has no filter by service: the scan keeps the devices
// whose advertised services name one of the wanted ones.
class QtBleBackend final : public BleBackend
{
public:
    using AdapterState = BleClient::AdapterState;
    using LinkState = BleClient::LinkState;
    using Done = BleClient::Done;

    explicit QtBleBackend(Events events)
        : m_events(std::move(events))
    {
    }
    ~QtBleBackend() override
    {
        stopScan();
        // keys() returns a copy, which lets dropLink() remove entries from m_links during the
        // loop.
        for (const QString& id : m_links.keys())
            dropLink(id);
    }

    AdapterState adapterState() const override
    {
        const QList<QBluetoothHostInfo> adapters = QBluetoothLocalDevice::allDevices();
        if (adapters.isEmpty())
            return AdapterState::Unavailable;
        // The first adapter listed decides the answer; others are not looked at. Any host mode but
        // powered off counts as On.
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
        // A new scan replaces the running one and starts with an empty result list. m_infos is
        // kept, so a device found by an earlier scan can still be connected.
        stopScan();
        m_wanted = serviceUuids;
        m_found.clear();
        m_agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        m_agent->setLowEnergyDiscoveryTimeout(0); // runs until stopped
        auto* agent = m_agent.get();
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, &m_context,
            [this](const QBluetoothDeviceInfo& info) { take(info); });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, &m_context,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { take(info); });
        QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &m_context,
            [this, agent](
                QBluetoothDeviceDiscoveryAgent::Error) { m_events.scanError(agent->errorString()); });
        agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        // A failure already known when start() returns is given to the caller as the return value,
        // with a fixed text when the agent has none, because an empty string would mean that the
        // scan runs.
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
        // Deletion is deferred because stopScan() may be called from a handler of the agent's own
        // signal, for example by a listener that stops at the first result.
        if (m_agent)
            m_agent.release()->deleteLater();
    }

    void connectDevice(const BleDevice& device, Done done) override
    {
        // BleDevice carries just an id and a name, while the controller needs the full device
        // info, so only devices that take() has recorded can be connected.
        const auto it = m_infos.constFind(device.id);
        if (it == m_infos.constEnd()) {
            done(QStringLiteral("unknown device %1").arg(device.id));
            return;
        }
        // Keeps at most one controller per id. The old one's connections are cut, so its late
        // signals cannot change the new link's state.
        dropLink(device.id);
        auto* link = QLowEnergyController::createCentral(*it, &m_context);
        m_links.insert(device.id, link);
        m_states.insert(device.id, LinkState::Connecting);
        // Shared by the three handlers below: whichever outcome comes first takes the callback and
        // leaves it empty. An empty one therefore also tells the later handlers that the connect
        // attempt is over. It is emptied before the call, so a callback that re-enters this class
        // cannot be run twice.
        auto pending = std::make_shared<Done>(std::move(done));
        const QString id = device.id;
        QObject::connect(link, &QLowEnergyController::connected, &m_context, [this, id, pending] {
            setState(id, LinkState::Connected);
            if (*pending)
                std::exchange(*pending, Done())(QString());
        });
        QObject::connect(link, &QLowEnergyController::errorOccurred, &m_context,
            [this, id, link, pending](QLowEnergyController::Error) {
                // While the callback is pending, an error means the connect failed. After that it
                // matters only if a disconnect is waiting; otherwise the error changes nothing
                // here.
                if (*pending) {
                    const QString why = link->errorString();
                    dropLink(id);
                    std::exchange(*pending, Done())(why);
                } else if (m_disconnecting.contains(id)) {
                    // The link stays up: the disconnect answers with the failure.
                    Done done = m_disconnecting.take(id);
                    // The state goes back before the callback runs, so a caller that asks
                    // linkState() from it sees Connected.
                    setState(id, LinkState::Connected);
                    done(link->errorString());
                }
            });
        // Before the connect was answered this is a failed connect; afterwards it is the end of a
        // link, whether asked for or not.
        QObject::connect(link, &QLowEnergyController::disconnected, &m_context, [this, id, pending] {
            if (*pending) {
                dropLink(id);
                std::exchange(*pending, Done())(QStringLiteral("the device closed the link"));
                return;
            }
            finishDisconnect(id, QString());
        });
        // Comes last, so that the handlers and the Connecting state are in place for any signal
        // the attempt raises.
        link->connectToDevice();
    }

    void disconnectDevice(const BleDevice& device, Done done) override
    {
        QLowEnergyController* link = m_links.value(device.id);
        // Nothing to close: leftovers are cleared and the call succeeds at once, without a state
        // event.
        if (!link || link->state() == QLowEnergyController::UnconnectedState) {
            dropLink(device.id);
            done(QString());
            return;
        }
        // Stored before the controller is told to disconnect, so the handlers find the callback
        // however soon the signal comes.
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
        // An empty wanted list accepts every low energy device. Otherwise one match is enough:
        // with A wanted and B, A advertised, the flag goes false, then true, and stays true.
        bool wanted = m_wanted.isEmpty();
        for (const QBluetoothUuid& s : info.serviceUuids())
            wanted = wanted || m_wanted.contains(QUuid(s));
        if (!wanted)
            return;
        // Some platforms hide the address and give a device UUID instead; that UUID then serves as
        // the id.
        const QString id = info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
        m_infos.insert(id, info);
        const BleDevice d { id, info.name() };
        bool known = false;
        for (BleDevice& f : m_found)
            if (f.id == id) {
                // A repeated sighting overwrites the entry in place. A device seen first without a
                // name and then with one stays a single entry at the same position.
                f = d;
                known = true;
            }
        if (!known)
            m_found.append(d);
        m_events.scanResults(m_found);
    }

    void setState(const QString& id, LinkState state)
    {
        // Stored before the event goes out, so a listener that calls linkState() gets the new
        // state.
        m_states.insert(id, state);
        m_events.linkStateChanged(id, state);
    }

    void finishDisconnect(const QString& id, const QString& error)
    {
        // Yields an empty callback when the link dropped unasked; then only the event is sent.
        // Callback and link are removed first, so listeners already read Disconnected and may
        // connect again.
        Done done = m_disconnecting.take(id);
        dropLink(id);
        m_events.linkStateChanged(id, LinkState::Disconnected);
        if (done)
            done(error);
    }

    void dropLink(const QString& id)
    {
        if (QLowEnergyController* link = m_links.take(id)) {
            // Cuts the handlers first, so the controller stays silent until it is deleted.
            // Deletion is deferred because this often runs inside one of the controller's own
            // signals.
            link->disconnect(&m_context);
            link->deleteLater();
        }
        // A missing entry reads as Disconnected in linkState(). No event is sent from here;
        // callers that need one send it themselves.
        m_states.remove(id);
    }

    Events m_events;
    // Handlers capture `this`; tying them to this member ends them with the backend.
    QObject m_context; // what the connections run in, and the links' parent
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> m_agent;
    QList<QUuid> m_wanted;
    QList<BleDevice> m_found;
    QHash<QString, QBluetoothDeviceInfo> m_infos;
    QHash<QString, QLowEnergyController*> m_links;
    QHash<QString, LinkState> m_states;
    QHash<QString, Done> m_disconnecting;
};

BleBackend* create(BleBackend::Events events)
{
    // The caller takes ownership; BleClient's default client keeps the result in a unique_ptr.
    return new QtBleBackend(std::move(events));
}

}

// C linkage keeps the exported name unmangled, so it must stay equal to kBleModuleEntry, by which
// the loader finds it.
extern "C" Q_DECL_EXPORT const BleModule* corvane_ble_module()
{
    static const BleModule module { BleModule::kVersion, &ble_module_qt::create };
    return &module;
}
