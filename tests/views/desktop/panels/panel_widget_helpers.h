// What the desktop panels' widget tests measure on a drawn card: the pixels
// near a colour and the labels of a card's part.
#pragma once

#include "support/drawn_ink.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace paneltest
{

// How many of a widget's painted pixels lie within `tolerance` of `colour` on every channel.
inline int pixelsNear(QWidget* w, const QColor& colour, int tolerance = 40)
{
    return testsupport::pixelsNear(
        w->grab().toImage().convertToFormat(QImage::Format_ARGB32), colour, tolerance);
}

// The labels of a measurement card's part (its "cardRole"), in the order built.
inline QList<QLabel*> cardLabels(const QWidget* card, const char* role)
{
    QList<QLabel*> found;
    for (QLabel* l : card->findChildren<QLabel*>())
        if (l->property("cardRole").toString() == QLatin1String(role))
            found << l;
    return found;
}

}
