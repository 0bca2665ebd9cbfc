#pragma once

#include "models/measurement_model.h"

#include <optional>

// The generic AC record of an A-family code without a record of its own.
struct ACVoltageCurrentPowerFields {
    double voltage = 0.0;
    double current = 0.0;
    double power = 0.0;
    double frequency = 0.0;
};

class ACVoltageCurrentPowerMeasurement final : public MeasurementModel, public ACVoltageCurrentPowerFields
{
public:
    ACVoltageCurrentPowerMeasurement() = default;
    ACVoltageCurrentPowerMeasurement(
        const QString& deviceId, const QDateTime& timestamp, ACVoltageCurrentPowerFields fields)
        : MeasurementModel(deviceId, timestamp)
        , ACVoltageCurrentPowerFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static ACVoltageCurrentPowerMeasurement fromJson(const nlohmann::json& map);
};

// A6, A7.
struct SinglePhaseACFields {
    qint64 acvValue = 0; // voltage, µV
    qint64 accValue = 0; // current, nA
    qint64 acpValue = 0; // active power, mW
    qint64 acsValue = 0; // apparent power, 0.001 VA
    qint64 accosValue = 0; // power factor, thousandths
    qint64 aceValue = 0; // energy, Wh
    std::optional<qint64> freqValue = {}; // frequency, 0.01 Hz; may be absent
};

class SinglePhaseACMeasurement final : public MeasurementModel, public SinglePhaseACFields
{
public:
    SinglePhaseACMeasurement() = default;
    SinglePhaseACMeasurement(const QString& deviceId, const QDateTime& timestamp, SinglePhaseACFields fields)
        : MeasurementModel(deviceId, timestamp)
        , SinglePhaseACFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static SinglePhaseACMeasurement fromJson(const nlohmann::json& map);
};

// A8, A9. The field names are the cache keys.
struct ThreePhaseACFields {
    qint64 acygzdl = 0; // total active energy, 0.01 kWh
    qint64 acwgzdl = 0; // total reactive energy, 0.01 kVarh
    qint64 aczyggl = 0; // total active power, 0.1 W
    qint64 aczwggl = 0; // total reactive power, 0.1 Var
    // Phase A: voltage 0.1 V, current mA, active 0.1 W, reactive 0.1 Var,
    // power factor thousandths, active energy 0.01 kWh, reactive energy 0.01 kVarh.
    qint64 acav = 0, acac = 0, acayggl = 0, acawggl = 0, acae = 0, acaygdl = 0, acawgdl = 0;
    qint64 acbv = 0, acbc = 0, acbyggl = 0, acbwggl = 0, acbe = 0, acbygdl = 0, acbwgdl = 0;
    qint64 accv = 0, accc = 0, accyggl = 0, accwggl = 0, acce = 0, accygdl = 0, accwgdl = 0;
    qint64 acpl = 0; // frequency, 0.01 Hz
    qint64 acnc = 0; // neutral current, mA (A9; 0 on A8)
    // Phase temperatures, 0.1 ℃; absent on A8 and for a missing sensor.
    std::optional<qint64> acwda = {}, acwdb = {}, acwdc = {};
};

class ThreePhaseACMeasurement final : public MeasurementModel, public ThreePhaseACFields
{
public:
    ThreePhaseACMeasurement() = default;
    ThreePhaseACMeasurement(const QString& deviceId, const QDateTime& timestamp, ThreePhaseACFields fields)
        : MeasurementModel(deviceId, timestamp)
        , ThreePhaseACFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static ThreePhaseACMeasurement fromJson(const nlohmann::json& map);
    // The service's last data uses the cache keys but any number (truncated);
    // the time stamp and id come from the device record.
    static ThreePhaseACMeasurement _fromCloudJson(
        const nlohmann::json& map, QString deviceId, QDateTime timestamp);
};
