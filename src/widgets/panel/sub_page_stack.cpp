/*
 * Keeps pages in a stack where index 0 is the root and the last index is the newest: a push
 * appends a page and shows it, a pop drops the last and shows the one below. Setting a root
 * empties the stack first.
 */
#include "widgets/panel/sub_page_stack.h"

#include "widgets/back_step.h"

#include <QPointer>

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
    // A page without a back step of its own closes off the stack on one.
    if (!BackSteps::takes(page)) {
        // The page may be deleted another way before the step comes, which the guarded pointer
        // then shows as null.
        QPointer<QWidget> pushed(page);
        BackSteps::take(page, [this, pushed] {
            if (pushed && indexOf(pushed) > 0) {
                removeWidget(pushed);
                pushed->deleteLater();
                setCurrentIndex(count() - 1);
            }
        });
    }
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
