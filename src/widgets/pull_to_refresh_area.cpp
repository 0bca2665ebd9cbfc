#include "widgets/pull_to_refresh_area.h"

#include "widgets/app_theme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

class PullToRefreshArea::Indicator : public QWidget
{
public:
    explicit Indicator(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(36, 36);
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 12) % 360;
            update();
        });
    }
    void setRunning(bool running)
    {
        setVisible(running);
        running ? m_timer.start() : m_timer.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::current().cardColor);
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        QPen pen(AppThemeExtension::current().accentColor, kStrokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawArc(rect().adjusted(9, 9, -9, -9), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// A pull is a drag that starts on the bare viewport or, where the area says
// so, on anything it holds (a card, a carousel), and those may take the
// drag's moves and its release for their own (a list that scrolls by
// dragging its items). So the area watches the gesture as it passes the
// application, with a filter installed when the area is shown: installed
// last, it sees the events before the filters of what the area holds. It
// never takes an event.
class PullToRefreshArea::DragWatcher : public QObject
{
public:
    explicit DragWatcher(PullToRefreshArea* area)
        : QObject(area)
        , m_area(area)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        QWidget* viewport = m_area->viewport();
        if (!w || (w != viewport && !(m_area->m_pullFromContent && viewport->isAncestorOf(w))))
            return false;
        m_area->followDrag(*static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    PullToRefreshArea* m_area;
};

PullToRefreshArea::PullToRefreshArea(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator = new Indicator(this);
    m_indicator->hide();
    m_dragWatcher = new DragWatcher(this);
}

void PullToRefreshArea::triggerRefresh()
{
    if (m_refreshing || !m_action)
        return;
    run();
}

QCoro::Task<void> PullToRefreshArea::run()
{
    QPointer<PullToRefreshArea> self(this);
    m_refreshing = true;
    m_indicator->setRunning(true);
    placeIndicator();
    emit refreshStarted();
    Action action = m_action;
    co_await action();
    if (!self)
        co_return;
    m_refreshing = false;
    m_indicator->setRunning(false);
    emit refreshFinished();
}

void PullToRefreshArea::placeIndicator()
{
    m_indicator->move((width() - m_indicator->width()) / 2, 12);
    m_indicator->raise();
}

void PullToRefreshArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

void PullToRefreshArea::followDrag(const QMouseEvent& e)
{
    if (e.button() != Qt::LeftButton)
        return;
    const bool atTop = verticalScrollBar()->value() == verticalScrollBar()->minimum();
    // An event that no widget takes passes the filter once for each widget it
    // is offered to: a press sets the same start again, a release counts once.
    const int y = int(e.globalPosition().y());
    if (e.type() == QEvent::MouseButtonPress) {
        m_pressY = atTop ? y : -1;
        return;
    }
    const bool pulled = m_pressY >= 0 && atTop && y - m_pressY >= kPullThreshold;
    m_pressY = -1;
    if (pulled)
        triggerRefresh();
}

void PullToRefreshArea::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    qApp->installEventFilter(m_dragWatcher);
}

void PullToRefreshArea::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(m_dragWatcher);
    m_pressY = -1;
    QScrollArea::hideEvent(event);
}

bool PullToRefreshArea::viewportEvent(QEvent* event)
{
    const bool atTop = verticalScrollBar()->value() == verticalScrollBar()->minimum();
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const ulong at = e->timestamp();
        const bool newGesture = !m_wheelSeen || e->phase() == Qt::ScrollBegin || at < m_lastWheelAt
            || at - m_lastWheelAt > kWheelGestureGapMs;
        m_wheelSeen = true;
        m_lastWheelAt = at;
        if (newGesture) {
            m_wheelSpent = false;
            m_wheelPull = 0;
        }
        if (atTop && e->angleDelta().y() > 0) {
            if (!m_wheelSpent)
                m_wheelPull += e->angleDelta().y();
            if (m_wheelPull >= kWheelPull) {
                m_wheelPull = 0;
                m_wheelSpent = true; // the rest of this gesture, momentum included, pulls no more
                triggerRefresh();
            }
        } else {
            m_wheelPull = 0;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}
