#pragma once

#include "models/measurement_model.h"

#include <QList>

// D4, D5, D6.
struct DCVoltageCurrentFields {
    qint64 dcvValue = 0; // voltage, µV
    qint64 dcmaValue = 0; // current of the mA channel, nA
    qint64 dcaValue = 0; // current of the A channel, nA
};

class DCVoltageCurrentMeasurement final : public MeasurementModel, public DCVoltageCurrentFields
{
public:
    DCVoltageCurrentMeasurement() = default;
    DCVoltageCurrentMeasurement(
        const QString& deviceId, const QDateTime& timestamp, DCVoltageCurrentFields fields)
        : MeasurementModel(deviceId, timestamp)
        , DCVoltageCurrentFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static DCVoltageCurrentMeasurement fromJson(const nlohmann::json& map);
};

// D9.
struct TransmitterFields {
    qint64 channel = 0; // input mode: 0, 2 voltage; others current; 0, 1 carry a converted value
    qint64 measuredValue = 0; // µV on a voltage mode, µA on a current mode
    qint64 convertedRawValue = 0; // magnitude of the converted value in 10^-decimals
    qint64 convertedSign = 0; // 1 when the converted value is negative
    qint64 decimals = 0; // decimal places of the converted value
    QString unit = {}; // unit text of the converted value, cleaned

    // The input modes, in the one place that says them: the record's own
    // texts below and the family catalogue's quantities read these.
    static constexpr bool measuresVoltage(qint64 mode) { return mode == 0 || mode == 2; }
    static constexpr bool carriesConversion(qint64 mode) { return mode == 0 || mode == 1; }
};

class TransmitterMeasurement final : public MeasurementModel, public TransmitterFields
{
public:
    TransmitterMeasurement() = default;
    // unit is passed through cleanUnitString.
    TransmitterMeasurement(const QString& deviceId, const QDateTime& timestamp, TransmitterFields fields);

    nlohmann::ordered_json toJson() const override;
    static TransmitterMeasurement fromJson(const nlohmann::json& map);

    // convertedRawValue / 10^decimals (decimals ≤ 0 divide by 1), negated by convertedSign.
    double convertedValue() const;
    // With `decimals` places (at most 20) on channels 0 and 1, else "--".
    QString convertedValueDisplay() const;
    // "V" on channels 0 and 2, else "mA".
    QString measuredValueUnit() const;
};

// D3, A3.
struct SingleVoltageFields {
    qint64 voltageValue = 0; // mV
};

class SingleVoltageMeasurement final : public MeasurementModel, public SingleVoltageFields
{
public:
    SingleVoltageMeasurement() = default;
    SingleVoltageMeasurement(const QString& deviceId, const QDateTime& timestamp, SingleVoltageFields fields)
        : MeasurementModel(deviceId, timestamp)
        , SingleVoltageFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static SingleVoltageMeasurement fromJson(const nlohmann::json& map);
};

// D7: two channels with energy counters.
struct MultiChannelDCFields {
    qint64 dcv1Value = 0; // channel 1 voltage, mV
    qint64 dci1Value = 0; // channel 1 current, mA
    qint64 dcp1Value = 0; // channel 1 power, 0.01 W
    qint64 dce1ForwardValue = 0; // channel 1 forward energy, Wh
    qint64 dce1ReverseValue = 0; // channel 1 reverse energy, Wh
    qint64 dcv2Value = 0;
    qint64 dci2Value = 0;
    qint64 dcp2Value = 0;
    qint64 dce2ForwardValue = 0;
    qint64 dce2ReverseValue = 0;
};

class MultiChannelDCMeasurement final : public MeasurementModel, public MultiChannelDCFields
{
public:
    MultiChannelDCMeasurement() = default;
    MultiChannelDCMeasurement(
        const QString& deviceId, const QDateTime& timestamp, MultiChannelDCFields fields)
        : MeasurementModel(deviceId, timestamp)
        , MultiChannelDCFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static MultiChannelDCMeasurement fromJson(const nlohmann::json& map);
};

// D8: battery pack of up to 32 cells.
struct BatteryVoltageFields {
    static constexpr int kCells = 32;
    static constexpr qint64 kNoSensor = 65535;

    qint64 cellCount = 0; // cells in series, 0..32
    qint64 currentRaw = 0; // pack current, 0.01 A
    qint64 temp1Raw = 0; // 0.1 ℃; kNoSensor = no sensor
    qint64 temp2Raw = 0; // 0.1 ℃; kNoSensor = no sensor
    qint64 totalVoltageRaw = 0; // pack voltage, 0.01 V
    QList<qint64> cellVoltageRaw = QList<qint64>(kCells, 0); // mV, cell 1 first
};

class BatteryVoltageMeasurement final : public MeasurementModel, public BatteryVoltageFields
{
public:
    BatteryVoltageMeasurement() = default;
    // cellVoltageRaw is padded with zeros or cut to exactly 32 entries.
    BatteryVoltageMeasurement(
        const QString& deviceId, const QDateTime& timestamp, BatteryVoltageFields fields);

    nlohmann::ordered_json toJson() const override;
    static BatteryVoltageMeasurement fromJson(const nlohmann::json& map);

    // All 32 cells in volts; the caller takes the first cellCount.
    QList<double> cellVoltages() const;
};

// G4, and the H5 in its signal-source mode.
struct DCSignalSourceFields {
    qint64 voltageRaw = 0; // output voltage, 0.1 V
    qint64 currentMaRaw = 0; // output current, 0.1 mA
};

class DCSignalSourceMeasurement final : public MeasurementModel, public DCSignalSourceFields
{
public:
    DCSignalSourceMeasurement() = default;
    DCSignalSourceMeasurement(
        const QString& deviceId, const QDateTime& timestamp, DCSignalSourceFields fields)
        : MeasurementModel(deviceId, timestamp)
        , DCSignalSourceFields(fields)
    {
    }

    nlohmann::ordered_json toJson() const override;
    static DCSignalSourceMeasurement fromJson(const nlohmann::json& map);
};
