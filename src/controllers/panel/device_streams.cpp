#include "controllers/panel/device_streams.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"

void DeviceStreams::listenMeasurements(
    const QString& deviceId, QObject* owner, std::function<void(const MeasurementPtr&)> onRecord)
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    if (!mqtt)
        return;
    QPointer<QObject> alive(owner);
    m_measurements = mqtt->getDeviceStream(deviceId)->listen([alive, onRecord](const MeasurementPtr& r) {
        if (alive)
            onRecord(r);
    });
}

void DeviceStreams::listenParameters(
    const QString& deviceId, QObject* owner, std::function<void(const QVariantMap&)> onMessage)
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    if (!mqtt)
        return;
    QPointer<QObject> alive(owner);
    m_parameters = mqtt->getParameterStream(deviceId)->listen([alive, onMessage](const QVariantMap& m) {
        if (alive)
            onMessage(m);
    });
}

void DeviceStreams::listenDeviceUpdates(
    const QString& deviceId, QObject* owner, std::function<void(const DeviceModel&)> onUpdate)
{
    auto* devices = Registry::instance().find<DeviceController>();
    if (!devices)
        return;
    QPointer<QObject> alive(owner);
    m_updatesDeviceId = deviceId;
    m_updates = makeDeviceUpdateListener([alive, onUpdate](const DeviceModel& d) {
        if (alive)
            onUpdate(d);
    });
    devices->addDeviceUpdateListener(deviceId, m_updates);
}

void DeviceStreams::release()
{
    if (m_updates) {
        if (auto* devices = Registry::instance().find<DeviceController>())
            devices->removeDeviceUpdateListener(m_updatesDeviceId, m_updates);
        m_updates.reset();
    }
    m_measurements.cancel();
    m_parameters.cancel();
}
