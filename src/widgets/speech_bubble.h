#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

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

    SpeechBubble(const QString& text, int maxWidth, QWidget* host);

    // rectInTarget: the anchored rect in target coordinates (the whole target when empty).
    void attach(QWidget* target, RectFn rectInTarget, int gap);
    void reposition();
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    // The point (host coordinates) the tip points at.
    QPoint anchorPoint() const;

    static constexpr int kPointerHeight = 6;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;
    int m_maxWidth;
    QColor m_color;
    QPointer<QWidget> m_target;
    RectFn m_rect;
    int m_gap = 4;
};
