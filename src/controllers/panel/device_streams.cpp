/*
 * Connects the handlers of a page to the streams and record updates of one device. Each handler is
 * first wrapped in a check of its owner, then handed to the message service or the device
 * controller, and release() undoes all three registrations.
 */
#include "controllers/panel/device_streams.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"

namespace
{

// The handler, run only while its owner lives.
template <typename T>
std::function<void(const T&)> whileAlive(QObject* owner, std::function<void(const T&)> handler)
{
    // QPointer turns null when the owner is destroyed, so a late value is dropped instead of
    // reaching a handler with dangling captures. A null owner means the handler never runs.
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
    const QString& deviceId, QObject* owner, std::function<void(const DeviceModel&)> onUpdate)
{
    auto* devices = Registry::instance().find<DeviceController>();
    if (!devices)
        return;
    // The id and the listener are kept because removal needs the same pair again. Only one pair is
    // held, so call release() before listening for another device.
    m_updatesDeviceId = deviceId;
    m_updates = makeDeviceUpdateListener(whileAlive(owner, std::move(onUpdate)));
    devices->addDeviceUpdateListener(deviceId, m_updates);
}

void DeviceStreams::release()
{
    // The reset makes a repeated call, such as the destructor's after an explicit release(), skip
    // the removal.
    if (m_updates) {
        if (auto* devices = Registry::instance().find<DeviceController>())
            devices->removeDeviceUpdateListener(m_updatesDeviceId, m_updates);
        m_updates.reset();
    }
    m_measurements.cancel();
    m_parameters.cancel();
}
