/*
 * Connects one page to a device's broker streams and to the reactive copy of its record. Stream
 * handlers are wrapped in a guard on their owner, while the record handler relies on Qt's
 * connection context. The handles stay in members, so release() can end them together.
 */
#include "controllers/panel/template/device_streams.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"

namespace
{

// The handler, run only while its owner lives.
template <typename T>
std::function<void(const T&)> whileAlive(QObject* owner, std::function<void(const T&)> handler)
{
    // The QPointer turns null when the owner is destroyed, so a late value is dropped instead of
    // reaching a handler whose captures are gone.
    return [alive = QPointer<QObject>(owner), handler = std::move(handler)](const T& value) {
        if (alive)
            handler(value);
    };
}

}

void DeviceStreams::listenMeasurements(
    const QString& deviceId, QObject* owner, std::function<void(const MeasurementPtr&)> onRecord)
{
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        m_measurements = mqtt->getDeviceStream(deviceId)->listen(whileAlive(owner, std::move(onRecord)));
}

void DeviceStreams::listenParameters(
    const QString& deviceId, QObject* owner, std::function<void(const QVariantMap&)> onMessage)
{
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        m_parameters = mqtt->getParameterStream(deviceId)->listen(whileAlive(owner, std::move(onMessage)));
}

void DeviceStreams::listenDeviceUpdates(
    const QString& deviceId, QObject* owner, UpdateHandler onUpdate, DeviceController* devices)
{
    if (!devices)
        devices = Registry::instance().find<DeviceController>();
    if (!devices)
        return;
    // The old connection goes before m_rx is replaced: its lambda holds a raw pointer that does
    // not keep the old copy alive.
    QObject::disconnect(m_updates);
    m_rx = devices->getDeviceRx(deviceId);
    // The owner is the connection's context: the handler ends with it.
    m_updates = QObject::connect(m_rx.get(), &DeviceRx::changed, owner,
        [rx = m_rx.get(), onUpdate = std::move(onUpdate)](
            DeviceChanges what) { onUpdate(rx->value(), what); });
}

void DeviceStreams::release()
{
    QObject::disconnect(m_updates);
    m_rx.reset();
    m_measurements.cancel();
    m_parameters.cancel();
}
