// What the desktop panels' widget tests measure on a drawn card: the pixels
// near a colour and the labels of a card's part.
#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QWidget>

#include <cstdlib>

namespace paneltest
{

// How many of a widget's painted pixels lie within `tolerance` of `colour` on every channel.
inline int pixelsNear(QWidget* w, const QColor& colour, int tolerance = 40)
{
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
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
