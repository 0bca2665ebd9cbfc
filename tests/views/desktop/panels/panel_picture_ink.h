#pragma once

// The colour a label's picture (an icon drawn into a pixmap) is drawn in.
#include <QImage>
#include <QLabel>
#include <QPixmap>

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

}
