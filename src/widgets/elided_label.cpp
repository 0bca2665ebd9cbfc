#include "widgets/elided_label.h"

#include <QEvent>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_full = text;
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return { fontMetrics().horizontalAdvance(m_full) + m.left() + m.right() + 2 * margin(),
        QLabel::sizeHint().height() };
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Never less than the first two characters and the ellipsis, so that
    // something of the text is always there to recognise.
    const QMargins m = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(m_full.left(2) + QChar(0x2026)) + m.left() + m.right()
        + 2 * margin();
    return { std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height() };
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A style sheet sets the font after construction: the text is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    const int width = contentsRect().width() - 2 * margin();
    const QString shown
        = width > 0 ? fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(width, 1)) : m_full;
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}
