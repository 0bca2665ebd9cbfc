#include "models/multimeter_measurement.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace jr = json_reader;

nlohmann::ordered_json MultimeterMeasurement::toJson() const
{
    auto j = baseJson();
    j["measured_fun"] = measuredFun;
    j["measured_value"] = measuredValue;
    return j;
}

MultimeterMeasurement MultimeterMeasurement::fromJson(const nlohmann::json& map)
{
    MultimeterMeasurement m;
    m.readBase(map);
    m.measuredFun = jr::lenientInteger(map, "measured_fun");
    m.measuredValue = jr::lenientInteger(map, "measured_value");
    return m;
}

nlohmann::ordered_json MultimeterNoLcdMeasurement::toJson() const
{
    auto j = baseJson();
    j["frequency"] = frequency;
    j["gear"] = gear;
    j["sign"] = sign;
    j["rawValue"] = rawValue;
    j["unit"] = unit;
    return j;
}

MultimeterNoLcdMeasurement MultimeterNoLcdMeasurement::fromJson(const nlohmann::json& map)
{
    MultimeterNoLcdMeasurement m;
    m.readBase(map);
    m.sign = jr::integer(map, "sign");
    m.frequency = jr::integer(map, "frequency");
    m.unit = jr::integer(map, "unit");
    if (const auto raw = jr::optTruncated(map, "rawValue")) {
        m.rawValue = *raw;
    } else if (const auto v = jr::optTruncated(map, "measured_value")) {
        m.rawValue = jr::magnitude(*v);
        m.sign = *v < 0 ? 1 : 0;
    } else {
        m.rawValue = 0;
    }
    if (const auto g = jr::optInteger(map, "gear"))
        m.gear = *g;
    else
        m.gear = jr::integer(map, "measured_fun");
    return m;
}

namespace
{

qint64 scaled(qint64 v, qint64 factor)
{
    qint64 out = 0;
    if (__builtin_mul_overflow(v, factor, &out))
        return v < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return out;
}

// Which unit codes mean ×1, ×1000 and ×1000000 for a gear; none for gears
// whose value is never scaled.
const qint64* unitGroup(qint64 gear)
{
    static const qint64 voltage[3] = { 1, 2, 3 };
    static const qint64 current[3] = { 4, 5, 6 };
    static const qint64 resistance[3] = { 8, 9, 10 };
    switch (gear) {
    case 1:
    case 2:
    case 10:
    case 12:
    case 13:
        return voltage;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return current;
    case 8:
    case 9:
    case 11:
        return resistance;
    default:
        return nullptr;
    }
}

QString fixed(double v, int places, const char* unit)
{
    return QString::number(v, 'f', places) + QString::fromUtf8(unit);
}

}

qint64 MultimeterNoLcdMeasurement::_clzData() const
{
    qint64 v = rawValue;
    if (v != kOverload && sign == 1)
        v = v == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -v;
    if (v == kOverload)
        return kOverload;
    if (unit == 0)
        return v;
    const qint64* group = unitGroup(gear);
    if (!group)
        return v;
    if (unit == group[1])
        return scaled(v, 1000);
    if (unit == group[2])
        return scaled(v, 1000000);
    return v;
}

QString MultimeterNoLcdMeasurement::gearDisplayName(qint64 gear)
{
    switch (gear) {
    case 1:
        return QStringLiteral("直流电压");
    case 2:
        return QStringLiteral("交流电压");
    case 3:
        return QStringLiteral("直流电流uA");
    case 4:
        return QStringLiteral("直流电流mA");
    case 5:
        return QStringLiteral("直流电流A");
    case 6:
        return QStringLiteral("交流电流mA");
    case 7:
        return QStringLiteral("交流电流A");
    case 8:
        return QStringLiteral("两线电阻");
    case 9:
        return QStringLiteral("四线电阻");
    case 10:
        return QStringLiteral("二极管");
    case 11:
        return QStringLiteral("蜂鸣器");
    case 12:
        return QStringLiteral("直流功率");
    case 13:
        return QStringLiteral("交流功率");
    case 14:
        return QStringLiteral("温度测量");
    default:
        return QStringLiteral("空闲");
    }
}

QString MultimeterNoLcdMeasurement::gearDisplayName() const
{
    return gearDisplayName(gear);
}

QString MultimeterNoLcdMeasurement::displayValueString() const
{
    const qint64 v = _clzData();
    const QString dashes = QStringLiteral("----");
    const QString overload = QStringLiteral("O.L");
    const double d = double(v);
    const qint64 a = jr::magnitude(v);
    switch (gear) {
    case 1:
    case 2:
    case 10:
    case 12:
    case 13: {
        const bool power = gear >= 12;
        if (v == kOverload)
            return gear == 10 ? overload : dashes;
        if (a < 1000000)
            return fixed(d / 1e3, 2, power ? " mW" : " mV");
        if (a < 10000000)
            return fixed(d / 1e6, 4, power ? " W" : " V");
        if (a < 100000000)
            return fixed(d / 1e6, 3, power ? " W" : " V");
        return fixed(d / 1e6, 2, power ? " W" : " V");
    }
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        if (v == kOverload)
            return dashes;
        if (a < 1000000)
            return fixed(d / 1e3, 2, " uA");
        if (a < 10000000)
            return fixed(d / 1e6, 4, " mA");
        if (a < 1000000000)
            return fixed(d / 1e6, 2, " mA");
        return fixed(d / 1e9, 4, " A");
    case 8:
    case 9:
    case 11:
        if (v == kOverload)
            return overload;
        if (a < 1000000000LL)
            return fixed(d / 1e6, 2, " Ω");
        if (a < 1000000000000LL)
            return fixed(d / 1e9, 2, " kΩ");
        if (a < 100000000000000LL)
            return fixed(d / 1e12, 2, " MΩ");
        return dashes;
    case 14:
        if (v == kOverload)
            return dashes;
        return fixed(d / 1e3, 2, " ℃");
    default:
        return dashes;
    }
}

double MultimeterNoLcdMeasurement::numericValueForLimit() const
{
    const qint64 v = _clzData();
    return v == kOverload ? 0.0 : double(v);
}
