#include "widgets/terminal/cached_scroll_bar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

void CachedScrollBar::paintEvent(QPaintEvent* event)
{
    // Under the pointer or held, the style draws the hovered or pressed part,
    // which only the scroll bar itself knows: it draws itself.
    if (underMouse() || isSliderDown()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const qreal ratio = devicePixelRatioF();
    const Key key { size(),
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        int(option.state), qint64(option.palette.cacheKey()), ratio };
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
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_picture);
}
