#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

// The eleven application colours every page takes from the theme in force.
struct AppThemeExtension {
    QColor primaryColor;
    QColor accentColor;
    QColor inputBackgroundColor;
    QColor textColor;
    QColor cardBackgroundColor;
    QColor headerBackgroundColor;
    QColor headerForegroundColor;
    QColor highlightBackgroundColor;
    QColor gradientStartColor;
    QColor gradientEndColor;
    QColor buttonBackgroundColor;

    static const AppThemeExtension& light();
    static const AppThemeExtension& dark();
    // The extension of the theme in force (both themes carry one: never absent).
    static const AppThemeExtension& current();
    // The view tree has one theme at a time; the widget is accepted for call sites
    // that have one at hand.
    static const AppThemeExtension& of(const QWidget*) { return current(); }

    // Blend of every slot at fraction t (0 gives this, 1 the other).
    AppThemeExtension lerp(const AppThemeExtension& other, double t) const;
    bool operator==(const AppThemeExtension&) const = default;
};

// A theme as the widgets see it: colour scheme, page and card backgrounds,
// font, and the extension.
struct AppTheme {
    bool dark = false;
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, background,
        onBackground;
    QColor scaffoldBackground; // page background
    QColor cardColor;
    QString fontFamily; // empty: the toolkit's default font
    AppThemeExtension extension;

    static const AppTheme& lightTheme();
    static const AppTheme& darkTheme();

    // Whether the dark theme is in force, and switching it (the App applies
    // palette and style sheet to the application when it changes).
    static const AppTheme& current();
    static void setCurrentDark(bool dark);
    static bool currentIsDark();

    QPalette palette() const;
    QFont font(const QFont& base) const;
    QString styleSheet() const;
    // The one-pixel edge round a dialog's panel (the panel is the extension's card background).
    QColor dialogEdgeColor() const;
    // The edge that marks the chosen one of a row of tabs or segments: the
    // accent, as far from it as it needs to show against the card it stands
    // on and the fields beside it.
    QColor selectionEdgeColor() const;
    // The text colour of a secondary line (an id, a date, a detail under a
    // title) where the page gives it no colour of its own: the text colour at
    // 70 %, made as opaque as it must be to read on the page and on a card.
    QColor secondaryTextColor() const;
};

// Contrast as the readability rule measures it: relative luminance of an
// opaque colour, and the ratio (1 to 21) of two colours, each one that is not
// opaque taken as drawn over the next (the foreground over the background,
// the background over the page). Text needs kTextContrast against what is
// behind it, large text (18 px and more, or 14 px bold) and icons kLargeContrast.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeContrast = 3.0;
double relativeLuminance(const QColor& c);
// `over` drawn on the opaque `under`.
QColor composite(const QColor& over, const QColor& under);
double contrastRatio(const QColor& foreground, const QColor& background, const QColor& page = Qt::white);
// The foreground kept as it is when it already reaches `ratio` on the opaque
// background, else made less transparent and then moved towards black or
// white (whichever reaches the ratio sooner) only as far as needed.
QColor readableOn(const QColor& foreground, const QColor& background, double ratio = kTextContrast);
// The opaque background kept as it is when `text` already reaches `ratio` on
// it, else moved away from the text (towards black under light text, towards
// white under dark text) only as far as needed: a coloured bar or button
// keeps its hue and its text stays as the theme has it.
QColor backgroundFor(const QColor& text, const QColor& background, double ratio = kTextContrast);

// "#AARRGGBB"-free helper for style sheets: rgba(r,g,b,a).
QString cssColor(const QColor& c);
// The colour with its alpha set to `alpha` (0 to 1).
QColor withAlpha(QColor c, double alpha);
// The colour `t` of the way from `a` to `b` (0: a, 1: b), each channel rounded.
QColor blend(const QColor& a, const QColor& b, double t);
