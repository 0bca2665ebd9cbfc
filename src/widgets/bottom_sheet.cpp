/*
 * Lays a panel over its host, painting the barrier and the panel's background itself, and brings
 * taps, downward swipes and back steps together in one close(). m_open guards both open() and
 * close(), so a repeated call does nothing. Since close() ends in deleteLater(), a sheet serves a
 * single opening.
 */
#include "widgets/bottom_sheet.h"

#include "widgets/app_theme.h"
#include "widgets/back_step.h"
#include "widgets/light_shadow.h"
#include "widgets/touch_idioms.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

BottomSheet::BottomSheet(QWidget* host, QWidget* content)
    : QWidget(host)
    , m_host(host)
    , m_content(content)
{
    setObjectName("bottomSheet");
    m_content->setParent(this);
    if (host)
        host->installEventFilter(this);
    m_touch = new TouchIdioms(this);
    connect(m_touch, &TouchIdioms::tapped, this, [this](QPoint pos) {
        if (m_open && !contentGeometry().contains(pos))
            close();
    });
    connect(m_touch, &TouchIdioms::swiped, this, [this](TouchIdioms::Direction d) {
        if (m_open && d == TouchIdioms::Direction::Down)
            close();
    });
    hide();
}

QRect BottomSheet::contentGeometry() const
{
    // A widget without a size hint reports -1; the minimum size, never below 0, lifts that to a
    // usable height.
    const int wanted = m_content->sizeHint().expandedTo(m_content->minimumSize()).height();
    const int h = qMin(wanted, height());
    // In a sheet 600 high, content asking 200 rests at y 400, while content asking 900 gets all
    // 600 from y 0.
    return QRect(0, height() - h, width(), h);
}

void BottomSheet::fitHost()
{
    if (m_host)
        setGeometry(m_host->rect());
    m_content->setGeometry(contentGeometry());
}

void BottomSheet::open()
{
    if (m_open)
        return;
    m_open = true;
    fitHost();
    show();
    raise();
    // A back step closes the sheet alone, not the page behind it.
    BackSteps::take(this, [this] { close(); });
}

void BottomSheet::close()
{
    if (!m_open)
        return;
    // Cleared before the signal, so a slot of closed() that calls close() again returns at the
    // guard.
    m_open = false;
    BackSteps::release(this);
    hide();
    emit closed();
    // Deferred, because close() may be running inside a signal of m_touch or the back step's own
    // lambda.
    deleteLater();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && m_open)
        fitHost();
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::setShadow(int blur, int drop)
{
    m_shadowBlur = blur;
    m_shadowDrop = drop;
    update();
}

void BottomSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(kBarrier));
    const QRectF sheet = contentGeometry();
    // A soft shadow above the sheet, then the sheet with its top corners curved.
    if (m_shadowBlur > 0) {
        paintLightShadow(p, sheet, kCornerRadius, m_shadowBlur, m_shadowDrop);
    } else {
        // Each shape reaches one row higher, so the row touching the sheet is darkened five times
        // and the fifth row up once.
        for (int i = 1; i <= 5; ++i) {
            QPainterPath shade;
            shade.addRoundedRect(sheet.adjusted(0, -i, 0, 0), kCornerRadius, kCornerRadius);
            p.fillPath(shade, QColor(0, 0, 0, 5));
        }
    }
    QPainterPath path;
    // The square lower part and the rounded top are one shape.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(sheet, kCornerRadius, kCornerRadius);
    path.addRect(sheet.adjusted(0, kCornerRadius, 0, 0));
    p.fillPath(path.simplified(), AppTheme::current().scaffoldBackground);
}
