#include "controllers/d9_conversion_rule.h"

#include <gtest/gtest.h>

namespace d9_conversion_rule_test
{

using namespace D9ConversionRule;

namespace
{

QList<int> bytes(const QByteArray& b)
{
    QList<int> out;
    for (char c : b)
        out.append(quint8(c));
    return out;
}

// A field as the device reads it: ASCII text padded with 0x00 to 10 bytes.
QByteArray field(const char* text)
{
    QByteArray f(text);
    f.append(QByteArray(10 - f.size(), '\0'));
    return f;
}

Form customForm(bool current, const QString& m1, const QString& m2, const QString& c1 = "0",
    const QString& c2 = "100", const QString& decimals = "1", const QString& unit = "%")
{
    return { current, Custom, { m1, m2, c1, c2, decimals, unit } };
}

// The two measured fields of a built payload, as text.
QPair<QString, QString> measuredFields(const Built& b)
{
    QByteArray raw;
    for (int v : b.bytes)
        raw.append(char(v));
    return { QString::fromLatin1(raw.mid(3, 10).constData()),
        QString::fromLatin1(raw.mid(13, 10).constData()) };
}

TEST(D9ConversionRule, FourToTwentyMilliampsGoesOutByteForByte)
{
    Form form { true, Range4To20mA, { "4", "20", "0", "100", "1", "%" } };
    const Built b = buildWritePayload(form);
    ASSERT_TRUE(b.ok()) << b.errorKey.toStdString();
    const QByteArray expected = QByteArray::fromHex("ffff01") + field("4000") + field("20000") + field("0")
        + field("100") + QByteArray::fromHex("0125");
    EXPECT_EQ(b.bytes.size(), 45);
    EXPECT_EQ(b.bytes, bytes(expected));
}

TEST(D9ConversionRule, WithoutConversionOnlyTheChannelGoesOutWhateverTheFieldsHold)
{
    const Fields garbage { "x", "x", "nan", "", "", QString(30, 'u') };
    EXPECT_EQ(buildWritePayload({ true, NoConversion, garbage }).bytes, (QList<int> { 0xFF, 0xFF, 3 }));
    EXPECT_EQ(buildWritePayload({ false, NoConversion, garbage }).bytes, (QList<int> { 0xFF, 0xFF, 2 }));
}

TEST(D9ConversionRule, PresetsSendTheirBoundsInMicroUnits)
{
    const struct {
        int option;
        bool current;
        const char* m1;
        const char* m2;
    } cases[] = {
        { Range0To5V, false, "0", "5000000" },
        { Range1To5V, false, "1000000", "5000000" },
        { Range0To10V, false, "0", "10000000" },
        { Range0To10mA, true, "0", "10000" },
        { Range0To20mA, true, "0", "20000" },
        { Range4To20mA, true, "4000", "20000" },
    };
    for (const auto& c : cases) {
        const auto range = presetRange(c.option);
        ASSERT_TRUE(range);
        Form form { c.current, c.option,
            { formatValue(range->first), formatValue(range->second), "0", "1", "2", "" } };
        const Built b = buildWritePayload(form);
        ASSERT_TRUE(b.ok()) << optionKey(c.option).toStdString();
        EXPECT_EQ(b.bytes[2], c.current ? 1 : 0);
        EXPECT_EQ(measuredFields(b), qMakePair(QString(c.m1), QString(c.m2)))
            << optionKey(c.option).toStdString();
    }
}

TEST(D9ConversionRule, ChecksComeInOrderAndTheFirstFailureWins)
{
    const struct {
        Form form;
        const char* error; // empty: accepted
    } cases[] = {
        { customForm(false, "-2", "5"), "" },
        { customForm(false, "0", "10000"), "value_too_long" },
        { customForm(false, "0", "9999.999999"), "" },
        { customForm(false, "5", "5.0000005"), "invalid_conversion_range" },
        { customForm(false, "5", "5.00001"), "" },
        { customForm(false, "10", "1"), "" }, // a falling range is allowed
        { customForm(false, "1e3", "0x10"), "invalid_measured_value" },
        { customForm(false, "nan", "1"), "invalid_measured_value" },
        { customForm(false, "0", "inf"), "invalid_measured_value" },
        { customForm(false, "", "1"), "invalid_measured_value" },
        // a bad measured value is named before a bad converted one
        { customForm(false, "abc", "1", "abc"), "invalid_measured_value" },
        { customForm(false, "1", "1", "abc"), "invalid_conversion_range" },
        { customForm(false, "0", "1", "inf"), "invalid_converted_value" },
        { customForm(false, "0", "1", "0", "nan"), "invalid_converted_value" },
        { customForm(false, "0", "1", "7", "7"), "" }, // equal converted values are accepted
        { customForm(false, "0", "1", "0", "12345678901"), "value_too_long" },
        { customForm(false, "0", "1", "0", "1", ""), "invalid_decimal_digits" },
        { customForm(false, "0", "1", "0", "1", "10"), "invalid_decimal_digits" },
        { customForm(false, "0", "1", "0", "1", "1.0"), "invalid_decimal_digits" },
        { customForm(false, "0", "1", "0", "1", "9", QString(8, QChar(0x2103))), "" },
        { customForm(false, "0", "1", "0", "1", "9", QString(8, QChar(0x2103)) + " "), "unit_too_long" },
        // the unit is checked before the field lengths
        { customForm(false, "0", "1", "0", "12345678901", "1", QString(25, 'u')), "unit_too_long" },
    };
    for (const auto& c : cases) {
        const Built b = buildWritePayload(c.form);
        const auto& f = c.form.fields;
        EXPECT_EQ(b.errorKey.toStdString(), c.error)
            << f.measured1.toStdString() << " / " << f.measured2.toStdString() << " / "
            << f.converted1.toStdString() << " / " << f.converted2.toStdString() << " / "
            << f.decimals.toStdString();
        if (b.ok())
            EXPECT_EQ(b.bytes.size(), 44 + f.unit.toUtf8().size());
        else
            EXPECT_TRUE(b.bytes.isEmpty());
    }
}

TEST(D9ConversionRule, MeasuredValuesGoOutAsMagnitudesConvertedValuesAsTyped)
{
    const Built b
        = buildWritePayload(customForm(false, " -2 ", "9999.999999", "  -1.5e2 ", "+3.", "0", " a b"));
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(measuredFields(b), qMakePair(QStringLiteral("2000000"), QStringLiteral("9999999999")));
    QByteArray raw;
    for (int v : b.bytes)
        raw.append(char(v));
    EXPECT_EQ(raw.mid(23, 10), field("-1.5e2"));
    EXPECT_EQ(raw.mid(33, 10), field("+3."));
    EXPECT_EQ(raw.at(43), 0);
    EXPECT_EQ(raw.mid(44), QByteArray(" a b")); // the unit keeps its blanks
    // Halves round away from zero; the current kind counts µA.
    EXPECT_EQ(measuredFields(buildWritePayload(customForm(true, "0.0005", "-1.5"))),
        qMakePair(QStringLiteral("1"), QStringLiteral("1500")));
}

TEST(D9ConversionRule, TheReplyGivesKindOptionAndTexts)
{
    const auto reply = [](int channel, double m1, double m2) {
        return QVariantMap { { "type", "d9Params" }, { "frequency", 0xFFFF }, { "channel", channel },
            { "meas1", m1 }, { "meas2", m2 }, { "conv1", 0.25 }, { "conv2", -1.5 }, { "decimals", 12 },
            { "unit", " kPa" } };
    };
    const struct {
        QVariantMap reply;
        bool current;
        int option;
        const char* m1;
        const char* m2;
    } cases[] = {
        { reply(1, 4000, 20000), true, Range4To20mA, "4", "20" },
        { reply(0, 0, 7000000), false, Custom, "0", "7" },
        { reply(0, 1000000, 5000000), false, Range1To5V, "1", "5" },
        { reply(0, 0, 10000000), false, Range0To10V, "0", "10" },
        // 0-10 mA read as voltage bounds is not a current preset
        { reply(0, 0, 10000), false, Custom, "0", "0.01" },
        { reply(2, 4000, 20000), false, NoConversion, "0.004", "0.02" },
        { reply(3, 4000, 20000), true, NoConversion, "4", "20" },
        { reply(9, 0, 0), false, NoConversion, "0", "0" },
    };
    for (const auto& c : cases) {
        const Form f = formFromReply(c.reply);
        const int channel = c.reply.value("channel").toInt();
        EXPECT_EQ(f.isCurrent, c.current) << channel;
        EXPECT_EQ(f.option, c.option) << channel;
        EXPECT_EQ(f.fields.measured1, c.m1) << channel;
        EXPECT_EQ(f.fields.measured2, c.m2) << channel;
        // All six texts come from the reply, also without a conversion; a
        // decimals value the page would refuse is shown as the device has it.
        EXPECT_EQ(f.fields.converted1, "0.25");
        EXPECT_EQ(f.fields.converted2, "-1.5");
        EXPECT_EQ(f.fields.decimals, "12");
        EXPECT_EQ(f.fields.unit, " kPa");
    }
    const Form empty = formFromReply({ { "type", "d9Params" } });
    EXPECT_FALSE(empty.isCurrent);
    EXPECT_EQ(empty.option, Custom); // channel 0 by default: a conversion with bounds 0 and 0
    EXPECT_EQ(empty.fields.decimals, "0");
}

TEST(D9ConversionRule, ValuesAreFormattedWithSixDecimalsAtMost)
{
    const std::pair<double, const char*> cases[] = { { 5, "5" }, { 0.25, "0.25" }, { -1.5, "-1.5" },
        { 100, "100" }, { 0.0000004, "0" }, { -0.0000004, "0" }, { 0, "0" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatValue(value), text) << value;
}

} // namespace

} // namespace d9_conversion_rule_test
