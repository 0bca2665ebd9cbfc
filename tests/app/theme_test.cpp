#include "widgets/app_theme.h"

#include <gtest/gtest.h>

namespace theme_test
{

namespace
{

quint32 argb(const QColor& c)
{
    return c.rgba();
}

TEST(AppTheme, ElevenColoursOfBothThemes)
{
    struct Row {
        const char* name;
        QColor AppThemeExtension::*slot;
        quint32 light, dark;
    } rows[] = {
        { "primaryColor", &AppThemeExtension::primaryColor, 0xFF2196F3, 0xFF64B5F6 },
        { "accentColor", &AppThemeExtension::accentColor, 0xFF329EF4, 0xFF0982E6 },
        { "inputBackgroundColor", &AppThemeExtension::inputBackgroundColor, 0xFFF1F1F1, 0xFF121212 },
        { "textColor", &AppThemeExtension::textColor, 0xFF3E3E3E, 0xFFADADAD },
        { "cardBackgroundColor", &AppThemeExtension::cardBackgroundColor, 0xFFFFFFFF, 0xFF333333 },
        { "headerBackgroundColor", &AppThemeExtension::headerBackgroundColor, 0xFF329EF4, 0xFF161B20 },
        { "headerForegroundColor", &AppThemeExtension::headerForegroundColor, 0xFFF5F5F5, 0xFF9DB1C4 },
        { "highlightBackgroundColor", &AppThemeExtension::highlightBackgroundColor, 0xFFDAEDFD, 0xFF161B20 },
        { "gradientStartColor", &AppThemeExtension::gradientStartColor, 0xFF078DFA, 0xFF03111D },
        { "gradientEndColor", &AppThemeExtension::gradientEndColor, 0xFF0057BB, 0xFF020C18 },
        { "buttonBackgroundColor", &AppThemeExtension::buttonBackgroundColor, 0xFF329EF4, 0xFF032644 },
    };
    for (const auto& r : rows) {
        EXPECT_EQ(argb(AppThemeExtension::light().*r.slot), r.light) << r.name;
        EXPECT_EQ(argb(AppThemeExtension::dark().*r.slot), r.dark) << r.name;
    }
}

TEST(AppTheme, PageBackgroundsFontsAndSchemes)
{
    const auto& l = AppTheme::lightTheme();
    const auto& d = AppTheme::darkTheme();
    EXPECT_EQ(argb(l.scaffoldBackground), 0xFFF8FAFDu);
    EXPECT_EQ(argb(l.cardColor), 0xFFF8FAFDu);
    EXPECT_EQ(argb(d.scaffoldBackground), 0xFF040A13u);
    EXPECT_EQ(argb(d.cardColor), 0xFF0C1D2Cu);
    EXPECT_EQ(l.fontFamily, QStringLiteral("微软雅黑"));
    EXPECT_TRUE(d.fontFamily.isEmpty()) << "the dark theme keeps the toolkit's default font";
    EXPECT_EQ(argb(l.error), 0xFFB00020u);
    EXPECT_EQ(argb(d.error), 0xFFCF6679u);
    EXPECT_EQ(argb(d.surface), 0xFF121212u);
    // Chinese must render with Simplified Chinese glyphs whatever the first family is.
    EXPECT_TRUE(d.font(QFont()).families().contains("Noto Sans CJK SC"));
}

TEST(AppTheme, CurrentFollowsTheSwitch)
{
    AppTheme::setCurrentDark(true);
    EXPECT_EQ(AppThemeExtension::current(), AppThemeExtension::dark());
    AppTheme::setCurrentDark(false);
    EXPECT_EQ(AppThemeExtension::current(), AppThemeExtension::light());
}

TEST(AppTheme, LerpBlendsEverySlot)
{
    const auto& l = AppThemeExtension::light();
    const auto& d = AppThemeExtension::dark();
    EXPECT_EQ(l.lerp(d, 0.0), l);
    EXPECT_EQ(l.lerp(d, 1.0), d);
    const auto mid = l.lerp(d, 0.5);
    EXPECT_EQ(mid.cardBackgroundColor, QColor(0x99, 0x99, 0x99)); // (255 + 51) / 2
}

}

} // namespace theme_test
