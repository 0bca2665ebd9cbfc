/*
 * Checks six resistance-to-temperature conversions at known points, just outside their ranges and
 * between their rows. All share one signature, so a single table of function pointers can drive
 * them. Results start at 0 in every function, which leaves -1 free to mean out of range.
 */
#include "utils/conversion_rules_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace conversion_rules_util_test
{

using C = ConversionRulesUtil;

TEST(ConversionRules, ListedRowsAndRanges)
{
    struct Case {
        double (*fn)(double);
        double ohms;
        double result;
    };
    // The functions ending in L return a shifted scale, not degrees: 32754.7 ohms is 0 in the
    // plain 3950 function and 50 in its L partner, and 27280 ohms is 0 and 55 for 3435. The row
    // 10193.5 is the midpoint of 10387 (24) and 10000 (25), hence 24.5.
    const Case cases[] = {
        { C::_ntc3950ResToTemp, 10000, 25 },
        { C::_ntc3950ResToTemp, 32754.7, 0 },
        { C::_ntc3950ResToTemp, 667.6, 100 },
        { C::_ntc3950ResToTemp, 3588.2, 50 },
        { C::_ntc3950ResToTemp, 667.5, -1 },
        { C::_ntc3950ResToTemp, 32800, -1 },
        { C::_ntc3950ResToTempL, 693073.6, 0 },
        { C::_ntc3950ResToTempL, 179266.6, 20 },
        { C::_ntc3950ResToTempL, 34481.7, 49 },
        { C::_ntc3950ResToTempL, 32754.7, 50 },
        { C::_ntc3950ResToTempL, 700000, -1 },
        { C::_ntc3950ResToTempL, 32754.6, -1 },
        { C::_ntc3435ResToTemp, 27280, 0 },
        { C::_ntc3435ResToTemp, 10000, 25 },
        { C::_ntc3435ResToTemp, 10387, 24 },
        { C::_ntc3435ResToTemp, 10193.5, 24.5 },
        { C::_ntc3435ResToTemp, 4161, 50 },
        { C::_ntc3435ResToTemp, 973, 100 },
        { C::_ntc3435ResToTemp, 972, -1 },
        { C::_ntc3435ResToTempL, 437139, 0 },
        { C::_ntc3435ResToTempL, 143739, 20 },
        { C::_ntc3435ResToTempL, 33916, 50 },
        { C::_ntc3435ResToTempL, 27280, 55 },
        { C::_ntc3435ResToTempL, 500000, -1 },
        { C::_pt100ResToTemp, 100, 0 },
        { C::_pt100ResToTemp, 100.0391, 0.1 },
        { C::_pt100ResToTemp, 138.5055, 100 },
        { C::_pt100ResToTemp, 99.9, -1 },
        { C::_pt100ResToTemp, 138.6, -1 },
        { C::_pt100ResToTempL, 60.256, 0 },
        { C::_pt100ResToTempL, 60.296, 0.1 },
        { C::_pt100ResToTempL, 100, 100 },
        { C::_pt100ResToTempL, 60.2, -1 },
        { C::_pt100ResToTempL, 100.01, -1 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.fn(c.ohms), c.result) << c.ohms;
    // NaN compares false with any bound, so range checks need care to turn it into -1.
    for (auto fn : { C::_ntc3950ResToTemp, C::_ntc3950ResToTempL, C::_ntc3435ResToTemp, C::_ntc3435ResToTempL,
             C::_pt100ResToTemp, C::_pt100ResToTempL })
        EXPECT_EQ(fn(std::nan("")), -1);
}

TEST(ConversionRules, InterpolatesBetweenRows)
{
    // Lies between the listed points 33916 (50) and 27280 (55). The strict bounds reject a result
    // snapped to 52 or 53.
    const double r = C::_ntc3435ResToTempL(30000);
    EXPECT_GT(r, 52);
    EXPECT_LT(r, 53);
    // PT100 by IEC 60751 at a few points between rows.
    EXPECT_NEAR(C::_pt100ResToTemp(119.397), 50.0, 1e-3);
    // The L scale starts at −100 °C, so 50 means −50 °C.
    EXPECT_NEAR(C::_pt100ResToTempL(80.306), 50.0, 1e-3); // −50.0 °C
    EXPECT_NEAR(C::_pt100ResToTemp(107.7935), 20.0, 1e-4);
    // NTC tables fall monotonically, so the result rises with falling resistance.
    double last = -1;
    // Sweeps from the 0 °C row towards the 100 °C row in about 330 steps that mostly miss the
    // rows. Once last has reached 0, a stray -1 fails too.
    for (double ohms = 32754.7; ohms >= 667.6; ohms -= 97.3) {
        const double t = C::_ntc3950ResToTemp(ohms);
        ASSERT_GE(t, last) << ohms;
        last = t;
    }
}

} // namespace conversion_rules_util_test
