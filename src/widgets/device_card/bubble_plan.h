#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

// Where a phone card's alarm bubbles go: each inside the card, clear of the
// header, the values, the chip and the other bubbles, as near its own place
// (just above its target, second best just below) as there is room for.

namespace BubblePlan
{

// The phone's bubbles are padded less above and below than the desktop's:
// a 180 high card has little room beside its values.
constexpr int kBubblePaddingY = 3;
constexpr int kBubbleGap = 4; // between a bubble's pointer and what it points at

struct WantedBubble {
    QString text;
    int maxWidth = 0; // where its text wraps
    QRect target; // card coordinates; empty: stacked over the chip's bubble before
};

struct PlannedBubble {
    QRect painted; // card coordinates
    int maxWidth = 0;
    QRect target;
    int cost = 0;
};

// The longest run of bubbles from wanted[i] on that has room in the card, each
// on one line or wrapped at its width, whichever lets more of them in (then
// whichever puts them nearer their own places).
QList<PlannedBubble> planBubbles(const QList<WantedBubble>& wanted, int i, const QFont& font,
    const QRect& bounds, const QList<QRect>& taken, const QRect& stackTop);

} // namespace BubblePlan
