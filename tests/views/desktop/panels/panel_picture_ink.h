#pragma once

// The colour a label's picture (an icon drawn into a pixmap) is drawn in,
// and where a text's ink starts in a grab.
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRect>

#include <cstdlib>

namespace paneltest
{

// The colour of a label's picture where it is first wholly opaque (none: 0).
inline QRgb pictureInk(const QLabel& label)
{
    const QImage picture = label.pixmap().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).alpha() == 255)
                return picture.pixelColor(x, y).rgb();
    return 0;
}

// The first column of a box (logical pixels) whose pixels stand out from the
// box's left edge colour: where its text's ink starts.
inline int firstInk(const QImage& shot, const QRect& box, int dpr)
{
    const QRgb ground = shot.pixel(box.left() * dpr, (box.top() + 2) * dpr);
    for (int x = box.left(); x < box.right(); ++x)
        for (int y = box.top(); y < box.bottom(); ++y) {
            const QRgb p = shot.pixel(x * dpr, y * dpr);
            if (std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground))
                    + std::abs(qBlue(p) - qBlue(ground))
                > 120)
                return x;
        }
    return -1;
}

}
