#include "widgets/panel/sub_page_bar.h"

#include "widgets/page_app_bar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* makeSubPageBar(const QString& title, QWidget* parent, std::function<void()> onBack)
{
    // The app bar's own back button, so the arrow sits on the bar's colour; it
    // closes the sub-page instead of leaving the panel.
    auto* bar = new PageAppBar(title, true, parent);
    QToolButton* back = bar->backButton();
    back->setObjectName(QStringLiteral("subPageBack"));
    QObject::disconnect(back, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(back, &QToolButton::clicked, bar, [onBack] {
        if (onBack)
            onBack();
    });
    // A back step closes the page as its arrow does.
    bar->handleBackKeysOf(parent);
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
