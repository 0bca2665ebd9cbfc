#pragma once

#include <QEvent>
#include <QWidget>

namespace testsupport
{

// Counts the style changes (a style sheet set, a style replaced) that reach a
// widget or any child it has when the counter is made.
class StyleChangeCounter : public QObject
{
public:
    explicit StyleChangeCounter(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count;
        return QObject::eventFilter(o, e);
    }
};

}
