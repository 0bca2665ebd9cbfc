#include "widgets/panel/sub_page_bar.h"

#include "widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

QWidget* makeSubPageBar(const QString& title, QWidget* parent, std::function<void()> onBack)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("subPageBack"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    QObject::connect(back, &QToolButton::clicked, bar, [onBack] {
        if (onBack)
            onBack();
    });
    row->addWidget(back);
    row->addWidget(new PageAppBar(title, false, bar), 1);
    return bar;
}

void closeSubPage(QWidget* page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (!stack || stack->indexOf(page) <= 0)
        return;
    stack->removeWidget(page);
    stack->setCurrentIndex(stack->count() - 1);
    page->deleteLater();
}
