#include "widgets/dialog_host.h"

#include <QPointer>
#include <QWidget>

namespace
{
QPointer<QWidget> s_dialogHostRoot;
}

void DialogHost::setRoot(QWidget* root)
{
    s_dialogHostRoot = root;
}

QWidget* DialogHost::root()
{
    return s_dialogHostRoot;
}

QWidget* DialogHost::parentFor(QWidget* context)
{
    if (s_dialogHostRoot)
        return s_dialogHostRoot->window();
    return context ? context->window() : nullptr;
}
