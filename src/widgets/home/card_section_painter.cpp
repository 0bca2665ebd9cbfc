/*
 * Turns a card section into positioned text and battery glyphs, and reports where they ended up.
 * run() measures the rows, centres them in the area and shares the width among the cells; a
 * SectionPass then carries the painter, font, palette and optional outputs through cell(), line()
 * and spans(). Measuring and drawing use the same fonts and gaps, so a pass without a painter
 * yields the same rects as a painted one.
 */
#include "widgets/home/card_section_painter.h"

#include "models/device_model.h"
#include "widgets/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace
{

QFont fontFor(const QFont& base, const CardSpan& s)
{
    QFont f = base;
    f.setPixelSize(s.pixelSize);
    f.setWeight(QFont::Weight(s.weight));
    return f;
}

} // namespace

CardPalette CardPalette::current()
{
    const auto& e = AppThemeExtension::current();
    return { e.textColor, e.accentColor };
}

// The None role gives an invalid QColor. A fixed colour carries its alpha in argb and ignores
// opacity; the theme roles read opacity as a percentage, so 60 sets an alpha of 0.6, while 100
// keeps the theme colour's own alpha.
QColor CardPalette::resolve(const CardColor& color) const
{
    QColor c;
    switch (color.role) {
    case CardColor::Role::None:
        return c;
    case CardColor::Role::Fixed:
        return QColor::fromRgba(color.argb);
    case CardColor::Role::Text:
        c = textColor;
        break;
    case CardColor::Role::Accent:
        c = accentColor;
        break;
    }
    if (color.opacity < 100)
        c.setAlphaF(color.opacity / 100.0);
    return c;
}

namespace
{

struct LineMetrics {
    int width = 0;
    int ascent = 0;
    int height = 0;
};

LineMetrics measure(const QFont& base, const CardLine& line)
{
    LineMetrics m;
    for (const auto& s : line.spans) {
        m.width += s.gapBefore;
        // A glyph is a square of pixelSize that stands on the baseline and adds 2 px of height:
        // size 14 gives a width and ascent of 14 and a height of 16.
        if (s.glyph != CardGlyph::None) {
            m.width += s.pixelSize;
            m.ascent = std::max(m.ascent, s.pixelSize);
            m.height = std::max(m.height, s.pixelSize + 2);
            continue;
        }
        const QFontMetrics fm(fontFor(base, s));
        m.width += fm.horizontalAdvance(s.text);
        m.ascent = std::max(m.ascent, fm.ascent());
        m.height = std::max(m.height, fm.height());
    }
    return m;
}

// Measures at the unshrunk sizes. run() takes row heights from it and cell() centres by it, so
// both must use the same measure; a line that shrinks later leaves its row's height as it was.
int cellHeight(const QFont& base, const CardCell& c)
{
    int h = 0;
    for (const auto& l : c.lines)
        h += l.gapAbove + measure(base, l).height;
    return h;
}

} // namespace

void CardSectionPainter::paintGlyph(QPainter& p, CardGlyph glyph, const QRectF& box, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The body leaves room for the terminal at its right: in a box 20 wide it spans 1 to 17 and
    // the terminal 17 to 19.
    const QRectF body(
        box.left() + 1, box.center().y() - box.height() * 0.28, box.width() - 4, box.height() * 0.56);
    p.setPen(QPen(color, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 2, 2);
    p.fillRect(QRectF(body.right(), body.center().y() - 2, 2, 4), color);
    // The number in a kind's name is not always its bar count: Battery5 draws four and only
    // BatteryFull draws five. Charging has no bars and gets the bolt below.
    int bars = 0;
    switch (glyph) {
    case CardGlyph::BatteryFull:
        bars = 5;
        break;
    case CardGlyph::Battery5:
        bars = 4;
        break;
    case CardGlyph::Battery3:
        bars = 3;
        break;
    case CardGlyph::Battery2:
        bars = 2;
        break;
    case CardGlyph::Battery1:
        bars = 1;
        break;
    default:
        break;
    }
    // Five equal steps inside a 1.5 px margin, the last pixel of each left as a gap: a body 16
    // wide gives steps of 2.6 and bars of 1.6.
    const double bw = (body.width() - 3) / 5.0;
    for (int i = 0; i < bars; ++i)
        p.fillRect(QRectF(body.left() + 1.5 + i * bw, body.top() + 1.5, bw - 1, body.height() - 3), color);
    if (glyph == CardGlyph::Charging) {
        QPolygonF bolt;
        const QPointF c = body.center();
        bolt << QPointF(c.x() + 1, body.top() + 1) << QPointF(c.x() - 3, c.y() + 1)
             << QPointF(c.x(), c.y() + 1) << QPointF(c.x() - 1, body.bottom() - 1)
             << QPointF(c.x() + 3, c.y() - 1) << QPointF(c.x(), c.y() - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(bolt);
    }
    p.restore();
}

namespace
{

// One layout of a section, painting where it has a painter and reporting
// anchors and drawn lines where asked.
struct SectionPass {
    QPainter* painter;
    // base and palette are references to run()'s arguments, so a pass must not outlive that call.
    const QFont& base;
    QHash<QString, QRect>* anchors;
    const CardPalette& palette;
    bool shrinkToFit;
    QList<CardDrawnLine>* lines;

    void cell(const CardCell& cell, const QRect& cellRect) const;
    // Lays out (and draws) one line at `ly`; its height.
    int line(const CardLine& given, const QRect& inner, int ly, const QString& anchor) const;
    // Draws the spans from `lx`, the first bold one cut by `overflow`; where they end.
    int spans(const CardLine& line, int lx, int ly, int baseline, int overflow, QString& drawn) const;
};

void SectionPass::cell(const CardCell& cell, const QRect& cellRect) const
{
    const int ch = cellHeight(base, cell);
    // The row is as high as its tallest cell; a shorter one sits in the middle, 24 in a row of 40
    // starting 8 down.
    int ly = cellRect.top() + (cellRect.height() - ch) / 2;
    bool first = true;
    for (const auto& given : cell.lines) {
        ly += given.gapAbove;
        // Only the cell's first line is reported under its anchor. The text keeps 4 px clear of
        // each side.
        ly += line(given, cellRect.adjusted(4, 0, -4, 0), ly, first ? cell.anchor : QString());
        first = false;
    }
}

int SectionPass::line(const CardLine& given, const QRect& inner, int ly, const QString& anchor) const
{
    LineMetrics m = measure(base, given);
    CardLine smaller;
    if (shrinkToFit && m.width > inner.width() && m.width > 0) {
        // A line that may not be cut shrinks as far as it must.
        const double fit = inner.width() / double(m.width);
        const double f = given.elide ? std::max(CardSectionPainter::kMinShrink, fit) : fit;
        smaller = given;
        // Sizes round down, 13 * 0.7 becoming 9, and never reach 0, which is no valid font size.
        // The gaps between spans are not scaled.
        for (auto& s : smaller.spans)
            s.pixelSize = std::max(1, int(s.pixelSize * f));
        m = measure(base, smaller);
    }
    // An empty smaller means no shrinking took place, since a line with a width has at least one
    // span.
    const CardLine& line = smaller.spans.isEmpty() ? given : smaller;
    int lx = inner.left();
    if (line.align & Qt::AlignHCenter)
        lx = inner.left() + std::max(0, (inner.width() - m.width) / 2);
    else if (line.align & Qt::AlignRight)
        lx = inner.right() - std::min(inner.width(), m.width);
    const QRect lineRect(lx, ly, std::min(inner.width(), m.width), m.height);
    if (anchors && !anchor.isEmpty())
        anchors->insert(anchor, lineRect);
    // The spans as drawn: the first bold one cut where the line overflows.
    const int overflow = line.elide ? std::max(0, m.width - inner.width()) : 0;
    QString drawn;
    const int sx = spans(line, lx, ly, ly + m.ascent, overflow, drawn);
    // The width comes from where the spans really ended, so a cut line reports its cut width.
    if (lines)
        lines->append({ QRect(lx, ly, sx - lx, m.height), drawn });
    return m.height;
}

int SectionPass::spans(const CardLine& line, int lx, int ly, int baseline, int overflow, QString& drawn) const
{
    int sx = lx;
    for (const auto& s : line.spans) {
        sx += s.gapBefore;
        if (s.glyph != CardGlyph::None) {
            if (painter)
                CardSectionPainter::paintGlyph(
                    *painter, s.glyph, QRectF(sx, ly, s.pixelSize, s.pixelSize), palette.resolve(s.color));
            sx += s.pixelSize;
            continue;
        }
        const QFont f = fontFor(base, s);
        const QFontMetrics fm(f);
        QString text = s.text;
        int adv = fm.horizontalAdvance(text);
        // The first span of at least DemiBold weight takes the whole cut: 80 wide with an overflow
        // of 25 is elided to 55. Clearing overflow keeps later bold spans whole; without a bold
        // span nothing is cut.
        if (overflow > 0 && s.weight >= QFont::DemiBold) {
            text = fm.elidedText(text, Qt::ElideRight, std::max(0, adv - overflow));
            overflow = 0;
            adv = fm.horizontalAdvance(text);
        }
        if (s.gapBefore > 0 && !drawn.isEmpty() && !text.isEmpty())
            drawn += QLatin1Char(' '); // as the line's text reads a gap
        drawn += text;
        if (painter) {
            painter->setFont(f);
            painter->setPen(palette.resolve(s.color));
            painter->drawText(QPoint(sx, baseline), text);
        }
        sx += adv;
    }
    return sx;
}

} // namespace

void CardSectionPainter::run(QPainter* painter, const CardSection& section, const QRect& area,
    const QFont& base, QHash<QString, QRect>* anchors, const CardPalette& palette, bool shrinkToFit,
    QList<CardDrawnLine>* lines)
{
    const SectionPass pass { painter, base, anchors, palette, shrinkToFit, lines };
    QList<int> heights;
    int total = 0;
    for (const auto& row : section.rows) {
        int h = 0;
        for (const auto& c : row.cells)
            h = std::max(h, cellHeight(base, c));
        heights << h;
        total += h + row.gapAbove;
    }
    // Rows taller than the area together start at its top and run past the bottom.
    int y = area.top() + std::max(0, (area.height() - total) / 2);
    for (int r = 0; r < section.rows.size(); ++r) {
        const CardRow& row = section.rows[r];
        y += row.gapAbove;
        int fixed = 0, stretch = 0;
        for (const auto& c : row.cells) {
            fixed += c.fixedWidth;
            // A cell without a fixed width counts at least 1, so a stretch of 0 still gets a
            // share.
            stretch += c.fixedWidth ? 0 : std::max(1, c.stretch);
        }
        const int free = std::max(0, area.width() - fixed);
        double x = area.left();
        for (const auto& cell : row.cells) {
            // With an area of 200, one cell fixed at 40 and stretches of 1 and 3, the free 160
            // splits into 40 and 120.
            const double w = cell.fixedWidth
                ? cell.fixedWidth
                : free * std::max(1, cell.stretch) / double(std::max(1, stretch));
            // x stays a double and is rounded down only here, so lost fractions do not add up:
            // three equal cells in 100 start at 0, 33 and 66.
            pass.cell(cell, QRect(int(x), y, int(w), heights[r]));
            x += w;
        }
        y += heights[r];
    }
}
