/*
 * Draws a chevron over a combo box, in the room that its style-sheet rules clear at the right
 * edge.
 */
#include "widgets/arrow_choice.h"

#include "widgets/icons.h"

#include <QPainter>

ArrowChoice::ArrowChoice(const QColor& arrow, int arrowSize, QWidget* parent)
    : QComboBox(parent)
    , m_arrow(arrow)
    , m_arrowSize(arrowSize)
{
}

QString ArrowChoice::arrowRoomSheet() const
{
    // An arrow of 12 gets 20 px. The leading space lets the rules follow others.
    return QStringLiteral(" QComboBox::drop-down { border: none; width: %1px; }"
                          " QComboBox::down-arrow { image: none; width: 0; height: 0; }")
        .arg(m_arrowSize + 8);
}

QRect ArrowChoice::arrowRect() const
{
    // Centred in height, 6 px from the right edge.
    return QRect(width() - m_arrowSize - 6, (height() - m_arrowSize) / 2, m_arrowSize, m_arrowSize);
}

void ArrowChoice::paintEvent(QPaintEvent* e)
{
    QComboBox::paintEvent(e);
    QPainter p(this);
    QColor c = m_arrow;
    // Scales the arrow's own alpha, so a translucent colour fades further.
    if (!isEnabled())
        c.setAlphaF(c.alphaF() * 0.4);
    Icons::icon(Icons::Kind::ChevronDown, c, m_arrowSize).paint(&p, arrowRect());
}
