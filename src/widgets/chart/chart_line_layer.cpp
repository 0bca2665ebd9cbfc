#include "widgets/chart/chart_line_layer.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// A coordinate as a pixel index, kept within [lo, hi] before the cast so that
// a point far off the plot (or a huge value) cannot overflow it.
int pixelIndex(double v, int lo, int hi)
{
    return int(std::floor(std::clamp(v, double(lo) - 1, double(hi) + 1)));
}

// Segments narrower than this many pixels are drawn by columns.
constexpr double kDenseRun = 3.0;
}

ChartLineLayer::ChartLineLayer(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::NoButton);
}

void ChartLineLayer::invalidate()
{
    m_dirty = true;
    update();
}

void ChartLineLayer::setPlot(const QRectF& plotArea, double xMin, double xMax, double yMin, double yMax)
{
    if (plotArea == m_plot && xMin == m_xMin && xMax == m_xMax && yMin == m_yMin && yMax == m_yMax)
        return;
    if (plotArea != m_plot)
        prepareGeometryChange();
    m_plot = plotArea;
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
    invalidate();
}

void ChartLineLayer::setLineCount(int count)
{
    if (count == m_lines.size())
        return;
    m_lines.resize(std::max(count, 0));
    invalidate();
}

void ChartLineLayer::setPoints(int line, QList<QPointF> points)
{
    if (line < 0 || line >= m_lines.size())
        return;
    m_lines[line].points = std::move(points);
    invalidate();
}

void ChartLineLayer::setStyle(int line, const QColor& color, qreal width, bool visible)
{
    if (line < 0 || line >= m_lines.size())
        return;
    Line& l = m_lines[line];
    if (l.color == color && l.width == width && l.visible == visible)
        return;
    l.color = color;
    l.width = width;
    l.visible = visible;
    invalidate();
}

void ChartLineLayer::setMarkImage(const QImage& image, qreal side)
{
    m_markImage = image;
    m_markSide = side;
    update();
}

void ChartLineLayer::setMarks(QList<QPointF> marks)
{
    if (marks == m_marks)
        return;
    m_marks = std::move(marks);
    update();
}

QRectF ChartLineLayer::boundingRect() const
{
    return m_plot;
}

void ChartLineLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_plot.isEmpty())
        return;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The marks under the lines, as a chart of Qt Charts' series draws them.
    paintMarks(painter);
    painter->drawImage(m_plot.topLeft(), image(dpr));
}

void ChartLineLayer::paintMarks(QPainter* painter) const
{
    if (m_marks.isEmpty() || m_markImage.isNull() || !(m_xMax > m_xMin) || !(m_yMax > m_yMin))
        return;
    const double sx = m_plot.width() / (m_xMax - m_xMin);
    const double sy = m_plot.height() / (m_yMax - m_yMin);
    const double half = m_markSide / 2;
    painter->save();
    painter->setClipRect(m_plot);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QPointF& m : m_marks) {
        const double x = m_plot.left() + (m.x() - m_xMin) * sx;
        const double y = m_plot.top() + (m_yMax - m.y()) * sy;
        // Off the plot (a zoomed value axis): not drawn, as the axes' own
        // scatter leaves such a point out.
        if (!(x >= m_plot.left() && x <= m_plot.right() && y >= m_plot.top() && y <= m_plot.bottom()))
            continue;
        painter->drawImage(QRectF(x - half, y - half, m_markSide, m_markSide), m_markImage);
    }
    painter->restore();
}

const QImage& ChartLineLayer::image(qreal devicePixelRatio)
{
    const QSize size(int(std::ceil(m_plot.width() * devicePixelRatio)),
        int(std::ceil(m_plot.height() * devicePixelRatio)));
    if (m_dirty || m_image.size() != size || m_image.devicePixelRatio() != devicePixelRatio)
        render(devicePixelRatio);
    return m_image;
}

void ChartLineLayer::render(qreal dpr)
{
    m_dirty = false;
    ++m_renders;
    m_width = std::max(int(std::ceil(m_plot.width() * dpr)), 0);
    m_height = std::max(int(std::ceil(m_plot.height() * dpr)), 0);
    if (m_image.size() != QSize(m_width, m_height))
        m_image = QImage(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::transparent);
    m_bits = m_image.bits();
    m_stride = m_image.bytesPerLine();
    if (m_width == 0 || m_height == 0 || !(m_xMax > m_xMin) || !(m_yMax > m_yMin))
        return;
    m_coverage.assign(size_t(m_width) * size_t(m_height), 0);
    m_rowFrom.assign(size_t(m_width), INT_MAX);
    m_rowTo.assign(size_t(m_width), -1);
    m_spanTop.assign(size_t(m_width), qInf());
    m_spanBottom.assign(size_t(m_width), -qInf());
    m_spanLeft.assign(size_t(m_width), qInf());
    m_spanRight.assign(size_t(m_width), -qInf());

    const double sx = m_width / (m_xMax - m_xMin);
    const double sy = m_height / (m_yMax - m_yMin);
    for (const Line& line : m_lines) {
        if (!line.visible || line.points.size() < 2 || line.color.alpha() == 0)
            continue;
        const double half = std::max(line.width, 1.0) * dpr / 2;
        const double reach = half + 0.5;
        QPointF previous;
        bool havePrevious = false;
        for (const QPointF& p : line.points) {
            const QPointF q((p.x() - m_xMin) * sx, (m_yMax - p.y()) * sy);
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) {
                havePrevious = false;
                continue;
            }
            if (havePrevious) {
                // Wholly beyond one side of the plot: nothing of it shows.
                const bool off = (previous.x() < -reach && q.x() < -reach)
                    || (previous.x() > m_width + reach && q.x() > m_width + reach)
                    || (previous.y() < -reach && q.y() < -reach)
                    || (previous.y() > m_height + reach && q.y() > m_height + reach);
                if (!off) {
                    if (std::abs(q.x() - previous.x()) < kDenseRun)
                        spanSegment(previous, q);
                    else
                        strokeSegment(previous, q, half);
                }
            }
            previous = q;
            havePrevious = true;
        }
        setPaint(line.color);
        fillSpans(half);
        compositeStrokes();
    }
}

namespace
{
// Where the vertical line x = px meets the segment a–b widened by r on every
// side (a capsule: convex, so one interval); false when it misses.
bool capsuleSpan(double px, QPointF a, QPointF b, double r, double& lo, double& hi)
{
    lo = qInf();
    hi = -qInf();
    const auto disc = [&](QPointF c) {
        const double ox = px - c.x();
        if (std::abs(ox) > r)
            return;
        const double h = std::sqrt(r * r - ox * ox);
        lo = std::min(lo, c.y() - h);
        hi = std::max(hi, c.y() + h);
    };
    disc(a);
    disc(b);
    // The band along the segment: within r of its line, projecting inside it.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1e-9) {
        double bandLo = -qInf(), bandHi = qInf();
        const double ox = px - a.x();
        if (std::abs(dx) > 1e-12) {
            const double y1 = a.y() + (dy * ox - r * length) / dx, y2 = a.y() + (dy * ox + r * length) / dx;
            bandLo = std::min(y1, y2);
            bandHi = std::max(y1, y2);
        } else if (std::abs(ox) > r) {
            bandLo = qInf();
        }
        if (std::abs(dy) > 1e-12) {
            const double t0 = a.y() - ox * dx / dy, t1 = a.y() + (length * length - ox * dx) / dy;
            bandLo = std::max(bandLo, std::min(t0, t1));
            bandHi = std::min(bandHi, std::max(t0, t1));
        } else {
            const double t = ox * dx / (length * length);
            if (t < 0 || t > 1)
                bandLo = qInf();
        }
        if (bandLo <= bandHi) {
            lo = std::min(lo, bandLo);
            hi = std::max(hi, bandHi);
        }
    }
    return lo <= hi;
}
}

// The pixels within half a width of the segment (round caps), each covered by
// how far its centre lies inside that distance, over a one-pixel ramp; a
// pixel keeps the highest coverage any segment of the line gave it, so the
// joins of a line are not drawn twice. Per pixel column the rows wholly
// inside come from the capsule's span at once; only the ramp's rows are
// measured one by one.
void ChartLineLayer::strokeSegment(QPointF a, QPointF b, double half)
{
    const double reach = half + 0.5;
    // Within inner of the centre line a pixel is covered whole.
    const double inner = std::max(half - 0.5, 0.0);
    const double reach2 = reach * reach, inner2 = inner * inner;
    const double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const int cFrom = std::max(pixelIndex(x0 - reach, 0, m_width - 1), 0);
    const int cTo = std::min(pixelIndex(x1 + reach, 0, m_width - 1), m_width - 1);
    if (cFrom > cTo)
        return;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    const double inverse = length2 > 1e-12 ? 1.0 / length2 : 0.0;
    const int lastRow = m_height - 1;
    for (int c = cFrom; c <= cTo; ++c) {
        const double px = c + 0.5;
        double outLo, outHi;
        if (!capsuleSpan(px, a, b, reach, outLo, outHi))
            continue;
        const int rFrom = std::max(pixelIndex(outLo - 0.5, 0, lastRow) + 1, 0);
        const int rTo = std::min(pixelIndex(outHi - 0.5, 0, lastRow), lastRow);
        if (rFrom > rTo)
            continue;
        std::uint8_t* column = m_coverage.data() + size_t(c) * size_t(m_height);
        // Rows whose centres lie inside the inner capsule: whole.
        int fullFrom = rTo + 1, fullTo = rTo;
        double inLo, inHi;
        if (inner > 0 && capsuleSpan(px, a, b, inner, inLo, inHi)) {
            fullFrom = std::max(pixelIndex(inLo - 0.5, 0, lastRow) + 1, rFrom);
            fullTo = std::min(pixelIndex(inHi - 0.5, 0, lastRow), rTo);
            if (fullFrom <= fullTo)
                std::memset(column + fullFrom, 255, size_t(fullTo - fullFrom + 1));
            else
                fullFrom = rTo + 1, fullTo = rTo;
        }
        const double ax = px - a.x();
        const auto ramp = [&](int r) {
            std::uint8_t& cell = column[r];
            if (cell == 255)
                return;
            const double ay = r + 0.5 - a.y();
            const double t = std::clamp((ax * dx + ay * dy) * inverse, 0.0, 1.0);
            const double ex = ax - t * dx, ey = ay - t * dy;
            const double distance2 = ex * ex + ey * ey;
            if (distance2 >= reach2)
                return;
            std::uint8_t value = 255;
            if (distance2 > inner2)
                value = std::uint8_t(int((reach - std::sqrt(distance2)) * 255 + 0.5));
            if (value > cell)
                cell = value;
        };
        for (int r = rFrom; r < std::min(fullFrom, rTo + 1); ++r)
            ramp(r);
        for (int r = std::max(fullTo + 1, fullFrom > fullTo ? rTo + 1 : rFrom); r <= rTo; ++r)
            ramp(r);
        m_rowFrom[size_t(c)] = std::min(m_rowFrom[size_t(c)], rFrom);
        m_rowTo[size_t(c)] = std::max(m_rowTo[size_t(c)], rTo);
    }
}

// A segment of a dense line (a few pixels wide at most), taken by pixel
// columns: over each column the heights its centre line passes join the
// column's span, which fillSpans draws once the line is through.
void ChartLineLayer::spanSegment(QPointF a, QPointF b)
{
    if (a.x() > b.x())
        std::swap(a, b);
    const int cFrom = std::max(pixelIndex(a.x(), 0, m_width - 1), 0);
    const int cTo = std::min(pixelIndex(b.x(), 0, m_width - 1), m_width - 1);
    const double dx = b.x() - a.x();
    const double slope = dx > 1e-12 ? (b.y() - a.y()) / dx : 0.0;
    for (int c = cFrom; c <= cTo; ++c) {
        double top, bottom;
        if (dx <= 1e-12) {
            top = std::min(a.y(), b.y());
            bottom = std::max(a.y(), b.y());
        } else {
            const double ya = a.y() + (std::max(a.x(), double(c)) - a.x()) * slope;
            const double yb = a.y() + (std::min(b.x(), double(c + 1)) - a.x()) * slope;
            top = std::min(ya, yb);
            bottom = std::max(ya, yb);
        }
        m_spanTop[size_t(c)] = std::min(m_spanTop[size_t(c)], top);
        m_spanBottom[size_t(c)] = std::max(m_spanBottom[size_t(c)], bottom);
        m_spanLeft[size_t(c)] = std::min(m_spanLeft[size_t(c)], std::clamp(a.x(), double(c), double(c + 1)));
        m_spanRight[size_t(c)]
            = std::max(m_spanRight[size_t(c)], std::clamp(b.x(), double(c), double(c + 1)));
    }
}

// The dense line's column spans, widened by half the width up and down: where
// a line has a point or more per pixel, the column's run of heights already
// holds the ink its width carries sideways from the columns beside, and the
// widening gives a shallow line its thickness (a steep one's is the run
// itself). Where a dense stretch ends, the ink reaches into the column past
// it as far as the width takes it from where the line runs in its own
// column. At a fraction of measuring every pixel's distance.
void ChartLineLayer::fillSpans(double half)
{
    const auto has
        = [&](int c) { return c >= 0 && c < m_width && m_spanTop[size_t(c)] <= m_spanBottom[size_t(c)]; };
    // How much of a pixel column the ink covers from the line's run of x.
    const auto reach = [&](double edge) { return std::uint8_t(std::clamp(int(edge * 255 + 0.5), 0, 255)); };
    for (int c = 0; c < m_width; ++c) {
        if (!has(c))
            continue;
        const double top = m_spanTop[size_t(c)] - half, bottom = m_spanBottom[size_t(c)] + half;
        fillSpan(c, top, bottom, 255);
        const std::uint8_t sideways[2]
            = { reach(half - (m_spanLeft[size_t(c)] - c)), reach(m_spanRight[size_t(c)] + half - (c + 1)) };
        for (int k = 0; k < 2; ++k) {
            const int n = k == 0 ? c - 1 : c + 1;
            if (n >= 0 && n < m_width && sideways[k] && !has(n))
                fillSpan(n, top, bottom, sideways[k]);
        }
    }
    std::fill(m_spanTop.begin(), m_spanTop.end(), qInf());
    std::fill(m_spanBottom.begin(), m_spanBottom.end(), -qInf());
    std::fill(m_spanLeft.begin(), m_spanLeft.end(), qInf());
    std::fill(m_spanRight.begin(), m_spanRight.end(), -qInf());
}

// Rows [top, bottom] (fractional) of a pixel column in the line's colour at
// `cover`, the end rows by how much of them the span takes. A dense line's
// spans never overlap one another, so they go straight onto the image.
void ChartLineLayer::fillSpan(int c, double top, double bottom, std::uint8_t cover)
{
    if (c < 0 || c >= m_width || !(bottom > 0) || !(top < m_height))
        return;
    top = std::max(top, 0.0);
    bottom = std::min(bottom, double(m_height));
    const int first = int(top), last = std::min(int(std::ceil(bottom)) - 1, m_height - 1);
    if (first > last)
        return;
    const auto at = [&](int r) { return reinterpret_cast<QRgb*>(m_bits + r * m_stride) + c; };
    const auto share = [&](double part) { return unsigned(cover * std::clamp(part, 0.0, 1.0) + 0.5); };
    if (first == last) {
        blend(at(first), share(bottom - top));
        return;
    }
    blend(at(first), share(first + 1 - top));
    blend(at(last), share(bottom - last));
    const QRgb src = cover == 255 ? m_paint.solid : byteMul(m_paint.solid, cover);
    for (int r = first + 1; r < last; ++r)
        over(at(r), src);
}

void ChartLineLayer::setPaint(const QColor& color)
{
    m_paint.solid = qPremultiply(color.rgba());
    m_paint.opaque = qAlpha(m_paint.solid) == 255;
}

// Lays the line's colour over the image by the coverage its strokes left
// (a pixel where segments join taken once), clearing the coverage it used.
void ChartLineLayer::compositeStrokes()
{
    for (int c = 0; c < m_width; ++c) {
        const int from = m_rowFrom[size_t(c)], to = m_rowTo[size_t(c)];
        if (from > to)
            continue;
        std::uint8_t* column = m_coverage.data() + size_t(c) * size_t(m_height);
        for (int r = from; r <= to; ++r) {
            if (!column[r])
                continue;
            blend(reinterpret_cast<QRgb*>(m_bits + r * m_stride) + c, column[r]);
            column[r] = 0;
        }
        m_rowFrom[size_t(c)] = INT_MAX;
        m_rowTo[size_t(c)] = -1;
    }
}
