#include "widgets/panel/tab_title_strip.h"

#include "translations/app_translations.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

TabTitleStrip buildTabTitleStrip(QWidget* parent, const QStringList& titleKeys, const TabTitleStripLook& look,
    std::function<void(int)> onTap)
{
    TabTitleStrip s;
    s.strip = new QScrollArea(parent);
    s.strip->setObjectName(QStringLiteral("tabStrip"));
    s.strip->setFrameShape(QFrame::NoFrame);
    s.strip->setWidgetResizable(true);
    s.strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.strip->setHorizontalScrollBarPolicy(
        look.barWhenNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    s.titles = new QWidget(s.strip);
    s.titles->setObjectName(QStringLiteral("tabTitles"));
    auto* row = new QHBoxLayout(s.titles);
    row->setContentsMargins(look.sideMargin, 0, look.sideMargin, 0);
    row->setSpacing(look.spacing);
    for (int i = 0; i < titleKeys.size(); ++i) {
        auto* title = new QPushButton(tr_(titleKeys[i]), s.titles);
        title->setObjectName(QStringLiteral("tab_") + titleKeys[i]);
        title->setFlat(true);
        if (look.pointingCursor)
            title->setCursor(Qt::PointingHandCursor);
        title->setFixedHeight(look.titleHeight);
        QObject::connect(title, &QPushButton::clicked, title, [onTap, i] { onTap(i); });
        row->addWidget(title);
        s.buttons.append(title);
    }
    row->addStretch(1);
    s.strip->setWidget(s.titles);
    s.strip->setFixedHeight(s.titles->sizeHint().height());
    return s;
}
