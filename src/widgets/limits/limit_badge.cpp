/*
 * Paints round badges with a symbol and the white busy indicators, all with QPainter at whatever
 * side length the widget was given. A badge fills its disc, insets a square and lets
 * paintLimitSymbol() set the pen and choose the drawing; its setters merely store a value and ask
 * for a repaint. A spinner runs a timer while it is shown: the arc turns by a step on each tick,
 * whereas the fading dots read their phase from a clock and need the tick only to repaint.
 */
#include "widgets/limits/limit_badge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

// Until setColors() is called the disc is invisible and the symbol grey.
LimitBadge::LimitBadge(Symbol symbol, int side, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_side(side)
    , m_fill(Qt::transparent)
    , m_color(Qt::gray)
{
    setFixedSize(side, side);
}

void LimitBadge::setColors(const QColor& fill, const QColor& symbol)
{
    m_fill = fill;
    m_color = symbol;
    update();
}

void LimitBadge::setSymbol(Symbol symbol)
{
    m_symbol = symbol;
    update();
}

namespace
{
// A rounded speech bubble with its tail at the lower left.
QPainterPath limitBubble(const QRectF& r)
{
    QPainterPath path;
    path.addRoundedRect(r, r.height() * 0.35, r.height() * 0.35);
    QPainterPath tail;
    // The tail starts 1 px above the bubble's lower edge so that the shapes overlap and united()
    // yields one outline, with no line across the tail's root when it is stroked.
    tail.moveTo(r.left() + r.width() * 0.2, r.bottom() - 1);
    tail.lineTo(r.left() + r.width() * 0.1, r.bottom() + r.height() * 0.35);
    tail.lineTo(r.left() + r.width() * 0.45, r.bottom() - 1);
    tail.closeSubpath();
    return path.united(tail);
}

// A ring open at the upper right, its arrowhead at the gap.
void paintLimitRepeat(QPainter& p, const QRectF& r)
{
    const QPointF m = r.center();
    const double w = r.width();
    const QRectF ring = r.adjusted(w * 0.12, w * 0.12, -w * 0.12, -w * 0.12);
    // Qt counts in sixteenths of a degree, anticlockwise from three o'clock. The arc runs from 30
    // to 310 degrees and leaves a gap of 80; the arrowhead's tip lies close to the 30 degree end.
    p.drawArc(ring, 30 * 16, 280 * 16);
    const QPointF tip(ring.right() - w * 0.02, m.y() - w * 0.2);
    p.drawLine(tip, tip + QPointF(-w * 0.22, -w * 0.02));
    p.drawLine(tip, tip + QPointF(w * 0.02, -w * 0.22));
}

// A dot with two arcs either side; offline strikes it through.
void paintLimitSignal(QPainter& p, const QRectF& r, const QColor& c, bool offline)
{
    const QPointF m = r.center();
    const double w = r.width();
    p.setBrush(c);
    p.drawEllipse(m, w * 0.08, w * 0.08);
    p.setBrush(Qt::NoBrush);
    for (double k : { 0.25, 0.42 }) {
        const QRectF arc(m.x() - w * k, m.y() - w * k, 2 * w * k, 2 * w * k);
        // The right arc spans -45 to 45 degrees and the left one 135 to 225, at radii of 0.25 and
        // 0.42 of the width.
        p.drawArc(arc, -45 * 16, 90 * 16);
        p.drawArc(arc, 135 * 16, 90 * 16);
    }
    if (offline)
        p.drawLine(r.topLeft() + QPointF(w * 0.1, w * 0.1), r.bottomRight() - QPointF(w * 0.1, w * 0.1));
}

void paintLimitEnvelope(QPainter& p, const QRectF& r)
{
    const QPointF m = r.center();
    const double w = r.width();
    const QRectF env = r.adjusted(0, w * 0.15, 0, -w * 0.15);
    p.drawRoundedRect(env, 2, 2);
    p.drawPolyline(QPolygonF { env.topLeft(), QPointF(m.x(), m.y() + w * 0.02), env.topRight() });
}

// Two filled bubbles overlapping, the front one with two eyes.
void paintLimitWechat(QPainter& p, const QRectF& r, const QColor& c)
{
    const double w = r.width();
    // With no pen and one shared colour the bubbles merge into a single silhouette. The eyes, 0.28
    // down, sit in the bubble drawn first, above the second one's top edge at 0.38.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(limitBubble(QRectF(r.left(), r.top() + w * 0.05, w * 0.62, w * 0.48)));
    p.drawPath(limitBubble(QRectF(r.left() + w * 0.36, r.top() + w * 0.38, w * 0.62, w * 0.44)));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(r.left() + w * 0.2, r.top() + w * 0.28), w * 0.05, w * 0.05);
    p.drawEllipse(QPointF(r.left() + w * 0.42, r.top() + w * 0.28), w * 0.05, w * 0.05);
}

void paintLimitHandset(QPainter& p, const QRectF& r, const QColor& c)
{
    const double w = r.width();
    QPainterPath handset;
    handset.moveTo(r.left() + w * 0.18, r.top() + w * 0.05);
    handset.cubicTo(r.left() - w * 0.05, r.top() + w * 0.35, r.left() + w * 0.55, r.bottom() + w * 0.05,
        r.right() - w * 0.05, r.bottom() - w * 0.18);
    // The handset is one thick curved stroke, not a filled shape. It relies on the empty brush set
    // by paintLimitSymbol(), as drawPath() would otherwise fill the curve too.
    p.setPen(QPen(c, w * 0.22, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(handset);
}

void paintLimitPerson(QPainter& p, const QRectF& r, const QColor& c)
{
    const QPointF m = r.center();
    const double w = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(m.x(), r.top() + w * 0.3), w * 0.2, w * 0.2);
    // The upper half of an ellipse makes the shoulders. Its box reaches below r, but the flat edge
    // lies at 0.98 of the width, so the drawn half stays inside.
    p.drawChord(QRectF(r.left() + w * 0.1, r.top() + w * 0.58, w * 0.8, w * 0.8), 0, 180 * 16);
}

void paintLimitHelp(QPainter& p, const QRectF& r)
{
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(r.width() * 0.9));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void paintLimitArrow(QPainter& p, const QRectF& r, bool up)
{
    const QPointF m = r.center();
    const double w = r.width();
    const double tip = up ? r.top() + w * 0.08 : r.bottom() - w * 0.08;
    const double tail = up ? r.bottom() - w * 0.08 : r.top() + w * 0.08;
    // The sign puts the arrowhead's wings behind the tip: below it for an upward arrow, above it
    // for a downward one.
    const double head = up ? w * 0.36 : -w * 0.36;
    p.drawLine(QPointF(m.x(), tail), QPointF(m.x(), tip));
    p.drawPolyline(QList<QPointF> {
        { m.x() - w * 0.34, tip + head }, { m.x(), tip }, { m.x() + w * 0.34, tip + head } });
}

void paintLimitSymbol(QPainter& p, LimitBadge::Symbol symbol, const QRectF& r, const QColor& c)
{
    // On a 28 px badge a symbol's square is about 12.9 px, so the floor of 1.5 applies; an arrow's
    // 16 px gives about 1.8. Pen and brush are both reset here because the painter arrives with
    // those of the disc.
    QPen pen(c, std::max(1.5, r.width() / 9));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case LimitBadge::Symbol::Repeat:
        paintLimitRepeat(p, r);
        break;
    case LimitBadge::Symbol::Online:
    case LimitBadge::Symbol::Offline:
        paintLimitSignal(p, r, c, symbol == LimitBadge::Symbol::Offline);
        break;
    case LimitBadge::Symbol::Email:
        paintLimitEnvelope(p, r);
        break;
    case LimitBadge::Symbol::Wechat:
        paintLimitWechat(p, r, c);
        break;
    case LimitBadge::Symbol::Phone:
        paintLimitHandset(p, r, c);
        break;
    case LimitBadge::Symbol::Sms:
        p.drawPath(limitBubble(r.adjusted(0, r.width() * 0.05, 0, -r.width() * 0.3)));
        break;
    case LimitBadge::Symbol::Person:
        paintLimitPerson(p, r, c);
        break;
    case LimitBadge::Symbol::Help:
        paintLimitHelp(p, r);
        break;
    case LimitBadge::Symbol::ArrowUp:
    case LimitBadge::Symbol::ArrowDown:
        paintLimitArrow(p, r, symbol == LimitBadge::Symbol::ArrowUp);
        break;
    }
}
}

void LimitBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawEllipse(QRectF(rect()));
    // An arrow fills more of its disc (16 of 28) than the other symbols.
    const bool arrow = m_symbol == Symbol::ArrowUp || m_symbol == Symbol::ArrowDown;
    const double inset = m_side * (arrow ? 0.215 : 0.27);
    paintLimitSymbol(p, m_symbol, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_color);
}

LimitSpinner::LimitSpinner(int side, QWidget* parent)
    : LimitSpinner(side, Kind::Arc, parent)
{
}

LimitSpinner::LimitSpinner(int side, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
    , m_kind(kind)
{
    setFixedSize(side, side);
    m_clock.start();
}

void LimitSpinner::paintFadingCircle(QPainter& p) const
{
    // Each dot is brightest when the turn reaches it and fades out over the
    // rest of the cycle, the next one lit a twelfth of the cycle later.
    constexpr int kDots = 12;
    // The ring's radius leaves room for half a dot: for a side of 40, dots of 6 on a radius of 17
    // just touch the widget's edge.
    const double dot = m_side * 0.15;
    const double ring = (m_side - dot) / 2.0;
    const QPointF centre(m_side / 2.0, m_side / 2.0);
    const double turn = double(m_clock.elapsed() % kFadingCycleMs) / kFadingCycleMs;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        // The part of a cycle since dot i was reached; adding 1 keeps it from going negative. At
        // turn 0.25 dot 3 is at 0 and fully lit, dot 2 at 0.083 has opacity 0.79, and dot 4 at
        // 0.917 is dark. The fade ends after 0.4 of a cycle, or 480 ms.
        const double since = std::fmod(turn - double(i) / kDots + 1.0, 1.0);
        const double opacity = since < 0.4 ? 1.0 - since / 0.4 : 0.0;
        QColor c(Qt::white);
        c.setAlphaF(std::max(0.0, opacity));
        p.setBrush(c);
        // Starts at twelve o'clock, and goes clockwise because y grows downwards.
        const double angle = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * ring;
        p.drawEllipse(at, dot / 2, dot / 2);
    }
}

void LimitSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_kind == Kind::FadingCircle) {
        paintFadingCircle(p);
        return;
    }
    QPen pen(Qt::white, std::max(2.0, m_side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const double inset = pen.widthF();
    // The minus turns the arc clockwise, since Qt's positive angles run the other way.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

void LimitSpinner::showEvent(QShowEvent*)
{
    // The guard keeps a second show event from starting another timer, whose id would replace the
    // first and leave that one running.
    if (!m_timer)
        m_timer = startTimer(16);
}

void LimitSpinner::hideEvent(QHideEvent*)
{
    // The id goes back to 0 as the timer is killed, so the next show event starts a new one.
    if (m_timer)
        killTimer(std::exchange(m_timer, 0));
}

void LimitSpinner::timerEvent(QTimerEvent*)
{
    // Steps of 8 degrees take 45 ticks for a turn, about 720 ms at 16 ms each.
    m_angle = (m_angle + 8) % 360;
    update();
}
