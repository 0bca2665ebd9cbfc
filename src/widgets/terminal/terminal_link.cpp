#include "widgets/terminal/terminal_link.h"

#include "widgets/panel/panel_commands.h"

TerminalLink panelTerminalLink()
{
    return { [](const QString& id, std::function<void(const QVariantMap&)> fn) {
                return PanelCommands::listenParameters(id, std::move(fn));
            },
        [](const QString& id, int command, const QList<int>& payload) {
            return PanelCommands::send(id, command, payload);
        } };
}
