#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

// A back step as a user gives it: Escape, the keyboard's back key or the
// mouse's back button.
inline bool isBackStep(const QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Escape || key == Qt::Key_Back;
    }
    return event->type() == QEvent::MouseButtonPress
        && static_cast<const QMouseEvent*>(event)->button() == Qt::BackButton;
}
