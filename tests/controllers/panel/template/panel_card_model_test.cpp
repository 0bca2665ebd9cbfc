// The card texts of the live panels against their limits: "--" without a
// reading, the off text for a limit switched off, the limit in the value's
// format with its unit, and which limit a value breaks.
#include "controllers/panel/template/panel_card_model.h"

#include "translations/app_translations.h"
#include "utils/multi_channel_dc_format_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace panel_card_model_test
{

namespace
{

// A unit that follows the size, as the two-channel DC's currents do.
PanelCardNumber current(double amps)
{
    const QStringList t = formatMultiChannelDCCurrent(amps);
    return PanelCardNumber { t.value(0), t.value(1) };
}

}

TEST(PanelCardModel, ValueUnitAndLimitsOfEachCase)
{
    const PanelCardFormat volts = PanelCardModel::fixedUnit(QStringLiteral("V"));
    const PanelCardFormat bare = PanelCardModel::fixedUnit(QString());
    struct Case {
        const char* what;
        std::optional<double> value;
        PanelLimitState limits;
        PanelCardFormat format;
        QString emptyUnit;
        PanelCardText expected;
    };
    const QString off = QStringLiteral("关闭");
    const QList<Case> cases {
        { "no reading, limits off", std::nullopt, {}, volts, "V", { "--", "V", off, off, false, false } },
        { "no reading, limits on", std::nullopt, { 13.0, 11.0 }, volts, "V",
            { "--", "V", "13.00 V", "11.00 V", false, false } },
        { "inside the limits", 12.5, { 13.0, 11.0 }, volts, "V",
            { "12.50", "V", "13.00 V", "11.00 V", false, false } },
        { "above the upper", 14.0, { 13.0, 11.0, true, false }, volts, "V",
            { "14.00", "V", "13.00 V", "11.00 V", true, false } },
        { "below the lower, upper off", 0.5, { std::nullopt, 1.0, false, true }, volts, "V",
            { "0.500", "V", off, "1.000 V", false, true } },
        { "large values take one decimal", 230.04, {}, volts, "V", { "230.0", "V", off, off, false, false } },
        { "no unit: the number alone", 3.25, { 4.0, std::nullopt }, bare, "",
            { "3.250", "", "4.000", off, false, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PanelCardModel::text(c.value, c.limits, c.format, c.emptyUnit), c.expected);
    }
}

// A unit that follows the size: the value and each limit in their own unit;
// without a reading the quantity's base unit.
TEST(PanelCardModel, AUnitByTheSizeIsChosenForEachNumberApart)
{
    const PanelCardNumber small = current(0.5);
    const PanelCardNumber large = current(5000.0);
    ASSERT_NE(small.unit, large.unit) << "the fixture needs two units";
    const PanelCardText t = PanelCardModel::text(0.5, { 5000.0, std::nullopt }, current, QStringLiteral("A"));
    EXPECT_EQ(t.value, small.number);
    EXPECT_EQ(t.unit, small.unit);
    EXPECT_EQ(t.upper, large.number + QLatin1Char(' ') + large.unit);
    EXPECT_EQ(PanelCardModel::text(std::nullopt, {}, current, QStringLiteral("A")).unit, QStringLiteral("A"));
    // The off text is the caller's (the D9's translated one).
    EXPECT_EQ(PanelCardModel::text(1.0, {}, current, QStringLiteral("A"), QStringLiteral("Disabled")).upper,
        QStringLiteral("Disabled"));
}

// A limit switched off reads "关闭" on the desktop in every language and the
// translated "disabled" on the phone, on the card's lines as well.
TEST(PanelCardModel, ALimitOffReadsByPlatformAndLanguage)
{
    struct Case {
        const char* locale;
        PanelPlatform platform;
        const char* off;
    } cases[] = {
        { "en_US", PanelPlatform::Desktop, "关闭" },
        { "en_US", PanelPlatform::Mobile, "Disabled" },
        { "zh_CN", PanelPlatform::Mobile, "关闭" },
        { "zh_TW", PanelPlatform::Desktop, "关闭" },
        { "zh_TW", PanelPlatform::Mobile, "關閉" },
    };
    const PanelCardFormat volts = PanelCardModel::fixedUnit(QStringLiteral("V"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.platform == PanelPlatform::Mobile ? " mobile" : " desktop"));
        AppTranslations::setLocale(QLocale(QString::fromLatin1(c.locale)));
        const QString off = PanelCardModel::limitOff(c.platform);
        EXPECT_EQ(off, QString::fromUtf8(c.off));
        // Upper off, lower on: only the upper line reads the off text.
        const PanelCardText t
            = PanelCardModel::text(12.0, { std::nullopt, 11.0 }, volts, QStringLiteral("V"), off);
        EXPECT_EQ(t.upper, QString::fromUtf8(c.off));
        EXPECT_EQ(t.lower, QStringLiteral("11.00 V"));
    }
    AppTranslations::setLocale(std::nullopt);
}

}
