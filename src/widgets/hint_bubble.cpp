#include "widgets/hint_bubble.h"

#include "widgets/speech_bubble.h"

#include <QColor>
#include <QEvent>
#include <QWidget>

#include <algorithm>

HintBubble::HintBubble(int maxWidth, int durationMs, QObject* parent)
    : QObject(parent)
    , m_maxWidth(maxWidth)
    , m_durationMs(durationMs)
    , m_clock(RedrawThrottle::systemClock())
{
}

HintBubble::~HintBubble()
{
    m_clock->cancel();
    disconnect(m_anchorGone);
    delete m_bubble.data();
    delete m_layer.data();
}

void HintBubble::show(QWidget* anchor, const QString& text)
{
    hide();
    QWidget* window = anchor->window();
    auto* layer = new QWidget(window);
    layer->setObjectName(m_layerName);
    layer->setAttribute(Qt::WA_NoSystemBackground);
    layer->setGeometry(window->rect());
    layer->installEventFilter(this);
    if (m_window != window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }
    // The bubble lets presses through to the layer under it.
    auto* bubble = new SpeechBubble(text, m_maxWidth, window);
    bubble->setObjectName(QStringLiteral("exceedBubble"));
    // The limit's words white on the amber, over a shadow of black at 80 %.
    bubble->setInk(Qt::white, QColor(0, 0, 0, 204));
    bubble->attach(anchor, {}, 4);
    keepClear(bubble, anchor, window);
    layer->show();
    layer->raise();
    bubble->show();
    bubble->raise();
    m_layer = layer;
    m_bubble = bubble;
    m_anchorGone = connect(anchor, &QObject::destroyed, this, [this] { hide(); });
    m_clock->arm(m_durationMs, [this] { hide(); });
}

void HintBubble::keepClear(SpeechBubble* bubble, QWidget* anchor, QWidget* window) const
{
    if (!m_avoid)
        return;
    const QList<QRect> avoid = m_avoid(window);
    const auto clear = [&](const QRect& r) {
        return window->rect().contains(r)
            && std::none_of(avoid.cbegin(), avoid.cend(), [&](const QRect& a) { return a.intersects(r); });
    };
    const QRect placed = SpeechBubble::paintedPart(bubble->geometry());
    if (clear(placed))
        return;
    // Still next to the widget it names, pointing at it: above it, then under
    // it, slid sideways as far as the tip stays on the bubble's straight
    // edge. Where no such place is clear the bubble keeps its place over the
    // widget: far from the widget it would name nothing.
    const QRect target(anchor->mapTo(window, QPoint(0, 0)), anchor->size());
    const QPoint offset = bubble->geometry().topLeft() - placed.topLeft();
    const int tip = target.center().x();
    const int inset = kTipInset;
    const int gap = target.top() - placed.bottom();
    for (const bool above : { true, false }) {
        const int y = above ? placed.top() : target.bottom() + gap;
        for (int d = 0; d <= placed.width(); ++d)
            for (const int side : { -1, 1 }) {
                const int left = placed.left() + side * d;
                const QRect r(QPoint(left, y), placed.size());
                if (tip - r.left() < inset || r.right() - tip < inset || !clear(r))
                    continue;
                const QPoint topLeft = r.topLeft() + offset;
                bubble->pinTo(anchor, anchor->mapFrom(window, topLeft), above ? Qt::BottomEdge : Qt::TopEdge,
                    tip - topLeft.x());
                return;
            }
    }
}

void HintBubble::hide()
{
    m_clock->cancel();
    disconnect(m_anchorGone);
    // Off the screen at once; deleted once the press that closed it is
    // delivered (the layer may be the one receiving it).
    for (QWidget* w : { static_cast<QWidget*>(m_layer), static_cast<QWidget*>(m_bubble) })
        if (w) {
            w->hide();
            w->deleteLater();
        }
    m_layer = nullptr;
    m_bubble = nullptr;
}

SpeechBubble* HintBubble::bubble() const
{
    return m_bubble;
}

bool HintBubble::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_layer && event->type() == QEvent::MouseButtonPress) {
        hide();
        return true;
    }
    if (watched == m_window && event->type() == QEvent::Resize && m_layer)
        m_layer->setGeometry(m_window->rect());
    return QObject::eventFilter(watched, event);
}
