#include "widgets/panel/sub_page_stack.h"

void SubPageStack::setRootPage(QWidget* page)
{
    while (count() > 0) {
        QWidget* w = widget(count() - 1);
        removeWidget(w);
        w->deleteLater();
    }
    addWidget(page);
}

void SubPageStack::pushPage(QWidget* page)
{
    if (!page)
        return;
    page->setParent(this);
    addWidget(page);
    setCurrentWidget(page);
}

void SubPageStack::popPage()
{
    if (count() <= 1)
        return;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
}

QWidget* SubPageStack::currentSubPage() const
{
    return currentIndex() > 0 ? currentWidget() : nullptr;
}
