#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QTimer;
class QWidget;
class TouchIdiomsHub;

// The phone's touch idioms as a mouse gives them in the phone frame: a tap is
// a click, a long press a press held kLongPressMs without moving, a swipe a
// drag, and pull-to-refresh a drag down that starts while the area is at its
// top. One TouchIdioms watches an area and every widget inside it, so a
// gesture that starts on a control counts too. A press that turns into a drag
// or a long press is no click: the control under it is released unclicked. A
// press on a slider or a scroll bar is theirs: they are dragged themselves.
class TouchIdioms : public QObject
{
    Q_OBJECT
public:
    enum class Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)

    explicit TouchIdioms(QWidget* area);
    ~TouchIdioms() override;

    static constexpr int kLongPressMs = 500;
    static constexpr int kDragStart = 10; // px a press moves before it is a drag
    static constexpr int kSwipeDistance = 40; // px a drag covers to be a swipe
    static constexpr int kPullDistance = 60; // px a drag down covers to pull

    // A drag in the area scrolls `scroll` (a phone has no scroll bar to grab),
    // and "at the top" means at the top of its vertical range.
    void setScrolls(QAbstractScrollArea* scroll);

    QWidget* area() const { return m_area; }

signals:
    // Positions in the area's coordinates.
    void tapped(QPoint pos);
    void longPressed(QPoint pos);
    void swiped(TouchIdioms::Direction direction);
    void pulled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TouchIdiomsHub;
    bool inArea(QObject* o) const;
    void release(); // takes a pressed control's press back
    void reset();

    QWidget* m_area;
    QPointer<QAbstractScrollArea> m_scroll;
    QTimer* m_hold;
    QPointer<QWidget> m_pressedOn;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_held = false;
    bool m_atTop = false;
    ulong m_pressStamp = 0;
    QPoint m_pressGlobal;
    int m_scrollAtPress = 0;
};
