#pragma once

#include "platform/broadcast.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The command path of the live panels' sheets, dialogs and device pages.
namespace PanelCommands
{

// Listens to the device's parameter stream (nothing without a live link).
Subscription listenParameters(const QString& deviceId, std::function<void(const QVariantMap&)> onMessage);
// One command through the live link without a reply wait (queries); sends
// nothing while it is not connected. True when the frame left.
bool send(const QString& deviceId, int command, const QList<int>& payload);
// The message is of this type and its "success" is exactly true.
bool isSuccess(const QVariantMap& message, const QString& type);

}
