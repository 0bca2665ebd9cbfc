#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// An amber speech bubble whose pointer sits at the middle of its bottom edge,
// placed so that the pointer's tip is `gap` px above the top centre of a rect
// inside a target widget, and kept there while the target moves or resizes.
// The bubble is a child of `host` (usually an ancestor of the target), so it
// may extend beyond the target's edges.
class SpeechBubble : public QWidget
{
    Q_OBJECT
public:
    using RectFn = std::function<QRect()>;

    // What a page may fix of the bubble's look: its body's width (0: as wide
    // as the text needs, up to the bubble's widest), the room beside the
    // text, the corners, the text's size and its lines (0: as many as the
    // text needs; past them the last line ends in an ellipsis).
    struct Look {
        int width = 0;
        int paddingX = 8;
        int radius = 4;
        int fontPx = 11;
        int maxLines = 0;
    };

    // paddingY: the room above and below the text (kPadding at the sides).
    SpeechBubble(const QString& text, int maxWidth, QWidget* host, int paddingY = kPadding);
    // The size such a bubble takes, shadow included, in a host of font `base`.
    static QSize sizeFor(const QFont& base, const QString& text, int maxWidth, int paddingY = kPadding);

    // rectInTarget: the anchored rect in target coordinates (the whole target when empty).
    void attach(QWidget* target, RectFn rectInTarget, int gap);
    // Places the bubble with its top left at a point of the target's and its
    // pointer on the given edge (top or bottom; none: no pointer) at pointerX
    // of its own width, and keeps it there while the target moves.
    void pinTo(QWidget* target, QPoint topLeftInTarget, std::optional<Qt::Edge> pointerEdge, int pointerX);
    bool hasPointer() const { return m_pointerEdge.has_value(); }
    void reposition();
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    // The text's and the shadow's colours (near-black text, a light shadow
    // unless a page fixes others).
    void setInk(const QColor& text, const QColor& shadow);
    // Takes another look and the size it gives.
    void setLook(const Look& look);
    QColor textColor() const { return m_textColor; }
    QColor shadowColor() const { return m_shadowColor; }
    // The point (host coordinates) the tip points at.
    QPoint anchorPoint() const;
    // What the bubble paints (body, pointer and shadow) within a geometry of
    // its size: the rest of it is a clear margin.
    static QRect paintedPart(const QRect& geometry);
    QRect paintedRect() const { return paintedPart(geometry()); }

    static constexpr int kPointerHeight = 6;
    static constexpr int kPadding = 8;
    static constexpr int kShadow = 3; // room for the shadow on every side

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;
    int m_maxWidth;
    QColor m_color;
    // White on the amber reads 2 : 1 at this size; the near-black reads 8 : 1.
    QColor m_textColor = QColor::fromRgba(0xDD000000);
    QColor m_shadowColor = QColor(0, 0, 0, 60);
    QPointer<QWidget> m_target;
    RectFn m_rect;
    int m_gap = 4;
    std::optional<QPoint> m_pinned; // top left in the target, when pinned
    std::optional<Qt::Edge> m_pointerEdge = Qt::BottomEdge;
    std::optional<int> m_pointerX; // the middle unless set
    int m_paddingY = kPadding;
    Look m_look;
};
