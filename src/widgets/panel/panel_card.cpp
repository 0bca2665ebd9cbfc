/*
 * Writes the style sheets the live panels share, from the theme current at the call; the colours
 * are fixed in the text, so a theme change needs the call again.
 */
#include "widgets/panel/panel_card.h"

#include "widgets/app_theme.h"

#include <QFrame>

QFrame* makePanelCard(QWidget* parent)
{
    auto* f = new QFrame(parent);
    stylePanelCard(f);
    return f;
}

void stylePanelCard(QFrame* frame)
{
    // The sheet selects by this name, so children of other names stay unstyled; a name the frame
    // had before is replaced.
    frame->setObjectName(QStringLiteral("panelCard"));
    frame->setStyleSheet(QStringLiteral("#panelCard { background: %1; border-radius: 12px; }")
                             .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
}

QString cssColorAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return cssColor(c);
}

QString outlinedFieldStyle(const QString& selector, int horizontalPadding, bool accentOnFocus)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    // A padding of 8 adds " padding: 0px 8px;" and 0 writes zeros; below 0 the rule is left out.
    QString sheet
        = QStringLiteral("%1 { border: 1px solid %2; border-radius: 4px; background: transparent;%3 }")
              .arg(selector, cssColorAlpha(ext.textColor, 0.4),
                  horizontalPadding < 0 ? QString()
                                        : QStringLiteral(" padding: 0px %1px;").arg(horizontalPadding));
    if (accentOnFocus)
        sheet
            += QStringLiteral(" %1:focus { border: 1px solid %2; }").arg(selector, cssColor(ext.accentColor));
    return sheet;
}
