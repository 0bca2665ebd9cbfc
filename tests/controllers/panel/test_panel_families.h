#pragma once

// Descriptors of the measuring-panel template that exercise what the product
// families built so far do not use: a group of three series with absent
// values in fixed slots, a key that empties the buffer, marking that lets
// readings in, a parameter handler with per-page state, and list columns and
// a CSV header that follow the rows. Fixtures, not product families.
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/ac_measurements.h"
#include "models/multimeter_measurement.h"

#include <nlohmann/json.hpp>

namespace paneltest
{

template <class T> const T* as(const MeasurementModel& m)
{
    return dynamic_cast<const T*>(&m);
}

// Three phases of voltage (always present) and of temperature (absent on A8
// and for a missing sensor), 200 fixed slots, padded.
inline PanelCoreFamily threePhaseFixture()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("three-phase fixture");
    f.modelCodes = { QStringLiteral("A8"), QStringLiteral("A9") };
    f.accepts = [](const MeasurementModel& m) { return as<ThreePhaseACMeasurement>(m) != nullptr; };
    auto phase = [](const char* key, quint32 argb, qint64 ThreePhaseACFields::*field) {
        return PanelSeries { QString::fromLatin1(key), argb,
            [field](const MeasurementModel& m) -> std::optional<double> {
                return double(as<ThreePhaseACMeasurement>(m)->*field) / 10.0;
            } };
    };
    auto temperature = [](const char* key, quint32 argb, std::optional<qint64> ThreePhaseACFields::*field) {
        return PanelSeries { QString::fromLatin1(key), argb,
            [field](const MeasurementModel& m) -> std::optional<double> {
                const std::optional<qint64>& v = as<ThreePhaseACMeasurement>(m)->*field;
                return v ? std::optional<double>(double(*v) / 10.0) : std::nullopt;
            } };
    };
    PanelQuantity voltage;
    voltage.key = QStringLiteral("voltage");
    voltage.unit = QStringLiteral("V");
    voltage.group = { phase("phase_a", 0xFFF44336, &ThreePhaseACFields::acav),
        phase("phase_b", 0xFFFFC107, &ThreePhaseACFields::acbv),
        phase("phase_c", 0xFF2196F3, &ThreePhaseACFields::accv) };
    PanelQuantity temperatures;
    temperatures.key = QStringLiteral("temperature");
    temperatures.unit = QStringLiteral("℃");
    temperatures.group = { temperature("phase_a", 0xFFF44336, &ThreePhaseACFields::acwda),
        temperature("phase_b", 0xFFFFC107, &ThreePhaseACFields::acwdb),
        temperature("phase_c", 0xFF2196F3, &ThreePhaseACFields::acwdc) };
    f.quantities = { voltage, temperatures };
    f.openCommands = { PanelCommand { 0x0F03, {} }, PanelCommand { 0x0F06, {} } };
    f.thinning = PanelThinning { 200, true, true };
    f.signFields = {
        { "acav",
            [](const MeasurementModel& m) {
                return nlohmann::ordered_json(as<ThreePhaseACMeasurement>(m)->acav);
            } },
        { "acwda",
            [](const MeasurementModel& m) {
                return PanelSign::orNull(as<ThreePhaseACMeasurement>(m)->acwda);
            } },
    };
    return f;
}

// A multimeter whose gear empties the buffer, marking that does not stop the
// readings and marks the entry shown in its dialog, the buffer dropping its
// oldest entries above 2000, and "multimeterParams" read into the page state.
inline PanelCoreFamily gearFixture()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("gear fixture");
    f.modelCodes = { QStringLiteral("H4") };
    f.accepts = [](const MeasurementModel& m) { return as<MultimeterNoLcdMeasurement>(m) != nullptr; };
    PanelQuantity value;
    value.key = QStringLiteral("measured_value");
    value.value
        = [](const MeasurementModel& m) { return double(as<MultimeterNoLcdMeasurement>(m)->rawValue); };
    f.quantities = { value };
    f.openCommands = { PanelCommand { 0x0806, {} }, PanelCommand { 0x0803, {} } };
    f.buffer.overflow = PanelBufferPolicy::Overflow::DropOldest;
    f.buffer.resetKey
        = [](const MeasurementModel& m) { return QVariant(as<MultimeterNoLcdMeasurement>(m)->gear); };
    f.marking = PanelMarkPolicy { false, PanelMarkPolicy::Target::Identity };
    f.parameterHandlers = { PanelParameterHandler {
        QStringLiteral("multimeterParams"), [](const QVariantMap& message, MeasuringPanelBase& core) {
            core.familyState().insert(QStringLiteral("gear"), message.value(QStringLiteral("gear")));
            return true;
        } } };
    return f;
}

// A single-phase collector whose list has a frequency column only while the
// newest listed row has a frequency, and whose CSV header has one only when
// the oldest exported entry has it.
inline PanelCoreFamily singlePhaseFixture()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("single-phase fixture");
    f.modelCodes = { QStringLiteral("A6"), QStringLiteral("A7") };
    f.accepts = [](const MeasurementModel& m) { return as<SinglePhaseACMeasurement>(m) != nullptr; };
    PanelQuantity voltage;
    voltage.key = QStringLiteral("voltage");
    voltage.value
        = [](const MeasurementModel& m) { return double(as<SinglePhaseACMeasurement>(m)->acvValue) / 1e6; };
    f.quantities = { voltage };
    auto hasFrequency = [](const MarkedMeasurement& e) {
        return as<SinglePhaseACMeasurement>(*e.measurement)->freqValue.has_value();
    };
    f.listColumns = [hasFrequency](const DeviceSettings&, const std::vector<MarkedMeasurement>& rows,
                        const MeasuringPanelBase*) {
        QList<PanelListColumn> c { PanelListColumn {
            QStringLiteral("voltage"), 1.0, [](const MarkedMeasurement& e, const DeviceModel*) {
                return QString::number(
                    double(as<SinglePhaseACMeasurement>(*e.measurement)->acvValue) / 1e6, 'f', 1);
            } } };
        if (!rows.empty() && hasFrequency(rows.front()))
            c << PanelListColumn { QStringLiteral("frequency"), 1.0,
                [](const MarkedMeasurement& e, const DeviceModel*) {
                    const auto& f = as<SinglePhaseACMeasurement>(*e.measurement)->freqValue;
                    return f ? QString::number(double(*f) / 100.0, 'f', 1) : QStringLiteral("--");
                } };
        return c;
    };
    // The row writes the frequency ("--" without one) whether the header names it or not.
    f.csvColumns = {
        PanelCsvColumn { {}, {}, [] { return QStringLiteral("V"); },
            [](const MarkedMeasurement& e, const DeviceModel&) {
                const auto& f = as<SinglePhaseACMeasurement>(*e.measurement)->freqValue;
                return QString::number(as<SinglePhaseACMeasurement>(*e.measurement)->acvValue)
                    + (f ? QLatin1Char(',') + QString::number(*f) : QStringLiteral(",--"));
            } },
        PanelCsvColumn { {}, {}, [] { return QStringLiteral("Hz"); }, {}, false,
            [hasFrequency](const std::vector<MarkedMeasurement>& entries) {
                return !entries.empty() && hasFrequency(entries.front());
            } },
    };
    return f;
}

inline MeasurementPtr gearReading(const QString& id, qint64 gear, qint64 value)
{
    MultimeterNoLcdFields f;
    f.gear = gear;
    f.rawValue = value;
    return std::make_shared<MultimeterNoLcdMeasurement>(id, QDateTime::currentDateTime(), f);
}

inline MeasurementPtr threePhaseReading(const QString& id, qint64 volts10, std::optional<qint64> tempB)
{
    ThreePhaseACFields f;
    f.acav = volts10;
    f.acbv = volts10 + 1;
    f.accv = volts10 + 2;
    f.acwdb = tempB;
    return std::make_shared<ThreePhaseACMeasurement>(id, QDateTime::currentDateTime(), f);
}

inline MeasurementPtr singlePhaseReading(const QString& id, qint64 uv, std::optional<qint64> freq)
{
    SinglePhaseACFields f;
    f.acvValue = uv;
    f.freqValue = freq;
    return std::make_shared<SinglePhaseACMeasurement>(id, QDateTime::currentDateTime(), f);
}

}
