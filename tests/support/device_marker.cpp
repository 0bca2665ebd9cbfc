/*
 * Tells a test when a given device frame has come through the broker to the MqttMessageService.
 * markDeviceFrames builds an empty marker frame and hands its publishing to awaitFrameAfter, which
 * listens, sends and waits.
 */
#include "support/device_marker.h"

#include "services/device_frame.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/device_client.h"

#include <QObject>

namespace testsupport
{

bool awaitFrameAfter(MqttMessageService& mqtt, const QString& deviceId, int command,
    const std::function<bool()>& send, std::chrono::milliseconds bound)
{
    const QString topic = QStringLiteral("device_txd/") + deviceId;
    bool arrived = false;
    // Connected before send() runs, so a frame that arrives while it is still publishing is not
    // missed.
    const QMetaObject::Connection seen = QObject::connect(
        &mqtt, &MqttMessageService::messageReceived, [&](const QString& received, const QByteArray& payload) {
            DeviceFrame::View frame;
            if (received == topic && DeviceFrame::parse(payload, frame) == DeviceFrame::Check::Ok
                && frame.command == command)
                arrived = true;
        });
    // A failed send returns false without waiting.
    const bool ok = send() && waitUntil([&] { return arrived; }, bound);
    // The slot holds references to this call's locals, so it must be gone before they are.
    QObject::disconnect(seen);
    return ok;
}

bool markDeviceFrames(
    MqttMessageService& mqtt, DeviceClient& device, const QString& deviceId, std::chrono::milliseconds bound)
{
    const QString topic = QStringLiteral("device_txd/") + deviceId;
    return awaitFrameAfter(
        mqtt, deviceId, kDeviceMarkerCommand,
        [&] {
            return device.publish(topic, DeviceFrame::build(deviceId, kDeviceMarkerCommand, QByteArray()));
        },
        bound);
}

}
