/*
 * Checks the conversion between a limit's stored integer and the decimal number a user sees, where
 * the function code picks the factor. Numbers go through rawToDisplay and displayToRaw, typed text
 * through displayTextToRaw. Both ways back to raw cut extra digits towards zero, but a number that
 * is too large saturates while such a text is refused.
 */
#include "utils/families/exceed_function_code.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace exceed_function_code_test
{

TEST(ExceedFunctionCode, FactorsAndConversions)
{
    const std::pair<int, qint64> factors[] = { { 1, 1000000 }, { 2, 1000000 }, { 3, 1000000000 },
        { 4, 1000000 }, { 5, 1000000000 }, { 6, 1000000000 }, { 7, 1000000000 }, { 8, 1000000 },
        { 9, 1000000 }, { 10, 1000000 }, { 11, 1000000 }, { 12, 1000 }, { 13, 1000 }, { 14, 1000 },
        { 20, 1000 }, { 21, 1000000 }, { 0, 1 }, { 15, 1 }, { -1, 1 } };
    for (const auto& [code, factor] : factors)
        EXPECT_EQ(ExceedFunctionCode::factor(code), factor) << code;
    EXPECT_DOUBLE_EQ(ExceedFunctionCode::rawToDisplay(1500000000, 7), 1.5);
    EXPECT_DOUBLE_EQ(ExceedFunctionCode::rawToDisplay(17, 0), 17.0);

    // 2.01 is stored as a double slightly below 2.01, so a plain multiply and cut would give
    // 2009999 instead of 2010000. Real extra digits are still cut: 0.0000019 at factor 1000000 is
    // 1.9 and becomes 1, its negative -1.
    const std::tuple<double, int, qint64> toRaw[] = { { 12.5, 1, 12500000 }, { -10.25, 14, -10250 },
        { 0.0000009, 1, 0 }, { 2.01, 1, 2010000 }, { 1.1, 1, 1100000 }, { 0.29, 12, 290 }, { 4.35, 14, 4350 },
        { 1.5, 7, 1500000000 }, { 7.9, 0, 7 }, { -7.9, 99, -7 }, { 0.0000019, 1, 1 }, { -0.0000019, 1, -1 },
        { 1e300, 1, std::numeric_limits<qint64>::max() } };
    for (const auto& [shown, code, raw] : toRaw)
        EXPECT_EQ(ExceedFunctionCode::displayToRaw(shown, code), raw) << shown << " code " << code;
}

TEST(ExceedFunctionCode, UntouchedLimitsSurviveLoadAndSave)
{
    // Every raw value shown and converted back is itself, for every factor.
    for (int code : { 1, 3, 12, 0 }) {
        // 2009999 and 2010000 are neighbours, so a conversion that nudged results upwards to save
        // one would lose the other.
        for (qint64 raw : { 2010000LL, 2009999LL, 1LL, -1LL, 123456789LL, -987654321012LL, 0LL }) {
            const double shown = ExceedFunctionCode::rawToDisplay(raw, code);
            EXPECT_EQ(ExceedFunctionCode::displayToRaw(shown, code), raw) << raw << " code " << code;
        }
    }
}

TEST(ExceedFunctionCode, DecimalTextToRaw)
{
    // Outer spaces, a sign and a missing digit group on one side of the point are accepted.
    // 9223372036854.775807 times 1000000 is exactly the largest qint64; one unit more gives no
    // value. A double could not tell these two apart, so the digits have to be read from the text.
    const std::tuple<const char*, int, std::optional<qint64>> cases[] = {
        { "2.01", 1, 2010000 },
        { " -0.5 ", 14, -500 },
        { "+3", 12, 3000 },
        { ".5", 1, 500000 },
        { "5.", 1, 5000000 },
        { "1.23456789", 1, 1234567 },
        { "-1.23456789", 1, -1234567 },
        { "9e-07", 1, 0 },
        { "1.5e3", 14, 1500000 },
        { "0", 3, 0 },
        { "-0", 3, 0 },
        { "9223372036854.775807", 1, 9223372036854775807LL },
        { "9223372036854.775808", 1, std::nullopt },
        { "", 1, std::nullopt },
        { ".", 1, std::nullopt },
        { "1,5", 1, std::nullopt },
        { "abc", 1, std::nullopt },
        { "1e99999", 1, std::nullopt },
        { "nan", 1, std::nullopt },
    };
    for (const auto& [text, code, raw] : cases)
        EXPECT_EQ(ExceedFunctionCode::displayTextToRaw(QString::fromUtf8(text), code), raw) << text;
}

} // namespace exceed_function_code_test
