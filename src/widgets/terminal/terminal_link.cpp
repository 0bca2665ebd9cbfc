#include "widgets/terminal/terminal_link.h"

#include "controllers/panel/template/panel_commands.h"
#include "services/mqtt_message_service.h"

TerminalLink panelTerminalLink(const PageServices& services)
{
    QPointer<MqttMessageService> mqtt = services.mqtt;
    return { [mqtt](const QString& id, std::function<void(const QVariantMap&)> fn) {
                return PanelCommands::listenParameters(mqtt, id, std::move(fn));
            },
        [](const QString& id, int command, const QList<int>& payload) {
            return PanelCommands::send(id, command, payload);
        } };
}
