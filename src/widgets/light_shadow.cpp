/*
 * Stacks translucent rounded rectangles from the widest inwards, so their alphas add up towards
 * the card; at blur 4 each of the four rings has alpha 7.
 */
#include "widgets/light_shadow.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <algorithm>

void paintLightShadow(QPainter& p, const QRectF& box, double radius, int blur, int drop)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Rings of 28/255 shared out: about 10 % just under the card.
    p.setBrush(QColor(0, 0, 0, 28 / std::max(1, blur)));
    for (int ring = blur; ring > 0; --ring)
        p.drawRoundedRect(box.adjusted(-ring, -ring + drop, ring, ring + drop), radius + ring, radius + ring);
    p.restore();
}
