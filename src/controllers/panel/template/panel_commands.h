#pragma once

#include "platform/broadcast.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class MqttMessageService;

// The command path of the live panels' sheets, dialogs and device pages.
namespace PanelCommands
{

// Listens to the device's parameter stream through the page's broker
// service (nothing without one).
Subscription listenParameters(
    MqttMessageService* mqtt, const QString& deviceId, std::function<void(const QVariantMap&)> onMessage);
// One command through the live link without a reply wait (queries); sends
// nothing while it is not connected. True when the frame left.
bool send(const QString& deviceId, int command, const QList<int>& payload);
// The message is of this type and its "success" is exactly true.
bool isSuccess(const QVariantMap& message, const QString& type);

}
