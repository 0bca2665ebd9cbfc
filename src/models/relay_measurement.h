#pragma once

#include "models/measurement_model.h"

// R5: the frame decoder builds none; the relay panel does when it learns the state.
struct RelayFields {
    qint64 relayStatus = 0; // bit 0: relay 1 on; bit 1: relay 2 on
};

class RelayMeasurement final : public MeasurementModel, public RelayFields
{
public:
    RelayMeasurement() = default;
    RelayMeasurement(const QString& deviceId, const QDateTime& timestamp, RelayFields fields)
        : MeasurementModel(deviceId, timestamp)
        , RelayFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static RelayMeasurement fromJson(const nlohmann::json& map);
};
