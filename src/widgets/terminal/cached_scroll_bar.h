#pragma once

#include <QPixmap>
#include <QScrollBar>

class QStyleOptionSlider;

// A scroll bar that keeps the picture it drew: a box that follows a stream
// changes its range and value at every frame, mostly without moving the
// handle by a pixel, and the style's drawing of groove and handle was a good
// part of each frame. The picture is drawn again only when what the style
// draws from changes (size, handle place, state, palette, pixel ratio);
// under the pointer or held it draws itself as any scroll bar does. A
// picture without a see-through pixel covers what lies beneath it: the
// widgets under the bar are then not painted again with it. A change of
// range or value that leaves the picture as it stands (the handle on the
// same pixels) asks for no paint at all; changes made together between
// holdChanges() and releaseChanges() (a range and then a value) ask for one
// paint at the end, and none if the handle is back where it was drawn.
class CachedScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

    void holdChanges() { ++m_held; }
    void releaseChanges();

    // Pictures drawn by the style since the start (tests).
    int drawn() const { return m_drawn; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    struct Key {
        QSize size;
        QRect handle;
        int state = 0;
        qint64 palette = 0;
        qreal ratio = 0;
        bool operator==(const Key& o) const
        {
            return size == o.size && handle == o.handle && state == o.state && palette == o.palette
                && ratio == o.ratio;
        }
    };
    // What the picture for the bar as it stands is drawn from.
    Key keyNow(QStyleOptionSlider& option) const;
    // Whether a paint now would copy the kept picture as it is.
    bool showsKeptPicture() const;

    Key m_key;
    QPixmap m_picture;
    bool m_pictureOpaque = false;
    int m_drawn = 0;
    int m_held = 0; // holdChanges() calls not yet released
    bool m_changedWhileHeld = false;
};
