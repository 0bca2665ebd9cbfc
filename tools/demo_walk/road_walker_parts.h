#pragma once

// What the road walker's files share: finding what a user sees, a tap, and
// the bounded wait for a state.

#include "road_walker.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace road_walker_parts
{

// A visible widget of the type and name in any top-level window (dialogs are
// windows of their own).
template <class T> T* findVisible(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(top); self && (name.isEmpty() || top->objectName() == name))
            return self;
        for (T* w : top->findChildren<T*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

// The visible one of the name under a parent (hidden forms reuse names).
template <class T> T* visibleChild(QWidget* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (T* w : parent->findChildren<T*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

inline void click(QWidget* w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

}

template <class Pred> bool RoadWalker::waitFor(Pred pred, const QString& what)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > m_options.bound.count())
            return pred() || fail(what + QStringLiteral(" (not within %1 ms)").arg(m_options.bound.count()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
