#include "widgets/speech_bubble.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace
{

QFont bubbleFont(QFont f, const SpeechBubble::Look& look)
{
    f.setPixelSize(look.fontPx);
    f.setWeight(QFont::Medium);
    return f;
}

// The text as the bubble shows it: at most `maxLines` lines of `width`, the
// last one cut with an ellipsis when the text goes on.
QString shownText(const QFont& f, const QString& text, int width, int maxLines)
{
    if (maxLines <= 0)
        return text;
    QTextLayout layout(text, f);
    QTextOption option(Qt::AlignCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lastStart = line.textStart();
            lines << QString();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.size() < maxLines)
        return text;
    lines.last() = QFontMetrics(f).elidedText(text.mid(lastStart).trimmed(), Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

QSize bubbleSize(
    const QFont& f, const QString& text, int maxWidth, int paddingY, const SpeechBubble::Look& look)
{
    const QFontMetrics fm(f);
    const int widest = look.width > 0 ? look.width : maxWidth - 2 * SpeechBubble::kShadow;
    const int inner = widest - 2 * look.paddingX;
    const QString shown = shownText(f, text, inner, look.maxLines);
    const QRect br = fm.boundingRect(QRect(0, 0, inner, 1000), Qt::AlignCenter | Qt::TextWordWrap, shown);
    const int body = look.width > 0 ? look.width : br.width() + 2 * look.paddingX;
    return QSize(body + 2 * SpeechBubble::kShadow,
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
    setFont(bubbleFont(font(), m_look));
    resize(bubbleSize(font(), m_text, m_maxWidth, m_paddingY, m_look));
}

void SpeechBubble::setLook(const Look& look)
{
    m_look = look;
    setFont(bubbleFont(font(), m_look));
    resize(bubbleSize(font(), m_text, m_maxWidth, m_paddingY, m_look));
    reposition();
    update();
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
    return bubbleSize(bubbleFont(base, Look {}), text, maxWidth, paddingY, Look {});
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
    int x = tip.x() - width() / 2;
    // Never past the sides of what it stands on (a value at the screen's edge
    // would leave half its bubble off the screen): the body slides in, its
    // pointer staying over what it names.
    if (parentWidget() && parentWidget()->width() >= width())
        x = std::clamp(x, 0, parentWidget()->width() - width());
    const int inset = kShadow + kPointerHeight + int(m_look.radius);
    m_pointerX = x == tip.x() - width() / 2
        ? std::nullopt
        : std::optional<int>(std::clamp(tip.x() - x, inset, width() - inset));
    move(x, tip.y() - m_gap - height() + kShadow);
    update();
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
    path.addRoundedRect(body, m_look.radius, m_look.radius);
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
    const QRectF inner = body.adjusted(m_look.paddingX, m_paddingY, -m_look.paddingX, -m_paddingY);
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap,
        shownText(font(), m_text, int(inner.width()), m_look.maxLines));
}
