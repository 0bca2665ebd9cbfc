#pragma once

// The colour a text or an icon is drawn in, read from a grab: a glyph's core,
// drawn at full coverage, is its pixel farthest from the ground it stands on.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <cstdlib>

namespace testsupport
{

inline int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixel of `area` farthest from `ground`; with `greyOnly`, among the
// pixels without a hue (the theme's text colours are greys), so that a
// coloured column or bar beside a text is passed over.
inline QColor inkOf(const QImage& image, const QRect& area, const QColor& ground, bool greyOnly = false)
{
    QColor best = ground;
    int most = -1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (greyOnly && (std::abs(c.red() - c.green()) > 6 || std::abs(c.green() - c.blue()) > 6))
                continue;
            const int d = colourDistance(c, ground);
            if (d > most) {
                most = d;
                best = c;
            }
        }
    return best;
}

// Two colours alike within the rounding of a blend (2 a channel).
inline bool alike(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

// How many pixels of `image` lie within `tolerance` of `colour` on every
// channel, leaving out those inside `except` (image coordinates).
inline int pixelsNear(
    const QImage& image, const QColor& colour, int tolerance = 40, const QRectF& except = QRectF())
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance && !except.contains(QPointF(x, y)))
                ++count;
        }
    return count;
}

// How far into `box` (from its left edge) the first ink of a text stands:
// the first column, from `from` pixels in, with a pixel more than 150 from
// `fill` in the box's middle rows; -1 when none does before the middle.
inline int firstInkFromLeft(const QImage& image, const QRect& box, const QColor& fill, int from = 3)
{
    for (int x = box.left() + from; x < box.center().x(); ++x)
        for (int y = box.top() + 6; y < box.bottom() - 5; ++y)
            if (colourDistance(image.pixelColor(x, y), fill) > 150)
                return x - box.left();
    return -1;
}

}
