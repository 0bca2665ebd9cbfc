#pragma once

#include "models/device_identity.h"
#include "models/exceed_limit.h"
#include "models/measurement_model.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What copyWith may change; a field left empty keeps its old value, so none of
// these can be cleared through copyWith.
struct DeviceModelChanges {
    std::optional<qint64> alertPoints = {};
    std::optional<int> batteryPercent = {};
    std::optional<bool> deviceOnline = {};
    std::optional<QString> deviceVersion = {};
    std::optional<ExceedLimitV2> exceedLimitV2 = {};
    std::optional<bool> isCharging = {};
    MeasurementPtr lastMeasurement = {}; // null keeps the old one
    std::optional<QDateTime> lastUpdateTime = {};
    std::optional<int> h5CanBaudCode = {};
    std::optional<qint64> h5CanRxCumulative = {};
    std::optional<int> h5CurrentFunction = {};
    std::optional<int> h5Pwm1Duty = {};
    std::optional<int> h5Pwm2Duty = {};
    std::optional<int> h5PwmFreq = {};
    std::optional<int> h5UartBaud = {};
    std::optional<qint64> h5UartRxCumulative = {};
};

// One device bound to the signed-in account. Two JSON forms: the cloud form
// (one entry of the service's device list, fromJsonV2) and the cache form
// (toJson / fromJson). Neither carries the fields from exceedLimitV2 down;
// the registry fills them from the limit query and the device's own reports.
//
// Both readers throw JsonFormatError on a wrong type; the cloud reader catches
// and logs failures inside "last_data" and the three dates, the cache reader
// those of the three dates.
class DeviceModel
{
public:
    DeviceModel() = default;
    // connectionType is derived from the id.
    DeviceModel(QString deviceId, QString deviceName, QString deviceType);

    QString deviceType; // model code
    ConnectionType connectionType = ConnectionType::unknown;
    QString deviceName;
    QString deviceId;
    bool deviceOnline = false;
    QString deviceRemarks;
    MeasurementPtr lastMeasurement; // null: none
    std::optional<qint64> groupId;
    std::optional<QString> groupName;
    std::optional<QString> address;
    std::optional<QDateTime> lastUpdateTime;
    std::optional<QDateTime> deviceBindDate;
    qint64 alertPoints = 0;
    bool isShared = false;
    std::optional<QString> sharePhoneNumber;
    std::optional<QDateTime> expireDate;
    bool allowControl = false;
    std::optional<ExceedLimitV2> exceedLimitV2;
    std::optional<QString> deviceVersion;
    std::optional<int> batteryPercent;
    bool isCharging = false;
    std::optional<int> h5CurrentFunction;
    std::optional<int> h5UartBaud;
    std::optional<qint64> h5UartRxCumulative;
    std::optional<int> h5CanBaudCode;
    std::optional<qint64> h5CanRxCumulative;
    std::optional<int> h5PwmFreq;
    std::optional<int> h5Pwm1Duty;
    std::optional<int> h5Pwm2Duty;

    DeviceModel copyWith(const DeviceModelChanges& changes) const;

    // Cloud reader: one entry of the device list.
    static DeviceModel fromJsonV2(const nlohmann::json& j);
    // The measurement that the service's last data of a device gives, or null
    // when the map lacks the keys of its model. Throws JsonFormatError on a
    // wrong type inside the map.
    static MeasurementPtr _parseLastDataFromV2(const nlohmann::json& lastData, const QString& modelCode,
        const QString& deviceId, const std::optional<QDateTime>& time);

    // Cache form.
    nlohmann::ordered_json toJson() const;
    static DeviceModel fromJson(const nlohmann::json& j);

    // "UNKNOWN" for an id shorter than 2 characters, else its first two upper-cased.
    static QString _extractDeviceTypeFromId(const QString& deviceId);
};

Q_DECLARE_METATYPE(DeviceModel)
