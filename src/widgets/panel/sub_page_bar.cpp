#include "widgets/panel/sub_page_bar.h"

#include "widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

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

QWidget* makeStandInSubPage(const QString& pageName, const QString& title, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(pageName);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(title, page, [page] { closeSubPage(page); }));
    auto* body = new QLabel(pageName, page);
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body, 1);
    return page;
}
