#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class ApiService;

// The network report the service last stored for a device: when it was made,
// the kind of connection, and the values "mac", "ip", "imei", "iccid" and
// "phone" (a missing or non-text value reads as empty).
class DeviceNetworkInfo
{
public:
    struct Report {
        QString updateTime;
        QString netType;
        QVariantMap values;
    };

    // Asks the ApiService instance installed at the moment of each request.
    DeviceNetworkInfo() = default;
    explicit DeviceNetworkInfo(ApiService& api)
        : m_api(&api)
    {
    }

    // None when the request fails or the answer is not code 0 with a data object.
    QCoro::Task<std::optional<Report>> load(QString deviceId) const;

private:
    ApiService* m_api = nullptr;
};
