#pragma once

#include "models/json_format_error.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>

class MeasurementModel;
// Records are immutable once built and shared between the streams, the registry
// and the views.
using MeasurementPtr = std::shared_ptr<const MeasurementModel>;

// One reading of one device, held as integers in the device's own units (each
// subclass names its raw units). A record is made and dropped per received
// frame: the subclasses are final and build inline, so that neither takes a
// call beyond the time stamp's own. Every subclass has a cache form: an object
// beginning with "deviceId" and "timestamp" (ISO-8601), then its own keys.
//
// Cache readers (each subclass's static fromJson) throw JsonFormatError on a
// key of the wrong type or a time stamp that does not parse. A JSON null counts
// as an absent key. An absent "timestamp" gives the present local time.
class MeasurementModel
{
public:
    virtual ~MeasurementModel() = default;

    QString deviceId;
    QDateTime timestamp;

    virtual nlohmann::ordered_json toJson() const = 0;

    // Chooses the class by model code (first letter for H, D, A and E) and reads
    // map with it. Never fails by itself; the class's reader may throw.
    static MeasurementPtr fromJson(const nlohmann::json& map, const QString& modelCode);

protected:
    MeasurementModel() = default;
    // Inline: records of the live path are built at the frame rate.
    MeasurementModel(const QString& deviceId, const QDateTime& timestamp)
        : deviceId(deviceId)
        , timestamp(timestamp)
    {
    }
    MeasurementModel(const MeasurementModel&) = default;
    MeasurementModel& operator=(const MeasurementModel&) = default;

    // The two leading keys of every cache form.
    nlohmann::ordered_json baseJson() const;
    // Reads "deviceId" and "timestamp" into this record.
    void readBase(const nlohmann::json& map);
};

// The record of a model without one of its own (U4, unknown codes) when a
// cached value is read back.
class BasicMeasurement : public MeasurementModel
{
public:
    BasicMeasurement() = default;
    BasicMeasurement(const QString& deviceId, const QDateTime& timestamp);

    nlohmann::ordered_json toJson() const override;
    static BasicMeasurement fromJson(const nlohmann::json& map);
};
