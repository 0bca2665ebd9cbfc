#include "widgets/speech_bubble.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace
{

QFont bubbleFont(QFont f)
{
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    return f;
}

QSize bubbleSize(const QFont& f, const QString& text, int maxWidth, int paddingY)
{
    const QFontMetrics fm(f);
    const int inner = maxWidth - 2 * SpeechBubble::kPadding - 2 * SpeechBubble::kShadow;
    const QRect br = fm.boundingRect(QRect(0, 0, inner, 1000), Qt::AlignCenter | Qt::TextWordWrap, text);
    return QSize(br.width() + 2 * SpeechBubble::kPadding + 2 * SpeechBubble::kShadow,
        br.height() + 2 * paddingY + SpeechBubble::kPointerHeight + 2 * SpeechBubble::kShadow);
}

} // namespace

SpeechBubble::SpeechBubble(const QString& text, int maxWidth, QWidget* host, int paddingY)
    : QWidget(host)
    , m_text(text)
    , m_maxWidth(maxWidth)
    , m_color(0xFFFFA000)
    , m_paddingY(paddingY)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(bubbleFont(font()));
    resize(bubbleSize(font(), m_text, m_maxWidth, m_paddingY));
}

void SpeechBubble::setInk(const QColor& text, const QColor& shadow)
{
    m_textColor = text;
    m_shadowColor = shadow;
    update();
}

QRect SpeechBubble::paintedPart(const QRect& geometry)
{
    // The shadow falls 2 below the shape.
    return geometry.adjusted(kShadow, kShadow, -kShadow, -kShadow + 2);
}

QSize SpeechBubble::sizeFor(const QFont& base, const QString& text, int maxWidth, int paddingY)
{
    return bubbleSize(bubbleFont(base), text, maxWidth, paddingY);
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

void SpeechBubble::pinTo(
    QWidget* target, QPoint topLeftInTarget, std::optional<Qt::Edge> pointerEdge, int pointerX)
{
    m_pinned = topLeftInTarget;
    m_pointerEdge = pointerEdge;
    m_pointerX = pointerX;
    attach(target, {}, 0);
    update();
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
    if (m_pinned && parentWidget()) {
        move(m_target->mapTo(parentWidget(), *m_pinned));
        return;
    }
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
    const bool up = m_pointerEdge == Qt::TopEdge;
    const QRectF body(kShadow, kShadow + (up ? kPointerHeight : 0), width() - 2 * kShadow,
        height() - 2 * kShadow - kPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    if (m_pointerEdge) {
        QPainterPath pointer;
        const double cx = m_pointerX ? *m_pointerX : width() / 2.0;
        const double edge = up ? body.top() : body.bottom();
        const double tip = up ? edge - kPointerHeight : edge + kPointerHeight;
        pointer.moveTo(cx - kPointerHeight, edge);
        pointer.lineTo(cx, tip);
        pointer.lineTo(cx + kPointerHeight, edge);
        pointer.closeSubpath();
        path = path.united(pointer);
    }
    p.fillPath(path.translated(0, 2), m_shadowColor);
    p.fillPath(path, m_color);
    p.setPen(m_textColor);
    p.drawText(body.adjusted(kPadding, m_paddingY, -kPadding, -m_paddingY),
        Qt::AlignCenter | Qt::TextWordWrap, m_text);
}
