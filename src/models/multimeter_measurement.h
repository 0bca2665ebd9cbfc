#pragma once

#include "models/measurement_model.h"

// The older multimeter record, read only from a cache entry without the newer keys.
struct MultimeterFields {
    qint64 measuredFun = 0; // measuring function code
    qint64 measuredValue = 0; // reading, as the service gave it
};

class MultimeterMeasurement final : public MeasurementModel, public MultimeterFields
{
public:
    MultimeterMeasurement() = default;
    MultimeterMeasurement(const QString& deviceId, const QDateTime& timestamp, MultimeterFields fields)
        : MeasurementModel(deviceId, timestamp)
        , MultimeterFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    // Integer values are taken; anything else (absent, real, text) gives 0.
    static MultimeterMeasurement fromJson(const nlohmann::json& map);
};

// One reading of the H4 multimeter, or of the H5 in its multimeter modes.
struct MultimeterNoLcdFields {
    qint64 frequency = 0; // the frame's 16-bit frequency value, kept and cached, never shown
    qint64 gear = 0; // measuring function (gear) code 1..14; anything else is idle
    qint64 sign = 0; // 1 when the reading is negative
    qint64 rawValue = 0; // magnitude in the unit `unit` names; kOverload = overload
    qint64 unit = 0; // unit code; 0: already in the gear's base unit
};

class MultimeterNoLcdMeasurement final : public MeasurementModel, public MultimeterNoLcdFields
{
public:
    static constexpr qint64 kOverload = 0xFFFFFFFFLL;

    MultimeterNoLcdMeasurement() = default;
    MultimeterNoLcdMeasurement(
        const QString& deviceId, const QDateTime& timestamp, MultimeterNoLcdFields fields)
        : MeasurementModel(deviceId, timestamp)
        , MultimeterNoLcdFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    // "rawValue" may be any number (truncated); without it "measured_value"
    // gives magnitude and sign; "gear" falls back to "measured_fun".
    static MultimeterNoLcdMeasurement fromJson(const nlohmann::json& map);

    // Text with unit, e.g. "-1.5000 V", "O.L", "----".
    QString displayValueString() const;
    // The gear's Chinese name; "空闲" for 0 and unknown gears.
    QString gearDisplayName() const;
    static QString gearDisplayName(qint64 gear);
    // The signed reading in the gear's base unit as a real; overload gives 0.
    double numericValueForLimit() const;
    // The signed reading in the gear's base unit as an integer (µV, nA, µΩ,
    // µW, 0.001 ℃), or kOverload unchanged.
    qint64 baseUnitValue() const { return _clzData(); }

private:
    // The signed reading in the gear's base unit (µV, nA, µΩ, µW, 0.001 ℃), or
    // kOverload. Saturates instead of overflowing on absurd inputs.
    qint64 _clzData() const;
};
