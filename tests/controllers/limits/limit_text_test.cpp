// The limit fields' text and its exact conversion back to the service's raw integers.
#include "controllers/limits/limit_family.h"
#include "models/exceed_limit.h"
#include "utils/families/exceed_function_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace limit_text_test
{

TEST(LimitTextTest, WritesTheShortestTextWithPointAndShortExponent)
{
    // Zero is written as an empty text. A whole number gets ".0" unless it is written with an
    // exponent, and the exponent has no padding zero: 1e-9, not 1e-09. One millionth is still
    // written out in full.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        { 0, "" },
        { 5000000 / 1e6, "5.0" },
        { 1500 / 1e6, "0.0015" },
        { 0.000001, "0.000001" },
        { 1e-9, "1e-9" },
        { 1e21, "1e+21" },
        { 1.5e22, "1.5e+22" },
        { -2.5, "-2.5" },
        { 5000000.0, "5000000.0" },
        { 1000999 / 1e6, "1.000999" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(limitValueText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(LimitTextTest, ConvertsFieldTextToRawExactly)
{
    // The raw value is the text times the factor, with the rest cut off: -0.0000015 by 1000000 is
    // -1.5 and gives -1. A double cannot hold 1.001 exactly, so going through one could lose a
    // unit. The largest qint64 still converts, and one unit more gives no value instead of
    // wrapping round.
    const struct {
        const char* text;
        qint64 factor;
        std::optional<qint64> raw;
    } cases[] = {
        { "12.5", 1000000, 12500000 },
        { "0.5", 1000000000, 500000000 },
        { "2", 1000000, 2000000 },
        { "230", 1, 230 },
        { "1.001", 1000000, 1001000 }, // exact, not one unit below
        { "-0.0000015", 1000000, -1 }, // cut toward zero
        { " 1e-3 ", 1000, 1 },
        { "9223372036854.775807", 1000000, std::numeric_limits<qint64>::max() },
        { "9223372036854.775808", 1000000, std::nullopt },
        { "1e30", 1000000, std::nullopt },
        { "", 1, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceedFunctionCode::displayTextToRawByFactor(QString::fromUtf8(c.text), c.factor), c.raw)
            << c.text;

    // Four hundred nines are beyond the range of a double as well as of qint64, and the answer is
    // still no value.
    EXPECT_EQ(ExceedFunctionCode::displayTextToRawByFactor(QString(400, QLatin1Char('9')), 1), std::nullopt);
    for (const char* notANumber : { "", " ", "-", "1.2.3", "abc", "1e" })
        EXPECT_FALSE(ExceedFunctionCode::isDecimalText(QString::fromUtf8(notANumber))) << notANumber;
    // A leading point and a signed exponent both count as a decimal number, while "1e" above fails
    // for want of exponent digits.
    EXPECT_TRUE(ExceedFunctionCode::isDecimalText(QStringLiteral("-.5e+2")));
}

TEST(LimitTextTest, EveryLoadedValueSurvivesTextAndBack)
{
    // The pairs reach texts with an exponent: 1 by 1000000000 is shown as "1e-9" and must come
    // back as 1. If the text writer and the parser disagreed on a form, saving an untouched field
    // would change the stored limit.
    for (qint64 raw : { qint64(1), qint64(1000999), qint64(-7), qint64(123456789012), qint64(5000000) })
        for (qint64 factor : { qint64(1), qint64(1000), qint64(1000000), qint64(1000000000) })
            EXPECT_EQ(ExceedFunctionCode::displayTextToRawByFactor(
                          limitValueText(double(raw) / double(factor)), factor),
                raw)
                << raw << " / " << factor;
}

TEST(LimitFamilyTest, FactorsAndRowsPerFamily)
{
    const auto& dc = LimitFamily::dcCollect();
    const auto& single = LimitFamily::singleVoltage();
    const auto& d9 = LimitFamily::transmitter();
    EXPECT_EQ(dc.factor(1), 1000000);
    EXPECT_EQ(dc.factor(5), 1000000000);
    EXPECT_EQ(dc.factor(12), 1000);
    EXPECT_EQ(d9.factor(21), 1000000);
    EXPECT_EQ(single.factor(1), 1000000);
    // Code 2 falls back to a factor of 1 on this desktop family, so its raw value is taken as it
    // stands.
    EXPECT_EQ(single.factor(2), 1);

    QList<ChannelConfig> dcRows { { QStringLiteral("电压"), 1 }, { QStringLiteral("电流mA"), 4 },
        { QStringLiteral("电流A"), 5 } };
    // This family needs the code to match: the name "x" with code 4 still finds row 1, while the
    // right name with code 2 finds nothing.
    EXPECT_EQ(dc.rowFor(dcRows, { QStringLiteral("x"), 4 }), 1);
    EXPECT_EQ(dc.rowFor(dcRows, { QStringLiteral("转换值"), 21 }), -1);
    EXPECT_EQ(dc.rowFor(dcRows, { QStringLiteral("电压"), 2 }), -1);
    QList<ChannelConfig> singleRows { { QStringLiteral("电压"), 1 } };
    // Single voltage goes the other way and matches by name: 电压 with code 2 still finds row 0, and
    // another name with the right code 1 finds none.
    EXPECT_EQ(single.rowFor(singleRows, { QStringLiteral("电压"), 2 }), 0);
    EXPECT_EQ(single.rowFor(singleRows, { QStringLiteral("voltage"), 1 }), -1);
}

} // namespace limit_text_test
