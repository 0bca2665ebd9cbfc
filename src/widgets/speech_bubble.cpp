#include "widgets/speech_bubble.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int kPadding = 8;
constexpr int kShadow = 3;
}

SpeechBubble::SpeechBubble(const QString& text, int maxWidth, QWidget* host)
    : QWidget(host)
    , m_text(text)
    , m_maxWidth(maxWidth)
    , m_color(0xFFFFA000)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    setFont(f);
    const QFontMetrics fm(f);
    const int inner = m_maxWidth - 2 * kPadding - 2 * kShadow;
    const QRect br = fm.boundingRect(QRect(0, 0, inner, 1000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    resize(
        br.width() + 2 * kPadding + 2 * kShadow, br.height() + 2 * kPadding + kPointerHeight + 2 * kShadow);
}

void SpeechBubble::attach(QWidget* target, RectFn rectInTarget, int gap)
{
    if (m_target)
        for (QWidget* w = m_target; w && w != parentWidget(); w = w->parentWidget())
            w->removeEventFilter(this);
    m_target = target;
    m_rect = std::move(rectInTarget);
    m_gap = gap;
    for (QWidget* w = target; w && w != parentWidget(); w = w->parentWidget())
        w->installEventFilter(this);
    reposition();
    raise();
}

QPoint SpeechBubble::anchorPoint() const
{
    if (!m_target || !parentWidget())
        return {};
    const QRect r = m_rect ? m_rect() : m_target->rect();
    const QRect area = r.isEmpty() ? m_target->rect() : r;
    return m_target->mapTo(parentWidget(), QPoint(area.center().x(), area.top()));
}

void SpeechBubble::reposition()
{
    if (!m_target)
        return;
    const QPoint tip = anchorPoint();
    move(tip.x() - width() / 2, tip.y() - m_gap - height() + kShadow);
}

bool SpeechBubble::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        reposition();
    return false;
}

void SpeechBubble::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(kShadow, kShadow, width() - 2 * kShadow, height() - 2 * kShadow - kPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    QPainterPath pointer;
    const double cx = width() / 2.0;
    pointer.moveTo(cx - kPointerHeight, body.bottom());
    pointer.lineTo(cx, body.bottom() + kPointerHeight);
    pointer.lineTo(cx + kPointerHeight, body.bottom());
    pointer.closeSubpath();
    path = path.united(pointer);
    p.fillPath(path.translated(0, 2), QColor(0, 0, 0, 60));
    p.fillPath(path, m_color);
    // White on the amber reads 2 : 1 at this size; the near-black the cards'
    // own texts use reads 8 : 1 on it.
    p.setPen(QColor::fromRgba(0xDD000000));
    p.drawText(
        body.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
