/*
 * Checks how a multimeter reading turns gear, unit, raw count and sign into a number for limit
 * checks and a text for display. The reading() helper builds measurements directly, while the
 * cache test goes through fromJson. The table test asks one object for both results, so a change
 * in scaling shows up in the number and the text together. Further tests cover the overload
 * sentinel, unknown gears and products beyond 64 bits.
 */
#include "models/multimeter_measurement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace multimeter_test
{

using nlohmann::json;

namespace
{

MultimeterNoLcdMeasurement reading(qint64 gear, qint64 unit, qint64 raw, qint64 sign = 0)
{
    return MultimeterNoLcdMeasurement(QStringLiteral("H4A1000001"), QDateTime::currentDateTime(),
        { .frequency = 0, .gear = gear, .sign = sign, .rawValue = raw, .unit = unit });
}

constexpr qint64 kOL = MultimeterNoLcdMeasurement::kOverload;

}

TEST(Multimeter, SignedValueAndTextByGear)
{
    // forLimit is in the small base unit of the gear's group, such as microvolts or nanoamperes.
    // On gear 1, unit 2 multiplies by 1000, so 1500 with sign 1 becomes -1500000 and shows as
    // -1.5000 V. The prefix is chosen before rounding, which is why 999999 shows as 1000.00 mV and
    // 1000000 as 1.0000 V.
    struct Case {
        qint64 gear, unit, raw, sign;
        double forLimit;
        const char* text;
    };
    const Case cases[] = {
        { 1, 2, 1500, 1, -1500000, "-1.5000 V" },
        { 1, 0, 999999, 0, 999999, "1000.00 mV" },
        { 1, 0, 1000000, 0, 1000000, "1.0000 V" },
        { 2, 3, 12, 0, 12000000, "12.000 V" },
        { 1, 0, 100000000, 0, 100000000, "100.00 V" },
        { 1, 5, 7, 0, 7, "0.01 mV" }, // a unit code of another group leaves the value
        { 1, 0, 1500, 1, -1500, "-1.50 mV" },
        { 4, 5, 2500, 0, 2500000, "2.5000 mA" },
        { 3, 4, 999, 0, 999, "1.00 uA" },
        { 5, 6, 2, 0, 2000000, "2.0000 mA" },
        { 7, 0, 15000000, 0, 15000000, "15.00 mA" },
        { 6, 0, 1000000000, 0, 1000000000, "1.0000 A" },
        { 8, 0, 999999999, 0, 999999999, "1000.00 Ω" },
        { 8, 9, 1000000, 0, 1000000000, "1.00 kΩ" },
        { 9, 10, 1500000, 0, 1500000000000, "1.50 MΩ" },
        { 11, 0, 100000000000000, 0, 100000000000000, "----" },
        { 10, 2, 650, 0, 650000, "650.00 mV" },
        { 12, 2, 5, 0, 5000, "5.00 mW" },
        { 13, 3, 10, 0, 10000000, "10.000 W" },
        { 14, 0, 25340, 0, 25340, "25.34 ℃" },
        { 14, 2, 25340, 1, -25340, "-25.34 ℃" }, // temperatures are never scaled
        { 0, 2, 25340, 0, 25340, "----" },
        { 15, 0, 1, 0, 1, "----" },
    };
    for (const auto& c : cases) {
        const auto m = reading(c.gear, c.unit, c.raw, c.sign);
        EXPECT_DOUBLE_EQ(m.numericValueForLimit(), c.forLimit) << "gear " << c.gear << " raw " << c.raw;
        EXPECT_EQ(m.displayValueString(), QString::fromUtf8(c.text)) << "gear " << c.gear << " raw " << c.raw;
    }
}

TEST(Multimeter, OverloadSentinelStaysOverload)
{
    for (qint64 gear = 0; gear <= 15; ++gear) {
        const auto m = reading(gear, 2, kOL, 1);
        // Gears 8 to 11 have an overload text; on the others the sentinel reads as no value. The
        // number is 0 either way, so a limit check never compares against the sentinel itself.
        const bool ol = gear == 8 || gear == 9 || gear == 10 || gear == 11;
        EXPECT_EQ(m.displayValueString(), ol ? QStringLiteral("O.L") : QStringLiteral("----")) << gear;
        EXPECT_EQ(m.numericValueForLimit(), 0.0) << gear;
    }
}

TEST(Multimeter, GearNames)
{
    EXPECT_EQ(reading(1, 0, 0).gearDisplayName(), QStringLiteral("直流电压"));
    EXPECT_EQ(reading(3, 0, 0).gearDisplayName(), QStringLiteral("直流电流uA"));
    EXPECT_EQ(reading(14, 0, 0).gearDisplayName(), QStringLiteral("温度测量"));
    EXPECT_EQ(reading(0, 0, 0).gearDisplayName(), QStringLiteral("空闲"));
    // A gear outside the known range takes the name of gear 0 rather than an empty one.
    EXPECT_EQ(reading(99, 0, 0).gearDisplayName(), QStringLiteral("空闲"));
}

TEST(Multimeter, CacheReaderFallsBackToServiceKeys)
{
    // measured_value gives magnitude and sign (overriding "sign"); measured_fun gives the gear.
    const auto a = MultimeterNoLcdMeasurement::fromJson(
        { { "measured_fun", 4 }, { "measured_value", -2500.7 }, { "sign", 0 }, { "unit", 5 } });
    EXPECT_EQ(a.gear, 4);
    // The fraction is cut, not rounded: -2500.7 gives 2500, and the minus goes into sign because
    // rawValue holds the magnitude.
    EXPECT_EQ(a.rawValue, 2500);
    EXPECT_EQ(a.sign, 1);
    EXPECT_EQ(a.unit, 5);
    // rawValue and gear win over the service keys.
    const auto b = MultimeterNoLcdMeasurement::fromJson({ { "gear", 1 }, { "rawValue", 12.9 }, { "sign", 1 },
        { "measured_fun", 4 }, { "measured_value", 99 } });
    EXPECT_EQ(b.gear, 1);
    EXPECT_EQ(b.rawValue, 12);
    EXPECT_EQ(b.sign, 1);
    const auto none = MultimeterNoLcdMeasurement::fromJson(json::object());
    EXPECT_EQ(none.rawValue, 0);
    EXPECT_EQ(none.gear, 0);
}

TEST(Multimeter, AbsurdValuesDoNotOverflow)
{
    const auto m = reading(3, 6, std::numeric_limits<qint64>::max(), 1);
    // Scaling the maximum would leave the qint64 range, so the result stops at its end. Doubles
    // near 2^63 are at least 1024 apart, so a stop at -max or at min compares equal here.
    EXPECT_EQ(m.numericValueForLimit(), double(std::numeric_limits<qint64>::min()));
    EXPECT_FALSE(m.displayValueString().isEmpty());
}

} // namespace multimeter_test
