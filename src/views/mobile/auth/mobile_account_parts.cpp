/*
 * Provides the frame of the mobile account pages: a back bar, a scrolling column and a loading
 * cover. The two add functions append to the page's layout, so a bar has to be added before the
 * column to sit above it. The cover is no part of that layout; it follows the page's size through
 * an event filter.
 */
#include "views/mobile/auth/mobile_account_parts.h"

#include "platform/router.h"
#include "platform/screen_util.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/touch_idioms.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace MobileAccount
{

ScrollColumn addScrollColumn(QWidget* page, QVBoxLayout* pageLayout)
{
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content widget is resized with the viewport, so a stretch at the end of the column has
    // spare height to fill.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A phone shows no scroll bar: the column follows a drag (and the wheel).
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("pageColumn"));
    // A tap no control takes lands here and takes the focus from the fields.
    content->setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(content);
    const int side = int(std::lround(ScreenUtil::w(40)));
    column->setContentsMargins(side, 0, side, 0);
    column->setSpacing(0);
    scroll->setWidget(content);
    // The column moves under a dragging finger.
    (new TouchIdioms(scroll))->setScrolls(scroll);
    pageLayout->addWidget(scroll, 1);
    return { scroll, content, column };
}

QToolButton* addBackBar(QWidget* page, QVBoxLayout* pageLayout)
{
    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("backBar"));
    bar->setFixedHeight(int(std::lround(ScreenUtil::h(56))));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(int(std::lround(ScreenUtil::w(4))), 0, 0, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setFixedSize(48, 48);
    back->setIconSize(QSize(24, 24));
    back->setIcon(Icons::icon(Icons::Kind::ArrowBack, AppThemeExtension::current().accentColor, 24));
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(back, &QToolButton::clicked, page, [] { Router::back(); });
    row->addWidget(back);
    row->addStretch(1);
    pageLayout->addWidget(bar);
    return back;
}

LoadingCover::LoadingCover(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadingCover"));
    hide();
    // The parent's resize is watched because no layout sizes the cover; the parent must not be
    // null.
    parent->installEventFilter(this);
}

void LoadingCover::setCovering(bool covering)
{
    if (covering == isVisible())
        return;
    if (covering) {
        // Size and stacking are brought up to date before showing, so widgets added to the page
        // since do not lie above the cover.
        setGeometry(parentWidget()->rect());
        raise();
        show();
        m_timer = startTimer(16);
    } else {
        hide();
        if (m_timer)
            killTimer(std::exchange(m_timer, 0));
    }
}

bool LoadingCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void LoadingCover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 128));
    const double s = 36;
    p.setPen(QPen(AppThemeExtension::current().accentColor, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: the minus
    // sign makes the spinner turn clockwise, and 270 * 16 draws three quarters of the circle.
    p.drawArc(QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s), -m_angle * 16, 270 * 16);
}

void LoadingCover::timerEvent(QTimerEvent*)
{
    // A tick each 16 ms turns the arc 8 degrees, so 360 / 8 = 45 ticks make a full turn in about
    // 0.72 s.
    m_angle = (m_angle + 8) % 360;
    update();
}

void LoadingCover::mousePressEvent(QMouseEvent* e)
{
    // QWidget ignores mouse presses by default, which would pass them to the page beneath.
    e->accept();
}

void LoadingCover::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}

}
