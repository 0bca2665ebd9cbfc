/*
 * Sizes and paints the chip from the Look it is given and turns a left click into onTap. relabel()
 * measures the word and paintEvent draws that same stored text, so a language change shows only
 * after another relabel().
 */
#include "widgets/device_card/card_chip.h"

#include "translations/app_translations.h"
#include "widgets/home/home_icons.h"

#include <QMouseEvent>
#include <QPainter>

CardChip::CardChip(const Look& look, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
    , m_onTap(std::move(onTap))
{
    setObjectName(m_look.objectName);
    if (m_look.pointingHand)
        setCursor(Qt::PointingHandCursor);
    relabel();
}

void CardChip::relabel()
{
    QFont f = font();
    f.setPixelSize(11);
    if (m_look.weight)
        f.setWeight(*m_look.weight);
    setFont(f);
    m_text = tr_("exceeded");
    // Measured in the font it is drawn with (a style sheet may set another).
    resize(fontMetrics().horizontalAdvance(m_text) + m_look.padding, m_look.height);
    update();
}

void CardChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor tint(0xFFFFA000);
    tint.setAlphaF(0.1);
    p.setBrush(tint);
    p.drawRoundedRect(rect(), m_look.radius, m_look.radius);
    const QColor orange(0xFFF57C00);
    HomeIcons::paint(p, HomeIcons::Kind::Warning, m_look.icon, orange);
    p.setPen(orange);
    p.drawText(rect() - m_look.text, Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void CardChip::mousePressEvent(QMouseEvent* e)
{
    // QWidget's own handler would ignore the press and so pass it to the parent; taking it here
    // keeps it from the card.
    e->accept();
}

void CardChip::mouseReleaseEvent(QMouseEvent* e)
{
    // Letting go outside the chip cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}
