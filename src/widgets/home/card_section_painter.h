#pragma once

#include "models/device_settings.h"
#include "utils/device_card/device_card_section.h"

#include <QColor>
#include <QHash>
#include <QRect>

class QPainter;

// The theme colours a section's colour roles stand for.
struct CardPalette {
    QColor textColor;
    QColor accentColor;
    static CardPalette current(); // the theme in force
    QColor resolve(const CardColor& color) const;
};

// Lays a card section out in a rect and paints it; the same layout gives the
// rect of every anchored value item, so hint bubbles point where values are.
// One unit of the section is one pixel (the phone frame's design units are
// its pixels too). With shrinkToFit a line wider than its cell is drawn
// smaller (down to kMinShrink of its size) before it is cut with an ellipsis,
// and a line that may not be cut as small as it must be: the phone's cells
// are narrow.
class CardSectionPainter
{
public:
    // painter may be null: layout only. anchors (optional) receives anchor → rect,
    // lines (optional) every line as drawn.
    static void run(QPainter* painter, const CardSection& section, const QRect& area, const QFont& base,
        QHash<QString, QRect>* anchors = nullptr, const CardPalette& palette = CardPalette::current(),
        bool shrinkToFit = false, QList<CardDrawnLine>* lines = nullptr);
    static constexpr double kMinShrink = 0.7;
    static void paintGlyph(QPainter& p, CardGlyph glyph, const QRectF& box, const QColor& color);
};
