/*
 * Reads the facts encoded in a device id by position, converts connection types to and from their
 * cached names, and checks ids before they become part of a path or key.
 */
#include "models/device_identity.h"

ConnectionType ConnectionTypeUtil::fromDeviceId(const QString& deviceId)
{
    // Must come before at(2), which is out of range on a shorter id. "D9a0000000" passes and gives
    // wifi.
    if (deviceId.size() < 3)
        return ConnectionType::unknown;
    const QChar c = deviceId.at(2).toUpper();
    if (c == QLatin1Char('A'))
        return ConnectionType::wifi;
    if (c == QLatin1Char('B'))
        return ConnectionType::lte4g;
    return ConnectionType::unknown;
}

QString ConnectionTypeUtil::name(ConnectionType type)
{
    switch (type) {
    case ConnectionType::wifi:
        return QStringLiteral("wifi");
    case ConnectionType::lte4g:
        return QStringLiteral("lte4g");
    case ConnectionType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

bool ConnectionTypeUtil::fromName(const QString& text, ConnectionType* type)
{
    // Searches through name(), so the two directions cannot disagree. A new connection type must
    // join this list as well as the switch. When nothing matches, *type is left untouched.
    for (ConnectionType t : { ConnectionType::wifi, ConnectionType::lte4g, ConnectionType::unknown }) {
        if (name(t) == text) {
            *type = t;
            return true;
        }
    }
    return false;
}

QString ConnectionTypeUtil::printed(ConnectionType type)
{
    return QStringLiteral("ConnectionType.") + name(type);
}

QString DeviceId::modelCode(const QString& deviceId)
{
    if (deviceId.size() < 2)
        return QStringLiteral("UNKNOWN");
    return deviceId.left(2).toUpper();
}

bool DeviceId::isSafeForPath(const QString& deviceId)
{
    if (deviceId.isEmpty() || deviceId.size() > 32)
        return false;
    for (QChar c : deviceId) {
        const char16_t u = c.unicode();
        // Explicit ASCII ranges, because QChar's own letter test would also accept letters such as
        // "é". Dots and slashes fail, so ".." is refused.
        const bool alnum = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alnum)
            return false;
    }
    return true;
}

QString DeviceId::unsafeIdError(const QString& deviceId)
{
    // A refused id may be of any length, so only its first 64 characters are quoted.
    return QStringLiteral("设备ID不合法，只允许1到32位字母或数字: ") + deviceId.left(64);
}
