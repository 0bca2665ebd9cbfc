#include "widgets/device_card/bubble_plan.h"

#include "widgets/speech_bubble.h"

#include <algorithm>
#include <optional>

namespace BubblePlan
{

namespace
{

struct BubbleSpot {
    QRect rect; // card coordinates
    int cost = 0; // how far it lies from where the bubble would be best
};

// The free place nearest to a bubble's own one, just above its target (or,
// second best, just below it), for what a bubble paints of `size`: inside
// `bounds`, on none of `taken`. Such a place lies at the preferred
// coordinates or against an edge of the bounds or of something taken, so
// those are the candidates.
std::optional<BubbleSpot> nearestFreeSpot(
    const QRect& target, QSize size, const QRect& bounds, const QList<QRect>& taken)
{
    const int w = size.width(), h = size.height();
    const int cx = target.center().x() - w / 2;
    const int above = target.top() - kBubbleGap - h;
    const int below = target.bottom() + 1 + kBubbleGap;
    QList<int> xs { cx, bounds.left(), bounds.right() + 1 - w };
    QList<int> ys { above, below, bounds.top(), bounds.bottom() + 1 - h };
    for (const QRect& r : taken) {
        xs << r.right() + 1 << r.left() - w;
        ys << r.bottom() + 1 << r.top() - h;
    }
    std::optional<BubbleSpot> best;
    for (int x : std::as_const(xs))
        for (int y : std::as_const(ys)) {
            const QRect r(QPoint(x, y), size);
            if (!bounds.contains(r))
                continue;
            const int cost = std::min(std::abs(x - cx) + std::abs(y - above),
                std::abs(x - cx) + std::abs(y - below) + 8); // above the target reads best
            if (best && cost >= best->cost)
                continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(r); }))
                continue;
            best = BubbleSpot { r, cost };
        }
    return best;
}

} // namespace

QList<PlannedBubble> planBubbles(const QList<WantedBubble>& wanted, int i, const QFont& font,
    const QRect& bounds, const QList<QRect>& taken, const QRect& stackTop)
{
    QList<PlannedBubble> best;
    int bestCost = 0;
    if (i >= wanted.size())
        return best;
    const WantedBubble& want = wanted[i];
    const QRect target = want.target.isEmpty() ? stackTop : want.target;
    QSize tried;
    for (int maxWidth : { bounds.width(), want.maxWidth }) {
        const QSize size = SpeechBubble::paintedPart(
            QRect(QPoint(), SpeechBubble::sizeFor(font, want.text, maxWidth, kBubblePaddingY)))
                               .size();
        if (size == tried)
            continue; // the same bubble: its text fits on one line at its width
        tried = size;
        const std::optional<BubbleSpot> spot = nearestFreeSpot(target, size, bounds, taken);
        if (!spot)
            continue;
        QList<PlannedBubble> run { { spot->rect, maxWidth, target, spot->cost } };
        run += planBubbles(wanted, i + 1, font, bounds, taken + QList<QRect> { spot->rect },
            want.target.isEmpty() ? spot->rect : stackTop);
        int cost = 0;
        for (const PlannedBubble& p : std::as_const(run))
            cost += p.cost;
        if (run.size() > best.size() || (run.size() == best.size() && cost < bestCost)) {
            best = run;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace BubblePlan
