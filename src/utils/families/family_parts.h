#pragma once

#include "utils/families/family_catalogue.h"

#include <optional>
#include <type_traits>

// The catalogue's entries, one part per group of families, and the small
// helpers they share. Private to src/utils/families.
namespace FamilyParts
{

QList<DeviceFamily> multimeterFamilies();
QList<DeviceFamily> signalSourceFamilies();
QList<DeviceFamily> dcFamilies();
QList<DeviceFamily> acFamilies();
QList<DeviceFamily> temperatureFamilies();
QList<DeviceFamily> switchAndSerialFamilies();
DeviceFamily fallbackFamily();
// D3 and A3 share everything but their category.
DeviceFamily singleVoltage(const QString& modelCode, const QString& category);

template <class Record> std::function<bool(const MeasurementModel&)> acceptsRecord()
{
    return [](const MeasurementModel& m) { return dynamic_cast<const Record*>(&m) != nullptr; };
}

// A raw-value reader over one record class; `get` returns a number or an
// optional number (none: the reading lacks the quantity).
template <class Record, class Get>
std::function<std::optional<double>(const MeasurementModel&)> reader(Get get)
{
    return [get](const MeasurementModel& m) -> std::optional<double> {
        const auto* r = dynamic_cast<const Record*>(&m);
        if (!r)
            return std::nullopt;
        using Value = std::decay_t<decltype(get(*r))>;
        if constexpr (std::is_arithmetic_v<Value>) {
            return double(get(*r));
        } else {
            const Value v = get(*r);
            if (!v)
                return std::nullopt;
            return double(*v);
        }
    };
}

// Every exceed function code from `first` to `last`.
QList<qint64> codeRange(qint64 first, qint64 last);

}
