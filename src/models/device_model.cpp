/*
 * Builds a device record, copies it with changes, and converts it to and from the cached JSON. The
 * constructor derives the connection type from the id, and fromJson goes through that constructor
 * before it overlays the stored values. Battery, version, limit and H5 values can be changed
 * through copyWith but are not part of the cached form, so a device read back from JSON does not
 * have them.
 */
#include "models/device_model.h"

#include "models/json_reader.h"

#include <QDebug>

#include <nlohmann/json.hpp>

namespace jr = json_reader;

// Inside the initialisers the names mean the parameters. Members are initialised in the order the
// class declares them, so connectionType must stay declared before deviceId; otherwise it would be
// derived from a string already moved away.
DeviceModel::DeviceModel(QString deviceId, QString deviceName, QString deviceType)
    : deviceType(std::move(deviceType))
    , connectionType(ConnectionTypeUtil::fromDeviceId(deviceId))
    , deviceName(std::move(deviceName))
    , deviceId(std::move(deviceId))
{
}

QString DeviceModel::_extractDeviceTypeFromId(const QString& deviceId)
{
    return DeviceId::modelCode(deviceId);
}

// An empty member of the changes means "keep the current value", so this method cannot reset a
// field to none. Plain fields such as alertPoints are unwrapped with *, while fields that may be
// empty take the holder itself.
DeviceModel DeviceModel::copyWith(const DeviceModelChanges& c) const
{
    DeviceModel d = *this;
    if (c.alertPoints)
        d.alertPoints = *c.alertPoints;
    if (c.batteryPercent)
        d.batteryPercent = c.batteryPercent;
    if (c.deviceOnline)
        d.deviceOnline = *c.deviceOnline;
    if (c.deviceVersion)
        d.deviceVersion = c.deviceVersion;
    if (c.exceedLimitV2)
        d.exceedLimitV2 = c.exceedLimitV2;
    if (c.isCharging)
        d.isCharging = *c.isCharging;
    if (c.lastMeasurement)
        d.lastMeasurement = c.lastMeasurement;
    if (c.lastUpdateTime)
        d.lastUpdateTime = c.lastUpdateTime;
    if (c.h5CanBaudCode)
        d.h5CanBaudCode = c.h5CanBaudCode;
    if (c.h5CanRxCumulative)
        d.h5CanRxCumulative = c.h5CanRxCumulative;
    if (c.h5CurrentFunction)
        d.h5CurrentFunction = c.h5CurrentFunction;
    if (c.h5Pwm1Duty)
        d.h5Pwm1Duty = c.h5Pwm1Duty;
    if (c.h5Pwm2Duty)
        d.h5Pwm2Duty = c.h5Pwm2Duty;
    if (c.h5PwmFreq)
        d.h5PwmFreq = c.h5PwmFreq;
    if (c.h5UartBaud)
        d.h5UartBaud = c.h5UartBaud;
    if (c.h5UartRxCumulative)
        d.h5UartRxCumulative = c.h5UartRxCumulative;
    return d;
}

namespace
{

// convert runs only when there is a value, so the converters need no case for an empty one.
template <class T, class F> nlohmann::ordered_json orNull(const std::optional<T>& v, F convert)
{
    return v ? nlohmann::ordered_json(convert(*v)) : nlohmann::ordered_json(nullptr);
}

std::string timeText(const QDateTime& t)
{
    return jr::isoTime(t).toStdString();
}
std::string str(const QString& t)
{
    return t.toStdString();
}

// A date of the cache form; a failure is logged and leaves the field none.
std::optional<QDateTime> cachedTime(const nlohmann::json& j, const char* key, const char16_t* failureLine)
{
    // Only JsonFormatError is caught, so one bad date costs that date and not the whole device.
    // Other exceptions pass through.
    try {
        return jr::optTime(j, key);
    } catch (const JsonFormatError& e) {
        qDebug().noquote() << QString::fromUtf16(failureLine) + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}

nlohmann::ordered_json DeviceModel::toJson() const
{
    // Room for every key from the start: the object's list of pairs would
    // otherwise grow five times, and each time copy what it holds (the
    // measurement's object among it), since a pair with a const key is copied,
    // not moved. A list of thousands of devices is written this way.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // One slot for each key assigned below, so a new key should raise the number. get_ref requires
    // j to be an object already, hence the explicit object() before it.
    j.get_ref<nlohmann::ordered_json::object_t&>().reserve(17);
    j["DeviceType"] = str(deviceType);
    j["DeviceName"] = str(deviceName);
    j["DeviceId"] = str(deviceId);
    j["DeviceOnline"] = deviceOnline;
    j["DeviceRemarks"] = str(deviceRemarks);
    // toJson is virtual, so the concrete record writes its own keys here.
    j["LastMeasurement"] = lastMeasurement ? lastMeasurement->toJson() : nlohmann::ordered_json(nullptr);
    j["groupId"] = orNull(groupId, [](qint64 v) { return v; });
    j["groupName"] = orNull(groupName, str);
    j["address"] = orNull(address, str);
    j["lastUpdateTime"] = orNull(lastUpdateTime, timeText);
    j["deviceBindDate"] = orNull(deviceBindDate, timeText);
    j["connectionType"] = str(ConnectionTypeUtil::name(connectionType));
    j["alertPoints"] = alertPoints;
    j["isShared"] = isShared;
    j["sharePhoneNumber"] = orNull(sharePhoneNumber, str);
    j["expireDate"] = orNull(expireDate, timeText);
    j["allowControl"] = allowControl;
    return j;
}

DeviceModel DeviceModel::fromJson(const nlohmann::json& j)
{
    // The stored DeviceType is not read: the type is derived again from the id, so "D9A0000000"
    // gives "D9" whatever the cache says.
    const QString id = jr::text(j, "DeviceId");
    DeviceModel d(id, jr::text(j, "DeviceName"), _extractDeviceTypeFromId(id));
    // A recognised stored name overrides the type derived from the id. An unknown name leaves the
    // derived one in place, and t is read only after fromName has set it.
    if (const auto name = jr::optText(j, "connectionType")) {
        ConnectionType t;
        if (ConnectionTypeUtil::fromName(*name, &t))
            d.connectionType = t;
    }
    if (const auto* m = jr::find(j, "LastMeasurement")) {
        // Stricter than the dates: a string or an array here throws, and the whole device fails to
        // load.
        if (!m->is_object())
            throw JsonFormatError("\"LastMeasurement\" must be an object, got " + jr::typeName(*m));
        // The device type selects how the record is read, so it must already be set; the
        // constructor call above did that.
        d.lastMeasurement = MeasurementModel::fromJson(*m, d.deviceType);
    }
    d.lastUpdateTime = cachedTime(j, "lastUpdateTime", u"解析lastUpdateTime失败: ");
    d.deviceBindDate = cachedTime(j, "deviceBindDate", u"解析deviceBindDate失败: ");
    d.expireDate = cachedTime(j, "expireDate", u"解析expireDate失败: ");
    // From here on the readers are called without cachedTime's catch, so a JsonFormatError from
    // one of them leaves this method and no device is returned.
    d.deviceOnline = jr::boolean(j, "DeviceOnline");
    d.deviceRemarks = jr::text(j, "DeviceRemarks");
    d.groupId = jr::optInteger(j, "groupId");
    d.groupName = jr::optText(j, "groupName");
    d.address = jr::optText(j, "address");
    d.alertPoints = jr::integer(j, "alertPoints");
    d.isShared = jr::boolean(j, "isShared");
    d.sharePhoneNumber = jr::optText(j, "sharePhoneNumber");
    d.allowControl = jr::boolean(j, "allowControl");
    return d;
}
