#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

class QWidget;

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

// One back step closes one layer. A page, a page opened over another inside
// it, a drawer or a sheet takes back steps as a layer; a step given anywhere
// in a window goes to the one layer of that window the user sees on top (the
// innermost shown one, the last raised where two stand side by side) and goes
// no further, wherever the keyboard focus is: a focus left behind on a page
// underneath, or a child that lets the key through to its parents, cannot
// close more than one layer, and a control that takes the key as text cannot
// keep the page open.
namespace BackSteps
{
// `layer` takes back steps while it is shown; `step` closes it (or does
// nothing while it cannot close); taken again, the new step replaces the old.
// The layer is let go when it is destroyed.
void take(QWidget* layer, std::function<void()> step);
void release(QWidget* layer);
bool takes(const QWidget* layer);
}
