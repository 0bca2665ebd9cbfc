#pragma once

#include "models/measurement_model.h"

// E6.
struct TemperatureHumidityFields {
    qint64 tempValue = 0; // 0.001 ℃
    qint64 humidityValue = 0; // relative humidity, 0.001 %
};

class TemperatureHumidityMeasurement final : public MeasurementModel, public TemperatureHumidityFields
{
public:
    TemperatureHumidityMeasurement() = default;
    TemperatureHumidityMeasurement(
        const QString& deviceId, const QDateTime& timestamp, TemperatureHumidityFields fields)
        : MeasurementModel(deviceId, timestamp)
        , TemperatureHumidityFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static TemperatureHumidityMeasurement fromJson(const nlohmann::json& map);
};

// E5.
struct TwoChannelTemperatureFields {
    qint64 temp1 = 0; // probe 1, 0.001 ℃
    qint64 temp2 = 0; // probe 2, 0.001 ℃
};

class TwoChannelTemperatureMeasurement final : public MeasurementModel, public TwoChannelTemperatureFields
{
public:
    TwoChannelTemperatureMeasurement() = default;
    TwoChannelTemperatureMeasurement(
        const QString& deviceId, const QDateTime& timestamp, TwoChannelTemperatureFields fields)
        : MeasurementModel(deviceId, timestamp)
        , TwoChannelTemperatureFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static TwoChannelTemperatureMeasurement fromJson(const nlohmann::json& map);
};
