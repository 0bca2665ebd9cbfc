/*
 * Lays a dimmed layer over the host widget and slides a panel in from its left or right edge. open
 * fits the layer to the host, places the panel just outside and animates it in; close, reached by
 * a tap, a swipe or a back step, hides everything at once. m_open guards both, so repeated calls
 * do nothing.
 */
#include "widgets/slide_drawer.h"

#include "widgets/back_step.h"
#include "widgets/touch_idioms.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

SlideDrawer::SlideDrawer(QWidget* host, QWidget* panel, Side side, int panelWidth)
    : QWidget(host)
    , m_host(host)
    , m_panel(panel)
    , m_side(side)
    , m_width(panelWidth)
    , m_slide(new QPropertyAnimation(panel, "pos", this))
{
    setObjectName(side == Side::Left ? "leftDrawer" : "rightDrawer");
    m_panel->setParent(this);
    m_panel->setAutoFillBackground(true);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    if (host)
        host->installEventFilter(this);
    // Taps on the dimmed part close it; a swipe anywhere towards the panel's
    // own edge closes it too (a drag inside the panel's lists still scrolls them).
    m_touch = new TouchIdioms(this);
    connect(m_touch, &TouchIdioms::tapped, this, [this](QPoint pos) {
        if (m_open && !openGeometry().contains(pos))
            close();
    });
    connect(m_touch, &TouchIdioms::swiped, this, [this](TouchIdioms::Direction d) {
        if (m_open
            && d == (m_side == Side::Left ? TouchIdioms::Direction::Left : TouchIdioms::Direction::Right))
            close();
    });
    // An explicit hide keeps the drawer hidden when the host is shown later.
    hide();
}

SlideDrawer::~SlideDrawer() = default;

QRect SlideDrawer::openGeometry() const
{
    // A host narrower than the panel limits it: 300 px on a 240 px host gives 240.
    const int w = qMin(m_width, width());
    return QRect(m_side == Side::Left ? 0 : width() - w, 0, w, height());
}

void SlideDrawer::fitHost()
{
    if (m_host)
        setGeometry(m_host->rect());
    const QRect g = openGeometry();
    m_panel->resize(g.size());
    // While the slide runs, the animation writes the position.
    if (m_slide->state() != QAbstractAnimation::Running)
        m_panel->move(g.topLeft());
}

void SlideDrawer::open()
{
    if (m_open)
        return;
    m_open = true;
    // Resizes are ignored while closed, so the size may be stale; the geometry below depends on
    // it.
    fitHost();
    const QRect g = openGeometry();
    // With a 300 px panel on a 400 px host, x runs from -300 to 0 on the left, or from 400 to 100
    // on the right.
    const QPoint hidden(m_side == Side::Left ? -g.width() : width(), 0);
    m_panel->move(hidden);
    show();
    raise();
    // A back step closes the drawer alone.
    BackSteps::take(this, [this] { close(); });
    m_slide->stop();
    m_slide->setStartValue(hidden);
    m_slide->setEndValue(g.topLeft());
    m_slide->start();
}

void SlideDrawer::close()
{
    if (!m_open)
        return;
    m_open = false;
    BackSteps::release(this);
    m_slide->stop();
    hide();
    emit closed();
    // Deferred, because close can be running inside a signal of the drawer's own m_touch.
    if (m_deleteOnClose)
        deleteLater();
}

bool SlideDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_open)
        fitHost();
    return QWidget::eventFilter(watched, event);
}

void SlideDrawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kDim));
}
