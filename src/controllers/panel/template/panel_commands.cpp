/*
 * Forwards the panels' listening, sending and answer checks to the broker service and the device
 * command functions, keeping no state of its own.
 */
#include "controllers/panel/template/panel_commands.h"

#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"

namespace PanelCommands
{

Subscription listenParameters(
    MqttMessageService* mqtt, const QString& deviceId, std::function<void(const QVariantMap&)> onMessage)
{
    // Callers get an empty Subscription, so they need no check for a service themselves.
    if (!mqtt)
        return Subscription();
    return mqtt->getParameterStream(deviceId)->listen(std::move(onMessage));
}

bool send(const QString& deviceId, int command, const QList<int>& payload)
{
    return sendDeviceCommand(deviceId, command, payload);
}

bool isSuccess(const QVariantMap& message, const QString& type)
{
    return DeviceCommandRequest::isSuccess(message, { type });
}

}
