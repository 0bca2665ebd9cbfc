#pragma once

#include <QString>

// How a device reaches the service; the third character of its id tells it.
enum class ConnectionType { wifi, lte4g, unknown };

class ConnectionTypeUtil
{
public:
    // Third character "A"/"a": wifi; "B"/"b": lte4g; anything else, or an id
    // shorter than 3 characters: unknown.
    static ConnectionType fromDeviceId(const QString& deviceId);
    // The cached form: "wifi", "lte4g", "unknown".
    static QString name(ConnectionType type);
    // The value whose name equals text exactly, or false.
    static bool fromName(const QString& text, ConnectionType* type);
    // The printed form: "ConnectionType." followed by the name.
    static QString printed(ConnectionType type);
};

// Device ids are 10 ASCII characters: model code (2), connection letter, rest.
class DeviceId
{
public:
    // The first two characters upper-cased, or "UNKNOWN" for a shorter id.
    static QString modelCode(const QString& deviceId);

    // Whether an id may become a file or folder name or a preference-key
    // suffix: 1 to 32 ASCII letters and digits, nothing else. Every place that
    // builds a path or a per-device key from an id refuses anything else.
    static bool isSafeForPath(const QString& deviceId);
    // The error text for a refused id.
    static QString unsafeIdError(const QString& deviceId);
};
