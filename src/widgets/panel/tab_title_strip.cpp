/*
 * Builds a scroll area over a row of flat buttons, one per key, each reporting its index when
 * clicked. Where the look asks for no scroll bar, an event filter on the viewport, the row and the
 * buttons turns the wheel and left drags into moves of the hidden horizontal bar. The filter
 * swallows the release that ends a drag, so a drag begun on a title does not click it.
 */
#include "widgets/panel/tab_title_strip.h"

#include "translations/app_translations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace tab_title_strip
{
// A strip without a scroll bar scrolls sideways under a drag (a press that
// moves kDragStart pixels or more is a drag, not a tap on the title under it)
// and under the wheel, either way it turns.
class SidewaysScroller : public QObject
{
public:
    static constexpr int kDragStart = 10;

    explicit SidewaysScroller(QScrollArea* strip)
        : QObject(strip)
        , m_strip(strip)
    {
    }

    void watch(QObject* o) { o->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Asked for only where an event turns it: the strip's children still
        // have events while the strip is taken apart, when it is no longer a
        // scroll area.
        const auto bar = [this] { return m_strip->horizontalScrollBar(); };
        switch (event->type()) {
        case QEvent::Wheel: {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // The axis turned further wins, so a plain vertical wheel scrolls sideways too; a
            // usual notch of 120 moves the bar by 60, towards the start when positive.
            const int turn = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
            bar()->setValue(bar()->value() - turn / 2);
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                m_pressed = true;
                m_dragging = false;
                // Taken in screen coordinates, as the titles move under the pointer while the
                // strip scrolls and local ones would shift with them.
                m_pressX = me->globalPosition().x();
                m_valueAtPress = bar()->value();
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (!m_pressed || !(me->buttons() & Qt::LeftButton))
                return false;
            const int dx = int(me->globalPosition().x() - m_pressX);
            if (!m_dragging && std::abs(dx) >= kDragStart) {
                m_dragging = true;
                // The title under the press is let go unclicked.
                if (auto* button = qobject_cast<QAbstractButton*>(watched))
                    button->setDown(false);
            }
            // Reckoned from the value at the press, not step by step: a press at 100 dragged 30
            // pixels left gives 130, and the bar itself keeps the value in its range.
            if (m_dragging)
                bar()->setValue(m_valueAtPress - dx);
            return m_dragging;
        }
        case QEvent::MouseButtonRelease: {
            // Read before the flags are cleared: after a drag the release is swallowed, after a
            // tap it goes on to the button, which then clicks.
            const bool dragged = m_dragging;
            m_pressed = m_dragging = false;
            return dragged;
        }
        default:
            return false;
        }
    }

private:
    QScrollArea* m_strip;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressX = 0;
    int m_valueAtPress = 0;
};
}

TabTitleStrip buildTabTitleStrip(QWidget* parent, const QStringList& titleKeys, const TabTitleStripLook& look,
    std::function<void(int)> onTap)
{
    TabTitleStrip s;
    s.strip = new QScrollArea(parent);
    s.strip->setObjectName(QStringLiteral("tabStrip"));
    s.strip->setFrameShape(QFrame::NoFrame);
    s.strip->setWidgetResizable(true);
    s.strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s.strip->setHorizontalScrollBarPolicy(
        look.barWhenNeeded ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    s.titles = new QWidget(s.strip);
    s.titles->setObjectName(QStringLiteral("tabTitles"));
    auto* row = new QHBoxLayout(s.titles);
    row->setContentsMargins(look.sideMargin, 0, look.sideMargin, 0);
    row->setSpacing(look.spacing);
    for (int i = 0; i < titleKeys.size(); ++i) {
        auto* title = new QPushButton(tr_(titleKeys[i]), s.titles);
        title->setObjectName(QStringLiteral("tab_") + titleKeys[i]);
        title->setFlat(true);
        if (look.pointingCursor)
            title->setCursor(Qt::PointingHandCursor);
        title->setFixedHeight(look.titleHeight);
        QObject::connect(title, &QPushButton::clicked, title, [onTap, i] { onTap(i); });
        row->addWidget(title);
        s.buttons.append(title);
    }
    // Takes up spare width, so the titles keep together at the start of a wide strip.
    row->addStretch(1);
    s.strip->setWidget(s.titles);
    if (!look.barWhenNeeded) {
        // Owned by the strip through its parent. Mouse events go first to the widget under the
        // pointer, so each title is watched besides the viewport and the row.
        auto* scroller = new tab_title_strip::SidewaysScroller(s.strip);
        scroller->watch(s.strip->viewport());
        scroller->watch(s.titles);
        for (QPushButton* title : s.buttons)
            scroller->watch(title);
    }
    s.strip->setFixedHeight(s.titles->sizeHint().height());
    return s;
}
