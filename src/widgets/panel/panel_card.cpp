#include "widgets/panel/panel_card.h"

#include "widgets/app_theme.h"

#include <QFrame>

QFrame* makePanelCard(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("panelCard"));
    f->setStyleSheet(QStringLiteral("#panelCard { background: %1; border-radius: 12px; }")
                         .arg(cssColor(AppThemeExtension::current().cardBackgroundColor)));
    return f;
}
