#pragma once

#include <QScrollArea>
#include <QString>

// A scroll area for a dialog's or a page's body that draws nothing of its
// own: the page's background shows through, and it scrolls only up and
// down, so a small screen or a long translation keeps the buttons below it
// reachable.
inline QScrollArea* seeThroughScroll(QWidget* parent, const QString& objectName)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}
