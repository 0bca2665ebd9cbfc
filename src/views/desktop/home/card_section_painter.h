#pragma once

#include "views/desktop/home/device_card_section.h"

#include <QHash>
#include <QRect>

class QPainter;

// Lays a card section out in a rect and paints it; the same layout gives the
// rect of every anchored value item, so hint bubbles point where values are.
class CardSectionPainter
{
public:
    // painter may be null: layout only. anchors (optional) receives anchor → rect.
    static void run(QPainter* painter, const CardSection& section, const QRect& area, const QFont& base,
        QHash<QString, QRect>* anchors = nullptr);
    static void paintGlyph(QPainter& p, CardGlyph glyph, const QRectF& box, const QColor& color);
};
