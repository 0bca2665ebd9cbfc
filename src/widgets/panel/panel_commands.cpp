/*
 * Talks to the device through the MQTT service, looked up in the registry at each call, and reads
 * its replies.
 */
#include "widgets/panel/panel_commands.h"

#include "platform/registry.h"
#include "services/mqtt_message_service.h"

namespace PanelCommands
{

Subscription listenParameters(const QString& deviceId, std::function<void(const QVariantMap&)> onMessage)
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    if (!mqtt)
        return Subscription();
    return mqtt->getParameterStream(deviceId)->listen(std::move(onMessage));
}

void send(const QString& deviceId, int command, const QList<int>& payload)
{
    // Without the service the command is dropped and the caller is not told.
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->dataCombine(deviceId, command, payload, int(payload.size()));
}

bool isSuccess(const QVariantMap& message, const QString& type)
{
    if (message.value(QStringLiteral("type")).toString() != type)
        return false;
    // Only a real bool counts: a missing key, the text "true" or the number 1 all read as no
    // success.
    const QVariant s = message.value(QStringLiteral("success"));
    return s.typeId() == QMetaType::Bool && s.toBool();
}

}
