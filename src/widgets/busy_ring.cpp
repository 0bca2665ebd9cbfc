/*
 * Swaps a button's label for a turning arc and back again. showOn() finds the ring among the
 * button's direct children or makes it, holds the button's width, changes the text, then centres
 * and shows or hides the ring. Showing and hiding start and stop the timer, whose ticks advance
 * the angle that paintEvent() draws from.
 */
#include "widgets/busy_ring.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>

namespace
{
const char* const kRingName = "busyRing";
const char* const kKeptWidth = "busyRingKeptMinimumWidth";

// While busy the button keeps the width its label gave it (at least the
// ring's), so nothing beside it moves; idle, its own least width is back.
void holdWidth(QAbstractButton* button, bool busy, int side)
{
    // The property doubles as the busy mark: a second busy call finds it set and does not save the
    // widened minimum as the button's own.
    const QVariant kept = button->property(kKeptWidth);
    if (busy && !kept.isValid()) {
        button->setProperty(kKeptWidth, button->minimumWidth());
        // With a ring of 16, a button 120 wide is held at 120 and one 10 wide is raised to 24.
        button->setMinimumWidth(std::max(button->width(), side + 8));
    } else if (!busy && kept.isValid()) {
        button->setMinimumWidth(kept.toInt());
        // An invalid QVariant removes the dynamic property, so the next busy call saves afresh.
        button->setProperty(kKeptWidth, QVariant());
    }
}
}

BusyRing::BusyRing(int side, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(QLatin1String(kRingName));
    setFixedSize(side, side);
    // Taps go to the button beneath (which is disabled while it waits).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (parent)
        parent->installEventFilter(this);
}

BusyRing* BusyRing::of(const QAbstractButton* button)
{
    return button ? button->findChild<BusyRing*>(QLatin1String(kRingName), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

BusyRing* BusyRing::showOn(QAbstractButton* button, bool busy, const QString& label, int side, QColor color)
{
    if (!button)
        return nullptr;
    BusyRing* ring = of(button);
    if (busy && !ring)
        ring = new BusyRing(side, color, button);
    // An invalid colour leaves an existing ring's colour as it was.
    if (ring && color.isValid())
        ring->setColor(color);
    // Held before the label goes, so a layout reacting to the empty text already meets the raised
    // minimum.
    holdWidth(button, busy, side);
    button->setText(busy ? QString() : label);
    if (ring) {
        ring->centre();
        ring->setVisible(busy);
    }
    return ring;
}

QColor BusyRing::color() const
{
    if (m_color.isValid())
        return m_color;
    // The button's enabled text colour: it is disabled while it waits, and
    // the ring stands for its label.
    const QWidget* over = parentWidget();
    return over ? over->palette().color(QPalette::Active, QPalette::ButtonText)
                : palette().color(QPalette::Active, QPalette::WindowText);
}

void BusyRing::setColor(QColor color)
{
    m_color = color;
    update();
}

void BusyRing::centre()
{
    if (const QWidget* over = parentWidget())
        move((over->width() - width()) / 2, (over->height() - height()) / 2);
}

bool BusyRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    return QWidget::eventFilter(watched, event);
}

void BusyRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), kStroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // A pen straddles its path; half the stroke inward keeps the arc from being cut at the
    // widget's edge.
    const qreal inset = kStroke / 2;
    // Qt counts arc angles counterclockwise in sixteenths of a degree, so the negated start turns
    // the three-quarter arc clockwise.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void BusyRing::showEvent(QShowEvent*)
{
    if (!m_timer)
        m_timer = startTimer(16);
}

void BusyRing::hideEvent(QHideEvent*)
{
    if (m_timer)
        killTimer(m_timer);
    // Zero stands for no timer, which both showEvent() and isTurning() rely on.
    m_timer = 0;
}

void BusyRing::timerEvent(QTimerEvent*)
{
    // At 6 degrees every 16 ms a turn takes 60 ticks, about a second; 354 wraps to 0.
    m_angle = (m_angle + 6) % 360;
    update();
}
