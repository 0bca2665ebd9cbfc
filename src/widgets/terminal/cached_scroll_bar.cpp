#include "widgets/terminal/cached_scroll_bar.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <utility>

bool CachedScrollBar::event(QEvent* event)
{
    // The style's own drawing (under the pointer, held) may let what lies
    // beneath show through: it is painted again from then on.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    return QScrollBar::event(event);
}

CachedScrollBar::Key CachedScrollBar::keyNow(QStyleOptionSlider& option) const
{
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    return { size(), style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        int(option.state), qint64(option.palette.cacheKey()), devicePixelRatioF() };
}

bool CachedScrollBar::showsKeptPicture() const
{
    if (m_picture.isNull() || underMouse() || isSliderDown() || !isVisible())
        return false;
    QStyleOptionSlider option;
    return keyNow(option) == m_key;
}

void CachedScrollBar::sliderChange(SliderChange change)
{
    if (m_held > 0) {
        m_changedWhileHeld = true;
        return;
    }
    // The screen shows the kept picture already: a paint would copy it again.
    if (showsKeptPicture())
        return;
    QScrollBar::sliderChange(change);
}

void CachedScrollBar::releaseChanges()
{
    if (m_held == 0 || --m_held > 0 || !std::exchange(m_changedWhileHeld, false))
        return;
    if (!showsKeptPicture())
        update();
}

void CachedScrollBar::paintEvent(QPaintEvent* event)
{
    // Under the pointer or held, the style draws the hovered or pressed part,
    // which only the scroll bar itself knows: it draws itself.
    if (underMouse() || isSliderDown()) {
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            // Held without a press (set by a program): drawn again with
            // what lies beneath.
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            update();
        }
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    const Key key = keyNow(option);
    const qreal ratio = key.ratio;
    if (m_picture.isNull() || !(key == m_key)) {
        // Drawn as the scroll bar draws itself, on a transparent picture.
        QPixmap picture(size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.end();
        m_picture = std::move(picture);
        m_key = key;
        ++m_drawn;
        const QImage pixels = m_picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        m_pictureOpaque = true;
        for (int y = 0; y < pixels.height() && m_pictureOpaque; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            m_pictureOpaque
                = std::all_of(line, line + pixels.width(), [](QRgb p) { return qAlpha(p) == 255; });
        }
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_picture);
    // The next paint's choice.
    if (testAttribute(Qt::WA_OpaquePaintEvent) != m_pictureOpaque)
        setAttribute(Qt::WA_OpaquePaintEvent, m_pictureOpaque);
}
