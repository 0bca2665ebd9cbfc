#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

// The lines of a chart drawn by the chart itself, over its plot area.
//
// Qt Charts strokes every line series twice per axis change (a shape for hit
// tests, then the paint), which for dozens of series of thousands of points
// costs far more than a frame. This layer rasterizes all lines into one image
// of the plot (device pixels), each line as the union of round-capped strokes
// of its width with a one-pixel anti-aliased edge (where a line has a point or
// more per pixel, by pixel columns: what such a stroke covers), and keeps the
// image until a line, the axes or the plot change: a repaint for anything else
// (a trackball, a tooltip) only copies it.
class ChartLineLayer : public QGraphicsItem
{
public:
    struct Line {
        QList<QPointF> points; // in the axes' values, ascending x
        QColor color;
        qreal width = 2;
        bool visible = true;
    };

    explicit ChartLineLayer(QGraphicsItem* parent = nullptr);

    // The plot's place in the chart and the axes' ranges it maps.
    void setPlot(const QRectF& plotArea, double xMin, double xMax, double yMin, double yMax);
    void setLineCount(int count);
    void setPoints(int line, QList<QPointF> points);
    void setStyle(int line, const QColor& color, qreal width, bool visible);
    int lineCount() const { return int(m_lines.size()); }
    const Line& line(int index) const { return m_lines[index]; }

    // Marks under the lines: the image centred on each point (in the axes'
    // values) at side × side, those whose centre lies in the plot. Drawn at
    // every paint from the list (a few per pixel column at most), not kept
    // in the lines' image.
    void setMarkImage(const QImage& image, qreal side);
    void setMarks(QList<QPointF> marks);
    const QList<QPointF>& marks() const { return m_marks; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The image of the lines at a device pixel ratio (what paint draws).
    const QImage& image(qreal devicePixelRatio);
    // How many times the image was drawn anew (a paint that only copied it
    // does not count).
    int renderCount() const { return m_renders; }

private:
    void invalidate();
    void render(qreal devicePixelRatio);
    void paintMarks(QPainter* painter) const;
    void strokeSegment(QPointF a, QPointF b, double half);
    void spanSegment(QPointF a, QPointF b);
    void fillSpans(double half);
    void fillSpan(int column, double top, double bottom, std::uint8_t cover);
    void compositeStrokes();
    void setPaint(const QColor& color);
    // Each channel of a premultiplied pixel times a / 255, two channels per
    // multiplication.
    static QRgb byteMul(QRgb x, unsigned a)
    {
        unsigned t = (x & 0xff00ffu) * a;
        t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        x = ((x >> 8) & 0xff00ffu) * a;
        x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        return x | t;
    }
    // The line's colour over a pixel at `cover` (premultiplied "source over").
    void blend(QRgb* pixel, unsigned cover) const
    {
        if (!cover)
            return;
        over(pixel, cover == 255 ? m_paint.solid : byteMul(m_paint.solid, cover));
    }
    static void over(QRgb* pixel, QRgb src)
    {
        if (qAlpha(src) == 255)
            *pixel = src;
        else
            *pixel = src + byteMul(*pixel, 255 - unsigned(qAlpha(src)));
    }

    QList<Line> m_lines;
    QList<QPointF> m_marks;
    QImage m_markImage;
    qreal m_markSide = 0;
    QRectF m_plot;
    double m_xMin = 0, m_xMax = 1, m_yMin = 0, m_yMax = 1;
    QImage m_image;
    bool m_dirty = true;
    int m_renders = 0;
    // One line's coverage (0–255) of its strokes per pixel, by columns, and
    // per pixel column the rows they touched, so that compositing and
    // clearing visit only those.
    std::vector<std::uint8_t> m_coverage;
    std::vector<int> m_rowFrom, m_rowTo;
    // A dense line's heights per pixel column (empty: top above bottom), and
    // how far left and right in the column it runs.
    std::vector<double> m_spanTop, m_spanBottom, m_spanLeft, m_spanRight;
    int m_width = 0, m_height = 0;
    uchar* m_bits = nullptr; // the image's pixels while it is drawn
    qsizetype m_stride = 0;
    // The line being drawn: its colour premultiplied.
    struct Paint {
        QRgb solid = 0;
        bool opaque = true;
    } m_paint;
};
