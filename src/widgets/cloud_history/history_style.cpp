/*
 * Each builder creates a widget under the given parent, which then owns it, and fixes its look in
 * a style sheet at once. Theme colours are read from AppThemeExtension at that moment, so a widget
 * made earlier keeps its old colours until its style sheet is set again. No state is kept between
 * calls.
 */
#include "widgets/cloud_history/history_style.h"

#include "translations/app_translations.h"
#include "widgets/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace HistoryStyle
{

// The colour comes by value, so the caller's stays as it was; the opacity, from 0 to 1, replaces
// any alpha it had rather than scaling it.
QString alpha(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return cssColor(c);
}

QFrame* card(const QString& objectName, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(objectName);
    // The id selector keeps the background and rounding off the card's children; giving the card
    // another object name later would lose the look.
    f->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                         .arg(objectName, cssColor(AppThemeExtension::current().cardBackgroundColor)));
    return f;
}

QLabel* label(const QString& text, int pixelSize, QWidget* parent, bool bold, QColor color)
{
    auto* l = new QLabel(text, parent);
    // An invalid colour, the default argument, stands for the theme's text colour.
    if (!color.isValid())
        color = AppThemeExtension::current().textColor;
    l->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; %3background: transparent;")
                         .arg(pixelSize)
                         .arg(cssColor(color), bold ? QStringLiteral("font-weight: bold; ") : QString()));
    return l;
}

QPushButton* actionButton(
    const QString& icon, const QString& text, std::function<void()> action, QWidget* parent)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* b = new QPushButton(icon + QStringLiteral("  ") + text, parent);
    b->setObjectName(QStringLiteral("historyActionButton"));
    b->setCursor(Qt::ArrowCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Twice the rounding high, whatever its glyphs' heights: a button a pixel
    // lower than that is drawn with square corners.
    b->setFixedHeight(32);
    const QString look = QStringLiteral("background: %1; color: %2; border: none; border-radius: 16px;"
                                        " padding: 6px 14px; font-size: 13px;")
                             .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor));
    // The same look in every state: the capsule has no hover or pressed face.
    b->setStyleSheet(
        QStringLiteral("QPushButton { %1 } QPushButton:hover { %1 } QPushButton:pressed { %1 }").arg(look));
    // The button is also the connection's context, so the stored action goes away with it. The
    // action must not be empty: calling an empty std::function throws.
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

QPushButton* raisedButton(const QString& icon, const QString& text, QWidget* parent, int pixelSize)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // Without an icon the text stands alone, with no leading space to push it off centre.
    auto* b = new QPushButton(icon.isEmpty() ? text : icon + QStringLiteral(" ") + text, parent);
    b->setObjectName(QStringLiteral("historyRaisedButton"));
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                    " border-radius: 8px; padding: 6px 8px; font-size: %2px; }")
                         .arg(cssColor(ext.buttonBackgroundColor))
                         .arg(pixelSize));
    return b;
}

QLabel* noDataLabel(QWidget* parent, int pixelSize)
{
    auto* l = new QLabel(tr_("no_data"), parent);
    l->setObjectName(QStringLiteral("historyNoData"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("color: #9E9E9E; font-size: %1px; background: transparent;").arg(pixelSize));
    return l;
}

}
