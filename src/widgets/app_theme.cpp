/*
 * Holds the light and dark themes as constants and picks one by a single flag, the only state here
 * that changes. Palette, font and style sheet are worked out from a theme's colours on each call,
 * so they have to be fetched again after the flag changes. The readable colours rest on one chain:
 * composite flattens transparency, relativeLuminance weighs the result, contrastRatio compares two
 * of them, and readableOn or backgroundFor moves a colour until the wanted ratio is met.
 */
#include "widgets/app_theme.h"

#include "widgets/dialog_host.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace
{
bool s_dark = false;

QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

// Lists the font families in order of preference. An empty first name is left out, so the dark
// theme's list starts directly with the fallback faces.
QStringList uiFamilies(const QString& first)
{
    QStringList f;
    if (!first.isEmpty())
        f << first;
        // A Simplified Chinese face, or Han characters take Japanese glyph shapes.
#ifdef Q_OS_WIN
    f << QStringLiteral("Microsoft YaHei");
#endif
    f << QStringLiteral("Noto Sans") << QStringLiteral("Noto Sans CJK SC");
    return f;
}
}

const AppThemeExtension& AppThemeExtension::light()
{
    // The values fill the struct by position, in the order the header declares its fields. All are
    // colours, so swapping two fields there would still compile and silently swap their looks.
    static const AppThemeExtension e { argb(0xFF2196F3), argb(0xFF329EF4), argb(0xFFF1F1F1), argb(0xFF3E3E3E),
        argb(0xFFFFFFFF), argb(0xFF329EF4), argb(0xFFF5F5F5), argb(0xFFDAEDFD), argb(0xFF078DFA),
        argb(0xFF0057BB), argb(0xFF329EF4) };
    return e;
}

const AppThemeExtension& AppThemeExtension::dark()
{
    static const AppThemeExtension e { argb(0xFF64B5F6), argb(0xFF0982E6), argb(0xFF121212), argb(0xFFADADAD),
        argb(0xFF333333), argb(0xFF161B20), argb(0xFF9DB1C4), argb(0xFF161B20), argb(0xFF03111D),
        argb(0xFF020C18), argb(0xFF032644) };
    return e;
}

const AppThemeExtension& AppThemeExtension::current()
{
    return AppTheme::current().extension;
}

// Each slot is blended with its own counterpart and the result is again filled by position, so a
// new slot needs its entry here at the same place.
AppThemeExtension AppThemeExtension::lerp(const AppThemeExtension& o, double t) const
{
    return { blend(primaryColor, o.primaryColor, t), blend(accentColor, o.accentColor, t),
        blend(inputBackgroundColor, o.inputBackgroundColor, t), blend(textColor, o.textColor, t),
        blend(cardBackgroundColor, o.cardBackgroundColor, t),
        blend(headerBackgroundColor, o.headerBackgroundColor, t),
        blend(headerForegroundColor, o.headerForegroundColor, t),
        blend(highlightBackgroundColor, o.highlightBackgroundColor, t),
        blend(gradientStartColor, o.gradientStartColor, t), blend(gradientEndColor, o.gradientEndColor, t),
        blend(buttonBackgroundColor, o.buttonBackgroundColor, t) };
}

const AppTheme& AppTheme::lightTheme()
{
    // Filled by position too: the dark flag, five pairs of a colour and the colour drawn on it,
    // page, card, font family, extension.
    static const AppTheme t { false, argb(0xFF2196F3), Qt::white, argb(0xFF03DAC6), Qt::black,
        argb(0xFFB00020), Qt::white, Qt::white, Qt::black, Qt::white, Qt::black, argb(0xFFF8FAFD),
        argb(0xFFF8FAFD), QStringLiteral("微软雅黑"), AppThemeExtension::light() };
    return t;
}

const AppTheme& AppTheme::darkTheme()
{
    static const AppTheme t { true, argb(0xFF2196F3), Qt::black, argb(0xFF03DAC6), Qt::black,
        argb(0xFFCF6679), Qt::black, argb(0xFF121212), Qt::white, argb(0xFF121212), Qt::white,
        argb(0xFF040A13), argb(0xFF0C1D2C), QString(), AppThemeExtension::dark() };
    return t;
}

const AppTheme& AppTheme::current()
{
    return s_dark ? darkTheme() : lightTheme();
}
void AppTheme::setCurrentDark(bool dark)
{
    // Only the flag changes. A reference taken earlier from current() stays on the theme it was
    // taken from.
    s_dark = dark;
}
bool AppTheme::currentIsDark()
{
    return s_dark;
}

QPalette AppTheme::palette() const
{
    QPalette p;
    const QColor text = extension.textColor;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, extension.inputBackgroundColor);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, cardColor);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::ToolTipBase, extension.cardBackgroundColor);
    p.setColor(QPalette::ToolTipText, text);
    // A field's hint stays fainter than what is typed, but readable on the field.
    p.setColor(QPalette::PlaceholderText,
        readableOn(QColor(text.red(), text.green(), text.blue(), 128), extension.inputBackgroundColor));
    p.setColor(QPalette::Link, extension.accentColor);
    QColor disabled = text;
    // The calls above set a role for every colour group, so the disabled group has to be
    // overridden after them or it would be lost.
    disabled.setAlpha(110);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    return p;
}

QFont AppTheme::font(const QFont& base) const
{
    QFont f = base;
    // The whole family list is replaced, while size, weight and the rest stay those of the base
    // font.
    f.setFamilies(uiFamilies(fontFamily));
    return f;
}

QString cssColor(const QColor& c)
{
    // The alpha is written on the 0 to 255 scale, not as a fraction: a text colour of alpha 60
    // ends in ",60)".
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

QString AppTheme::styleSheet() const
{
    const auto& e = extension;
    // The sheet's colours are the numbered arguments at its end, in that order. %6 and %7 are both
    // the text colour, at alpha 60 for disabled fills and the scroll handle and at 140 for
    // disabled labels and indicator borders. The first rule reaches only widgets whose object name
    // is "page".
    return QStringLiteral(
        "QWidget#page { background: %1; }"
        // The serial receive box draws its text itself and looks as a text box does.
        "QLineEdit, QTextEdit, QPlainTextEdit, UartReceiveView, QComboBox, QSpinBox, QDoubleSpinBox, "
        "QDateEdit {"
        " background: %2; color: %3; border: 1px solid transparent; border-radius: 6px; padding: 6px 8px; }"
        "QLineEdit:focus, QTextEdit:focus, QComboBox:focus { border: 1px solid %4; }"
        "QPushButton { background: %5; color: white; border: none; border-radius: 6px; padding: 8px 16px; }"
        "QPushButton:disabled { background: %6; color: %7; }"
        "QPushButton[flat=\"true\"] { background: transparent; color: %4; }"
        "QToolTip { background: %8; color: %3; border: 1px solid %2; }"
        "QScrollBar:vertical { width: 8px; background: transparent; }"
        "QScrollBar::handle:vertical { background: %6; border-radius: 4px; min-height: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }"
        // The platform's indicators are drawn from a palette that leaves them
        // almost invisible on the dark background, so both themes draw their own.
        "QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px;"
        " border: 2px solid %7; background: transparent; }"
        "QCheckBox::indicator { border-radius: 3px; }"
        "QRadioButton::indicator { border-radius: 9px; }"
        "QCheckBox::indicator:checked { background: %4; border-color: %4;"
        " image: url(:/assets/icons/check.svg); }"
        "QRadioButton::indicator:checked { border-color: %4; background: qradialgradient(cx:0.5, cy:0.5,"
        " radius:0.5, fx:0.5, fy:0.5, stop:0 %4, stop:0.55 %4, stop:0.6 transparent); }"
        "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: %6; }"
        // A dialog is a window of its own: an opaque panel with an edge that
        // stands out from the page and from the backdrop dimming it, drawn
        // by the window itself whether or not the display composes windows.
        "QDialog { background: %8; border: 1px solid %9; }"
        // A dialog cut to round corners draws its edge along the curve.
        "QDialog[cornerRadius=\"16\"] { border-radius: 16px; }")
        .arg(cssColor(scaffoldBackground), cssColor(e.inputBackgroundColor), cssColor(e.textColor),
            cssColor(e.accentColor), cssColor(e.buttonBackgroundColor),
            cssColor(QColor(e.textColor.red(), e.textColor.green(), e.textColor.blue(), 60)),
            cssColor(QColor(e.textColor.red(), e.textColor.green(), e.textColor.blue(), 140)),
            cssColor(e.cardBackgroundColor), cssColor(dialogEdgeColor()));
}

// Starts 35 % of the way from the panel to the text colour and, if the panel itself does not stand
// out, goes on in steps of 5 % until the edge shows against all three neighbours.
QColor AppTheme::dialogEdgeColor() const
{
    // A panel that stands out from the dimmed page by its own fill needs only a
    // faint edge; one that does not (the dark theme's) is outlined by its edge,
    // which then shows against the dimmed page and against either panel a
    // dialog takes (the card's, or the page's own background).
    const QColor panel = extension.cardBackgroundColor;
    // What surrounds an open dialog: the page with the backdrop drawn over it.
    const QColor dimmed = composite(DialogHost::backdropColor(), scaffoldBackground);
    const double start = 0.35;
    QColor edge = blend(panel, extension.textColor, start);
    if (contrastRatio(panel, dimmed) >= kLargeContrast)
        return edge;
    // Each round tests the edge before moving it on. Round 1 tests 0.35 and sets 0.40; round 13
    // tests 0.95 and sets 1.0, so the full text colour is what remains when no earlier step
    // passes.
    for (int step = 1; step <= 13; ++step) {
        if (contrastRatio(edge, dimmed) >= kLargeContrast && contrastRatio(edge, panel) >= kLargeContrast
            && contrastRatio(edge, scaffoldBackground) >= kLargeContrast)
            break;
        edge = blend(panel, extension.textColor, start + 0.05 * step);
    }
    return edge;
}

// The accent is fitted to the card first. The second fitting starts from that result, and only if
// the edge is still too faint on the field.
QColor AppTheme::selectionEdgeColor() const
{
    const QColor card = extension.cardBackgroundColor, field = extension.inputBackgroundColor;
    QColor edge = readableOn(extension.accentColor, card, kLargeContrast);
    if (contrastRatio(edge, field) < kLargeContrast)
        edge = readableOn(edge, field, kLargeContrast);
    return edge;
}

QColor AppTheme::secondaryTextColor() const
{
    QColor text = withAlpha(extension.textColor, 0.7);
    // Each background starts from the colour the previous one left, so across the three the
    // opacity can grow but never drop.
    for (const QColor& back : { scaffoldBackground, cardColor, extension.cardBackgroundColor })
        text = readableOn(text, back);
    return text;
}

// Undoes the sRGB curve for each channel and weighs the three by how bright they look: black gives
// 0, white gives 1. The alpha is ignored, so a translucent colour has to go through composite
// first.
double relativeLuminance(const QColor& c)
{
    auto channel = [](int v) {
        // Dark values lie on the straight part of the curve: 10 of 255 is 0.039 and is divided, 11
        // is 0.043 and takes the power.
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

QColor composite(const QColor& over, const QColor& under)
{
    // Only the upper colour's alpha counts; the lower one is taken as opaque. Black at alpha 51 is
    // 0.2 strong, so over white each channel becomes 255 * 0.8 = 204.
    const double a = over.alphaF();
    auto mix = [a](int x, int y) { return int(std::lround(x * a + y * (1 - a))); };
    return QColor(
        mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

double contrastRatio(const QColor& foreground, const QColor& background, const QColor& page)
{
    // Flattened from the bottom up, page on white and background on page, so that both luminances
    // below are of opaque colours.
    const QColor back = composite(background, composite(page, Qt::white));
    const double a = relativeLuminance(composite(foreground, back)), b = relativeLuminance(back);
    // The lighter one goes on top, so the order of the two does not matter. White and black give
    // 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Works in two stages: opacity first, which keeps the hue, and a shift towards black or white only
// once the colour is fully opaque.
QColor readableOn(const QColor& foreground, const QColor& background, double ratio)
{
    if (contrastRatio(foreground, background) >= ratio)
        return foreground;
    QColor c = foreground;
    while (c.alpha() < 255) {
        // From alpha 128 this goes 133, 138 and so on to 253, then 255: the cap makes the loop end
        // exactly at opaque.
        c.setAlpha(std::min(255, c.alpha() + 5));
        if (contrastRatio(c, background) >= ratio)
            return c;
    }
    // Towards black and towards white: the nearer one that reaches the ratio
    // (or the farther end when neither does).
    QColor best = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background)
        ? QColor(Qt::black)
        : QColor(Qt::white);
    // Moves in steps of 2 %. Both directions are tried at each step, black first, so black wins
    // when both pass at the same step. The last step is pure black and pure white.
    for (int step = 1; step <= 50; ++step) {
        const double t = step / 50.0;
        for (const QColor& end : { QColor(Qt::black), QColor(Qt::white) }) {
            const QColor moved = blend(c, end, t);
            if (contrastRatio(moved, background) >= ratio)
                return moved;
        }
    }
    // One of black and white reaches about 4.58 on any background, so this is returned only for
    // ratios above that.
    return best;
}

QColor backgroundFor(const QColor& text, const QColor& background, double ratio)
{
    if (contrastRatio(text, background) >= ratio)
        return background;
    // The direction is chosen once, from the text as it looks on the starting background. Equal
    // luminance goes towards white.
    const QColor away = relativeLuminance(composite(text, background)) > relativeLuminance(background)
        ? QColor(Qt::black)
        : QColor(Qt::white);
    for (int step = 1; step <= 50; ++step) {
        const QColor moved = blend(background, away, step / 50.0);
        // Translucent text is flattened on each candidate anew, so its own look shifts along with
        // the background.
        if (contrastRatio(text, moved) >= ratio)
            return moved;
    }
    return away;
}

QColor blend(const QColor& a, const QColor& b, double t)
{
    // Adding a half before the cut to int rounds to the nearest value: from 10 to 20 at 0.25 is
    // 12.5, which gives 13. The alpha is mixed like the other channels.
    auto mix = [t](int x, int y) { return int(x + (y - x) * t + (t >= 0 ? 0.5 : -0.5)); };
    return QColor(
        mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()), mix(a.alpha(), b.alpha()));
}
