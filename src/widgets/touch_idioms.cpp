#include "widgets/touch_idioms.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Every area's gesture starts on whatever control lies inside it, so each
// TouchIdioms watches the events passing the application. One filter there
// serves them all: every event of the application passes the application's
// filters, and a filter per area (a notice list has one per card) made each
// paint, timer and layout event walk the whole list. The hub looks at mouse
// events only and hands them to the areas newest first, as Qt runs its
// filters, until one takes the event.
class TouchIdiomsHub : public QObject
{
public:
    static void add(TouchIdioms* touch)
    {
        TouchIdiomsHub* h = hub();
        if (!h)
            return;
        h->m_touches.push_back(touch);
        // In front of the filters installed before this area, as its own
        // filter stood.
        qApp->installEventFilter(h);
    }

    static void remove(TouchIdioms* touch)
    {
        if (!s_hub)
            return;
        auto& list = s_hub->m_touches;
        list.erase(std::remove(list.begin(), list.end(), touch), list.end());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return false;
        // A gesture's signal may open or close an area: those that went away
        // meanwhile are skipped, those that came are not yet asked.
        std::vector<QPointer<TouchIdioms>> touches(m_touches.rbegin(), m_touches.rend());
        for (const QPointer<TouchIdioms>& touch : touches) {
            if (touch && touch->eventFilter(watched, event))
                return true;
        }
        return false;
    }

private:
    explicit TouchIdiomsHub(QObject* parent)
        : QObject(parent)
    {
    }

    static TouchIdiomsHub* hub()
    {
        if (!s_hub && qApp)
            s_hub = new TouchIdiomsHub(qApp);
        return s_hub;
    }

    static inline QPointer<TouchIdiomsHub> s_hub;
    std::vector<TouchIdioms*> m_touches;
};

TouchIdioms::TouchIdioms(QWidget* area)
    : QObject(area)
    , m_area(area)
    , m_hold(new QTimer(this))
{
    setObjectName(QStringLiteral("touchIdioms"));
    m_hold->setSingleShot(true);
    m_hold->setTimerType(Qt::PreciseTimer); // never before the 500 ms are up
    m_hold->setInterval(kLongPressMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (!m_pressed || m_dragging)
            return;
        m_held = true;
        release();
        emit longPressed(m_area->mapFromGlobal(m_pressGlobal));
    });
    // The events of the controls inside the area pass the application first.
    TouchIdiomsHub::add(this);
}

TouchIdioms::~TouchIdioms()
{
    TouchIdiomsHub::remove(this);
}

void TouchIdioms::setScrolls(QAbstractScrollArea* scroll)
{
    m_scroll = scroll;
}

bool TouchIdioms::inArea(QObject* o) const
{
    auto* w = qobject_cast<QWidget*>(o);
    return w && (w == m_area || m_area->isAncestorOf(w)) && w->window() == m_area->window();
}

void TouchIdioms::release()
{
    // A button that is no longer down ignores the release: no click.
    if (auto* button = qobject_cast<QAbstractButton*>(m_pressedOn.data()))
        button->setDown(false);
}

void TouchIdioms::reset()
{
    m_hold->stop();
    m_pressed = m_dragging = m_held = false;
    m_pressedOn = nullptr;
}

bool TouchIdioms::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // A mouse event an inner widget ignores travels on to its parents and
    // passes here once per widget: the gesture is kept in global positions
    // and time stamps, so a second pass changes nothing.
    auto* me = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        if (me->button() != Qt::LeftButton || !inArea(watched))
            return false;
        // A slider's handle and a scroll bar are dragged themselves: their
        // press starts no gesture of the area's.
        if (qobject_cast<QAbstractSlider*>(watched))
            return false;
        if (m_pressed && me->timestamp() == m_pressStamp)
            return false;
        reset();
        m_pressed = true;
        m_pressStamp = me->timestamp();
        m_pressGlobal = me->globalPosition().toPoint();
        m_pressedOn = static_cast<QWidget*>(watched);
        QScrollBar* bar = m_scroll ? m_scroll->verticalScrollBar() : nullptr;
        m_scrollAtPress = bar ? bar->value() : 0;
        m_atTop = !bar || bar->value() == bar->minimum();
        m_hold->start();
        return false;
    }
    if (!m_pressed)
        return false;
    const QPoint delta = me->globalPosition().toPoint() - m_pressGlobal;
    if (type == QEvent::MouseMove) {
        if (!(me->buttons() & Qt::LeftButton))
            return false;
        if (!m_dragging && !m_held && delta.manhattanLength() >= kDragStart) {
            m_dragging = true;
            m_hold->stop();
            release();
        }
        if (m_dragging && m_scroll)
            m_scroll->verticalScrollBar()->setValue(m_scrollAtPress - delta.y());
        // A drag belongs to the area: the control under it sees no move.
        return m_dragging || m_held;
    }
    if (me->button() != Qt::LeftButton)
        return false;
    const bool dragging = m_dragging;
    const bool held = m_held;
    const bool atTop = m_atTop;
    const QPoint pressAt = m_area->mapFromGlobal(m_pressGlobal);
    reset();
    if (held)
        return false;
    if (!dragging) {
        emit tapped(pressAt);
        return false;
    }
    if (std::abs(delta.x()) >= std::abs(delta.y())) {
        if (std::abs(delta.x()) >= kSwipeDistance)
            emit swiped(delta.x() < 0 ? Direction::Left : Direction::Right);
    } else if (std::abs(delta.y()) >= kSwipeDistance) {
        emit swiped(delta.y() < 0 ? Direction::Up : Direction::Down);
    }
    if (atTop && delta.y() >= kPullDistance && delta.y() > std::abs(delta.x()))
        emit pulled();
    return false;
}
