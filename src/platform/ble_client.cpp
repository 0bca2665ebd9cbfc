/*
 * Hands out the process-wide Bluetooth LE client and supplies the default one, which forwards its
 * calls to a backend made by a separately loaded module. The default client tries the module once
 * and turns the backend's events into its own signals. Adapter queries, scans and connects trigger
 * that load; stopping, disconnecting and asking for a link's state work with what is already
 * there.
 */
#include "platform/ble_client.h"

#include "platform/ble_module.h"
#include "platform/module_loader.h"

#include <QDebug>
#include <QPointer>

#include <memory>

namespace
{
// Becomes null by itself when the installed client is deleted, so instance() then falls back to
// the default client instead of a dangling pointer.
QPointer<BleClient> s_installed;

// The QtBluetooth client: its backend is the Bluetooth module, loaded by the
// first call that needs it. A build without the module, or a module that
// does not load, scans nothing.
class ModuleBleClient final : public BleClient
{
public:
    AdapterState adapterState() const override
    {
        BleBackend* b = backend();
        return b ? b->adapterState() : AdapterState::Unavailable;
    }
    QString unavailableReason() const override
    {
        BleBackend* b = backend();
        return b ? b->unavailableReason() : QStringLiteral("Bluetooth LE is not available in this build");
    }
    QString startScan(const QList<QUuid>& serviceUuids) override
    {
        BleBackend* b = backend();
        return b ? b->startScan(serviceUuids) : unavailableReason();
    }
    // Reads m_backend directly: without a backend no scan can be running, so a stop must not load
    // the module.
    void stopScan() override
    {
        if (m_backend)
            m_backend->stopScan();
    }
    void connectDevice(const BleDevice& device, Done done) override
    {
        if (BleBackend* b = backend())
            b->connectDevice(device, std::move(done));
        else
            done(unavailableReason());
    }
    void disconnectDevice(const BleDevice& device, Done done) override
    {
        // With no backend there is no link to close, which counts as success (empty error).
        if (m_backend)
            m_backend->disconnectDevice(device, std::move(done));
        else
            done(QString());
    }
    LinkState linkState(const QString& deviceId) const override
    {
        return m_backend ? m_backend->linkState(deviceId) : LinkState::Disconnected;
    }

private:
    BleBackend* backend() const
    {
        if (m_tried)
            return m_backend.get();
        // Set before the attempt, so a failed load is not repeated: later calls return the null
        // backend at once.
        m_tried = true;
#ifdef CORVANE_BLE_MODULE_NAME
        ModuleLoader::Loaded<BleModule> loaded;
        const BleModule* module = loaded.load(QStringLiteral(CORVANE_BLE_MODULE_NAME), kBleModuleEntry,
            [](const BleModule& m) { return m.create != nullptr; });
        if (!module) {
            qDebug().noquote() << "Bluetooth LE module:" << loaded.error();
            return nullptr;
        }
        // A const query such as adapterState() may be the call that loads the module, yet the
        // events must emit signals on a non-const object.
        auto* self = const_cast<ModuleBleClient*>(this);
        BleBackend::Events events;
        events.scanResults = [self](const QList<BleDevice>& found) { emit self->scanResults(found); };
        events.scanError = [self](const QString& why) { emit self->scanError(why); };
        events.linkStateChanged
            = [self](const QString& id, LinkState state) { emit self->linkStateChanged(id, state); };
        m_backend.reset(module->create(std::move(events)));
#endif
        return m_backend.get();
    }

    mutable bool m_tried = false;
    mutable std::unique_ptr<BleBackend> m_backend;
};

BleClient* defaultClient()
{
    // Never deleted, so the raw pointer held by the backend's event callbacks stays valid.
    static ModuleBleClient* client = new ModuleBleClient();
    return client;
}
}

BleClient::BleClient(QObject* parent)
    : QObject(parent)
{
}

QUuid BleClient::uuid16(quint16 shortUuid)
{
    // For example 0x180F gives 0000180f-0000-1000-8000-00805f9b34fb.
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
