/*
 * Pins the fixed colours of the light and dark themes and checks that derived colours stay
 * readable. The first tests compare stored values; the later ones use contrastRatio as their
 * measure, so its own test is the one to read first when several fail together. Most checks ask
 * for a theme explicitly, and the one test that switches the process-wide current theme ends on
 * light.
 */
#include "widgets/app_theme.h"
#include "widgets/dialog_host.h"

#include <gtest/gtest.h>

namespace theme_test
{

namespace
{

// Packs a colour as 0xAARRGGBB, so comparing with a literal such as 0xFF2196F3 also checks that
// the colour is opaque.
quint32 argb(const QColor& c)
{
    return c.rgba();
}

TEST(AppTheme, ElevenColoursOfBothThemes)
{
    // One row per slot: the member pointer lets the same loop read that slot from both themes, and
    // the name identifies the row when a check fails. A new colour needs a row here to be covered.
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
    // This cardColor is separate from the extension's cardBackgroundColor: light has F8FAFD here
    // and FFFFFF there, dark has 0C1D2C here and 333333 there.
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
    // The setting is static and outlives the test, so switching back to light both checks the
    // return path and restores it for what runs next.
    AppTheme::setCurrentDark(false);
    EXPECT_EQ(AppThemeExtension::current(), AppThemeExtension::light());
}

TEST(AppTheme, LerpBlendsEverySlot)
{
    const auto& l = AppThemeExtension::light();
    const auto& d = AppThemeExtension::dark();
    // Both ends must be exact: a blend that rounds one slot off by a single step at 0 or 1 fails
    // the comparison.
    EXPECT_EQ(l.lerp(d, 0.0), l);
    EXPECT_EQ(l.lerp(d, 1.0), d);
    const auto mid = l.lerp(d, 0.5);
    EXPECT_EQ(mid.cardBackgroundColor, QColor(0x99, 0x99, 0x99)); // (255 + 51) / 2
}

// Builds a translucent colour from a plain RRGGBB value. fromRgb ignores the alpha bits and yields
// an opaque colour, so the alpha has to be set afterwards.
QColor at(quint32 rgb, double alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(alpha);
    return c;
}

// The ratio runs from 1 for equal colours to 21 for black and white, in either order. Translucent
// colours are blended first: 3E (62) at 40 % over white (255) gives about 178, hence 2.12, where
// the opaque colour would give about 10.7. In the last check, black with alpha 128 over white
// leaves 255 - 128 = 127, which is 7F.
TEST(AppTheme, ContrastRatiosOfTheReadabilityRule)
{
    struct Row {
        QColor foreground, background;
        double ratio;
    } rows[] = {
        { Qt::black, Qt::white, 21.0 },
        { Qt::white, Qt::black, 21.0 },
        { QColor(0xFF777777), QColor(0xFF777777), 1.0 },
        { QColor(0xFF2196F3), QColor(0xFF1565C0), 1.84 }, // blue 500 on blue 800
        { at(0x3E3E3E, 0.4), Qt::white, 2.12 }, // a colour at 40 % is read as drawn on the background
        { at(0x000000, 0.87), QColor(0xFF1565C0), 3.40 },
        { QColor(0xFF3E3E3E), QColor(0xFFF8FAFD), 10.23 },
    };
    // The expected ratios are rounded to two decimals, which can be off by 0.005; the tolerance
    // lies just above that.
    for (const auto& r : rows)
        EXPECT_NEAR(contrastRatio(r.foreground, r.background), r.ratio, 0.006)
            << r.foreground.name(QColor::HexArgb).toStdString() << " on "
            << r.background.name(QColor::HexArgb).toStdString();
    // A background that is not opaque is read over the page below it.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, QColor(0, 0, 0, 128), Qt::white),
        contrastRatio(Qt::white, QColor(0xFF7F7F7F)));
}

TEST(AppTheme, ReadableOnMovesAColourOnlyAsFarAsTheRatioNeeds)
{
    // The rows cover translucent foregrounds, a light on a dark tone, and a grey on itself. That
    // last pair starts at 1.0 with neither side lighter, so the colours themselves give no
    // direction to move in.
    struct Row {
        QColor foreground, background;
        double ratio;
    } rows[] = {
        { at(0x3E3E3E, 0.4), Qt::white, kTextContrast },
        { at(0xADADAD, 0.4), QColor(0xFF333333), kTextContrast },
        { QColor(0xFF2196F3), QColor(0xFF1565C0), kLargeContrast },
        { QColor(0xFF9E9E9E), QColor(0xFF616161), kTextContrast },
        { QColor(0xFF777777), QColor(0xFF777777), kTextContrast },
    };
    for (const auto& r : rows) {
        const QColor c = readableOn(r.foreground, r.background, r.ratio);
        // Set after the call so that the trace can include the resulting colour; it is attached to
        // both checks below.
        SCOPED_TRACE(r.foreground.name(QColor::HexArgb).toStdString() + " on "
            + r.background.name(QColor::HexArgb).toStdString() + " gave "
            + c.name(QColor::HexArgb).toStdString());
        // The two limits work together: the lower one demands readability, the upper one rejects
        // overshooting. On white, a jump straight to black would score 21 and fail the second
        // check.
        EXPECT_GE(contrastRatio(c, r.background), r.ratio);
        EXPECT_LT(contrastRatio(c, r.background), r.ratio + 1.0) << "no farther than needed";
    }
    // A colour that already reaches the ratio stays as it is.
    EXPECT_EQ(readableOn(QColor(0xFF3E3E3E), Qt::white), QColor(0xFF3E3E3E));
}

TEST(AppTheme, FieldHintsAreReadableAndFainterThanText)
{
    for (const AppTheme* t : { &AppTheme::lightTheme(), &AppTheme::darkTheme() }) {
        SCOPED_TRACE(t->dark ? "dark" : "light");
        const QPalette p = t->palette();
        // Hints are measured against the input background, the surface they are drawn on, and not
        // against the page.
        const QColor field = t->extension.inputBackgroundColor;
        // The hint is held between two bounds: readable on the field, yet with less contrast than
        // entered text, so that it is not mistaken for a value.
        EXPECT_GE(contrastRatio(p.color(QPalette::PlaceholderText), field), kTextContrast);
        EXPECT_LT(contrastRatio(p.color(QPalette::PlaceholderText), field),
            contrastRatio(p.color(QPalette::Text), field));
    }
}

TEST(AppTheme, TheChosenTabsEdgeShowsWhereItsFillDoesNot)
{
    for (const AppTheme* t : { &AppTheme::lightTheme(), &AppTheme::darkTheme() }) {
        SCOPED_TRACE(t->dark ? "dark" : "light");
        const auto& e = t->extension;
        const QColor edge = t->selectionEdgeColor();
        EXPECT_GE(contrastRatio(edge, e.cardBackgroundColor), kLargeContrast);
        EXPECT_GE(contrastRatio(edge, e.inputBackgroundColor), kLargeContrast) << "beside the other tabs";
        // Here the ratio measures closeness: 1.0 means equal luminance, so a value below 2.0 keeps
        // the edge near the accent in brightness. It says nothing about hue.
        EXPECT_LT(contrastRatio(edge, e.accentColor), 2.0) << "still the accent";
    }
    // What the edge is for: the chosen tab's fill and the others' hardly differ.
    EXPECT_LT(contrastRatio(AppThemeExtension::dark().buttonBackgroundColor,
                  AppThemeExtension::dark().inputBackgroundColor),
        1.5);
}

TEST(AppTheme, ADialogStandsOutFromTheDimmedPageByItsPanelOrItsEdge)
{
    for (const AppTheme* t : { &AppTheme::lightTheme(), &AppTheme::darkTheme() }) {
        SCOPED_TRACE(t->dark ? "dark" : "light");
        // The backdrop is blended over the page first, because that mixture is what surrounds an
        // open dialog.
        const QColor dimmed = composite(DialogHost::backdropColor(), t->scaffoldBackground);
        const QColor panel = t->extension.cardBackgroundColor, edge = t->dialogEdgeColor();
        EXPECT_GE(contrastRatio(edge, panel), 1.5) << "an edge is drawn";
        // A panel that already stands out from the dimmed page needs just the faint edge checked
        // above. Otherwise the edge must carry the separation, and the stricter checks below
        // apply.
        if (contrastRatio(panel, dimmed) >= kLargeContrast)
            continue;
        // Dialogs take the card's colour or the page's own as their panel.
        EXPECT_GE(contrastRatio(edge, dimmed), kLargeContrast);
        EXPECT_GE(contrastRatio(edge, panel), kLargeContrast);
        EXPECT_GE(contrastRatio(edge, t->scaffoldBackground), kLargeContrast);
    }
    // Proves that the dark theme takes the stricter path above; without this, a changed colour
    // could make the loop skip those checks unnoticed.
    EXPECT_LT(contrastRatio(AppTheme::darkTheme().extension.cardBackgroundColor,
                  composite(DialogHost::backdropColor(), AppTheme::darkTheme().scaffoldBackground)),
        kLargeContrast)
        << "the dark panel needs its edge";
}

}

} // namespace theme_test
