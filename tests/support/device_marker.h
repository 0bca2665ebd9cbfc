#pragma once

#include <QString>

#include <chrono>
#include <functional>

class DeviceClient;
class MqttMessageService;

namespace testsupport
{

// A code no device sends nor any page awaits.
inline constexpr int kDeviceMarkerCommand = 0x7F7F;

// Calls send, which has a frame with the command published as the device, and
// waits within the bound until the broker service has taken that frame in. The
// broker keeps one connection's order and the service handles each message
// before it takes the next, so once this holds every frame published on that
// connection before it has been handled: what those frames must not have done,
// a test can check at once instead of waiting to see that nothing happens.
bool awaitFrameAfter(MqttMessageService& mqtt, const QString& deviceId, int command,
    const std::function<bool()>& send, std::chrono::milliseconds bound = std::chrono::seconds(5));

// The same with a marker frame the device client publishes itself.
bool markDeviceFrames(MqttMessageService& mqtt, DeviceClient& device, const QString& deviceId,
    std::chrono::milliseconds bound = std::chrono::seconds(5));

}
