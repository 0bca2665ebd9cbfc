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
    frame->setObjectName(QStringLiteral("panelCard"));
    frame->setStyleSheet(QStringLiteral("#panelCard { background: %1; border-radius: 12px; }")
                             .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
}

QString cssColorAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return cssColor(c);
}
