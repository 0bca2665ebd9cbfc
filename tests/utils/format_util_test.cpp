/*
 * Checks how measured numbers become text: how many decimals they get, when a kilo prefix is used
 * and which unit follows. The shared decimal rule is tested first, then the formatters of each
 * family that build on it or depart from it. The byte-appending versions are compared with the
 * string versions, since exports and screen must agree. Expected texts are exact, so a change in
 * rounding or spacing shows up here.
 */
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"
#include "utils/three_phase_ac_format_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace format_util_test
{

namespace
{
// Builds the number and unit list that the power and current formatters return, so both parts are
// compared at once.
QStringList pair(const char* number, const char* unit)
{
    return { QString::fromUtf8(number), QString::fromUtf8(unit) };
}
}

TEST(FormatUtil, DecimalRuleFromTheUnroundedMagnitude)
{
    // Below 10 the text has three decimals, below 100 two, and from 100 on one. The count is
    // chosen before rounding: 9.9996 is still below 10, so it keeps three decimals and prints as
    // 10.000, not 10.00. The sign plays no part in the choice, and negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        { 0, "0.000" },
        { -0.0, "0.000" },
        { -5, "-5.000" },
        { 12.345, "12.35" },
        { 100, "100.0" },
        { 9.9996, "10.000" },
        { 99.996, "100.00" },
        { -99.996, "-100.00" },
        { 0.125, "0.125" },
        { 10.125, "10.13" },
        { -10.125, "-10.13" },
        { 1000.25, "1000.3" },
        { 0.0005, "0.001" },
        { -0.0005, "-0.001" },
        { 1234567.0, "1234567.0" },
        { std::nan(""), "nan" },
        { std::numeric_limits<double>::infinity(), "inf" },
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(formatDcValue(x), QString::fromUtf8(text)) << x;
    // 0.125 is exact in binary, so this is a true tie; rounding to even would give 0.12.
    EXPECT_EQ(formatFixed(0.125, 2), QStringLiteral("0.13")); // ties away from zero
    EXPECT_EQ(formatFixed(-0.125, 2), QStringLiteral("-0.13"));
    EXPECT_EQ(formatFixed(2.5, 0), QStringLiteral("3"));
}

// The bytes an export appends are the texts the screen shows, on the cases
// where a shortcut could differ: exact ties (away from zero), values a hair
// off a tie, negative zero and values that round to it, carries, the huge,
// NaN and infinities, and a sweep of scaled device readings.
TEST(FormatUtil, AppendedFixedTextsEqualTheFormattedOnes)
{
    std::vector<double> values { 0, -0.0, 0.125, -0.125, 12.125, 2.5, 0.5, 1.0005, 0.0005, 9.9995, 99.995,
        -0.0004, -0.0005, 0.9999996, 999.95, 1e-9, 123456789.0, 1e15, 1e300, -1e300,
        std::nextafter(0.125, 1.0), std::nextafter(0.125, 0.0), std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    // Covers both signs in steps of 7 over six scales. The product stays within 390000, so the int
    // multiplication cannot overflow before the division turns it into a double.
    for (int raw = -30000; raw <= 30000; raw += 7)
        for (double divisor : { 1.0, 10.0, 100.0, 1000.0, 10000.0, 1e6 })
            values.push_back(raw * 13 / divisor);
    for (double x : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            QByteArray bytes;
            appendFixed(bytes, x, decimals);
            // ASSERT stops at the first difference, since one fault could otherwise print
            // thousands of failures.
            ASSERT_EQ(bytes, QString::number(x, 'f', decimals).toUtf8()) << x << " " << decimals;
        }
        // Starts with text in the buffer to prove that the function appends and does not
        // overwrite.
        QByteArray rule("v=");
        appendDecimalRule(rule, x);
        ASSERT_EQ(rule, "v=" + formatDecimalRule(x).toUtf8()) << x;
    }
}

TEST(FormatUtil, KiloPrefixesPerFamily)
{
    // Two steps (multi-channel DC, three-phase power).
    EXPECT_EQ(formatMultiChannelDCPower(999.9), pair("999.9", "W"));
    // After the division by 1000 the decimal rule is applied again to the smaller number: 1.5 gets
    // three decimals, while 12.345 below gets two.
    EXPECT_EQ(formatMultiChannelDCPower(1500), pair("1.500", "kW"));
    // 1234.5 / 1000 is 1.2345, whose double lies just below the tie, so it rounds down to 1.234.
    EXPECT_EQ(formatMultiChannelDCPower(1234.5), pair("1.234", "kW"));
    EXPECT_EQ(formatMultiChannelDCPower(12345), pair("12.35", "kW"));
    EXPECT_EQ(formatMultiChannelDCPower(-2500), pair("-2.500", "kW"));
    // 9999.9 / 1000 = 9.9999 is still below 10, so it keeps three decimals and rounds up to
    // 10.000.
    EXPECT_EQ(formatMultiChannelDCCurrent(9999.9), pair("10.000", "kA"));
    EXPECT_EQ(formatMultiChannelDCCurrent(0.5), pair("0.500", "A"));
    // The flag changes only the unit: Var in the three-phase formatters, VA in the single-phase
    // one.
    EXPECT_EQ(formatThreePhaseACPower(50000, true), pair("50.00", "kVar"));
    EXPECT_EQ(formatThreePhaseACPower(500), pair("500.0", "W"));
    // One step (single-phase AC).
    EXPECT_EQ(formatSinglePhaseACPower(12345), pair("12.345", "kW"));
    EXPECT_EQ(formatSinglePhaseACPower(500, true), pair("500.0", "VA"));
    // The prefix goes by magnitude and starts at exactly 1000. This family keeps three decimals
    // after the prefix whatever the size, so 12345 gives 12.345 where the two-step rule gives
    // 12.35.
    EXPECT_EQ(formatSinglePhaseACPower(-1000, true), pair("-1.000", "kVA"));
    EXPECT_EQ(formatSinglePhaseACCurrent(1000), pair("1.000", "kA"));
    // Never prefixed.
    EXPECT_EQ(formatThreePhaseACPowerBaseUnit(50000), pair("50000.0", "W"));
    EXPECT_EQ(formatThreePhaseACPowerBaseUnit(5, true), pair("5.000", "Var"));
    EXPECT_EQ(formatThreePhaseACCurrentBaseUnit(12000), pair("12000.0", "A"));
    // The NoK versions and the voltage formatters return the bare number, so the caller has to add
    // the unit.
    EXPECT_EQ(formatSinglePhaseACPowerNoK(12000), QStringLiteral("12000.0"));
    EXPECT_EQ(formatSinglePhaseACCurrentNoK(1.5), QStringLiteral("1.500"));
    EXPECT_EQ(formatSinglePhaseACVoltage(230.04), QStringLiteral("230.0"));
    EXPECT_EQ(formatThreePhaseACVoltage(23.456), QStringLiteral("23.46"));
    EXPECT_EQ(formatMultiChannelDCVoltage(5), QStringLiteral("5.000"));
}

TEST(FormatUtil, DispatchByChannel)
{
    // Channels 0, 1 and 2 stand for voltage, current and power; any other index, like 3 here,
    // gives the number without a unit.
    EXPECT_EQ(formatMultiChannelDCValueByChannel(0, 12.5), QStringLiteral("12.50 V"));
    EXPECT_EQ(formatMultiChannelDCValueByChannel(1, 1500), QStringLiteral("1.500 kA"));
    EXPECT_EQ(formatMultiChannelDCValueByChannel(2, 3), QStringLiteral("3.000 W"));
    EXPECT_EQ(formatMultiChannelDCValueByChannel(3, 3), QStringLiteral("3.000"));
    EXPECT_EQ(formatSinglePhaseACValueByChannel(QStringLiteral("电流"), 5), QStringLiteral("5.000 A"));
    EXPECT_EQ(formatSinglePhaseACValueByChannel(QStringLiteral("voltage"), 230), QStringLiteral("230.0 V"));
    EXPECT_EQ(formatSinglePhaseACValueByChannel(QStringLiteral("功率"), 12345), QStringLiteral("12.345 kW"));
    // Names are compared with case, so "Voltage" is unknown and loses its unit.
    EXPECT_EQ(formatSinglePhaseACValueByChannel(QStringLiteral("Voltage"), 230), QStringLiteral("230.0"));
    EXPECT_EQ(formatThreePhaseACValueByChannel(QStringLiteral("current"), 12000), QStringLiteral("12.00 kA"));
    EXPECT_EQ(
        formatThreePhaseACValueByChannel(QStringLiteral("temperature"), 36.55), QStringLiteral("36.5 ℃"));
    EXPECT_EQ(formatThreePhaseACValueByChannel(QStringLiteral("power"), 2000), QStringLiteral("2.000 kW"));
    EXPECT_EQ(formatThreePhaseACValueByChannel(QStringLiteral("voltage"), 220), QStringLiteral("220.0 V"));
    // The three-phase version does not know the Chinese name 电压 and returns the bare number,
    // though the single-phase one accepts Chinese names such as 电流.
    EXPECT_EQ(formatThreePhaseACValueByChannel(QStringLiteral("电压"), 220), QStringLiteral("220.0"));
    EXPECT_EQ(formatThreePhaseACTemperature(std::nullopt), QStringLiteral("--"));
    // 21.25 is an exact tie and rounds up, while 36.55 above is stored just below its tie and
    // becomes 36.5.
    EXPECT_EQ(formatThreePhaseACTemperature(21.25), QStringLiteral("21.3"));
}

TEST(FormatUtil, LimitTexts)
{
    // Limit texts join number and unit without a space. mA does not follow the decimal rule, which
    // would give 12.00, and neither does % below, where 0.1 stays 0.1.
    EXPECT_EQ(formatMultiChannelDCLimitValue(QStringLiteral("mA"), 12), QStringLiteral("12.0mA"));
    EXPECT_EQ(formatMultiChannelDCLimitValue(QStringLiteral("V"), 12), QStringLiteral("12.00V"));
    EXPECT_EQ(formatMultiChannelDCLimitValue(QStringLiteral("A"), 15000), QStringLiteral("15.00kA"));
    EXPECT_EQ(formatMultiChannelDCLimitValue(QStringLiteral("W"), 1.5), QStringLiteral("1.500W"));
    EXPECT_EQ(formatMultiChannelDCLimitValue(QStringLiteral("%"), 0.1), QStringLiteral("0.1%"));
    EXPECT_EQ(formatSinglePhaseACLimitValue(QStringLiteral("V"), 5), QStringLiteral("5.000V"));
    // Uses the one-step prefix of its family: three decimals after the division, where the
    // two-step rule would leave two.
    EXPECT_EQ(formatSinglePhaseACLimitValue(QStringLiteral("W"), 12345), QStringLiteral("12.345kW"));
    EXPECT_EQ(formatSinglePhaseACLimitValue(QStringLiteral("A"), 2), QStringLiteral("2.000A"));
    EXPECT_EQ(formatSinglePhaseACLimitValue(QStringLiteral("Hz"), 50.25), QStringLiteral("50.25Hz"));
    // A whole number still gets one decimal, and a small exponent is written with two digits.
    EXPECT_EQ(formatShortest(-3), QStringLiteral("-3.0"));
    EXPECT_EQ(formatShortest(1e-7), QStringLiteral("1e-07"));
}

TEST(FormatUtil, CleanUnitString)
{
    // Puts a space before the unit and a NUL, a carriage return, the replacement character and DEL
    // after it; all of them must go.
    const QString dirty
        = QStringLiteral(" kPa") + QChar(0) + QStringLiteral("\r") + QChar(0xFFFD) + QChar(0x7F);
    EXPECT_EQ(cleanUnitString(dirty), QStringLiteral("kPa"));
    EXPECT_EQ(cleanUnitString(QChar(0xFEFF) + QStringLiteral("\t℃ ") + QChar(0x3000)), QStringLiteral("℃"));
    // The literal is split because a hex escape takes every hex digit after it: "\x01A" would be
    // one character, not a control character followed by A. The control character sits inside the
    // unit, so trimming the ends is not enough.
    EXPECT_EQ(cleanUnitString(QStringLiteral("m\x01"
                                             "A")),
        QStringLiteral("mA"));
    EXPECT_EQ(cleanUnitString(QStringLiteral("\n\r ")), QString());
    // A space between two letters belongs to the unit and is kept.
    EXPECT_EQ(cleanUnitString(QStringLiteral("N m")), QStringLiteral("N m"));
}

} // namespace format_util_test
