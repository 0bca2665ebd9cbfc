/*
 * Renders a widget tree into a paint device that keeps no pixels and records the fills and
 * non-blank texts instead, then answers colour and cover questions from that record.
 * PaintRecord::of renders the window into a RecordingDevice, whose RecordingEngine appends to the
 * record in painting order. A text stores how many fills came before it, so colourAt can blend
 * what lies beneath it and coveredAt can look at what was painted later. The engine holds a
 * reference to the record, so the record must outlive the device.
 */
#include "support/ui_paint_record.h"

#include "widgets/app_theme.h"

#include <QGradient>
#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QTextItem>
#include <QWidget>

#include <climits>
#include <optional>

namespace testsupport
{

namespace
{

// The colour a brush fills with, as one colour: a gradient by the mean of its
// stops; none for a pattern or a picture (nothing is known of what it shows).
std::optional<QColor> brushColour(const QBrush& b)
{
    if (b.style() == Qt::SolidPattern)
        return b.color();
    if (const QGradient* g = b.gradient(); g && !g->stops().isEmpty()) {
        // The stops count equally, wherever they sit: black at 0 and white at 0.9 average to the
        // same mid grey as black at 0 and white at 1.
        double r = 0, gr = 0, bl = 0, a = 0;
        for (const QGradientStop& s : g->stops()) {
            r += s.second.redF();
            gr += s.second.greenF();
            bl += s.second.blueF();
            a += s.second.alphaF();
        }
        const double n = double(g->stops().size());
        return QColor::fromRgbF(float(r / n), float(gr / n), float(bl / n), float(a / n));
    }
    return std::nullopt;
}

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter pass shapes on without emulating transforms or opacity,
    // so fill and drawTextItem must apply both themselves.
    explicit RecordingEngine(PaintRecord& record)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_record(record)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing is copied here because the drawing calls read pen, brush, transform and opacity from
    // the current state when they run.
    void updateState(const QPaintEngineState&) override { }
    Type type() const override { return QPaintEngine::User; }

    // Pictures leave no fill, so a point on one takes its colour from the fills recorded around
    // it.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawPath(const QPainterPath& path) override { fill(path); }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath p;
            p.addRect(rects[i]);
            fill(p);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // An open line has no inside to fill, and fewer than three points enclose no area.
        if (mode == PolylineMode || count < 3)
            return;
        QPainterPath p;
        p.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        p.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        fill(p);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QTransform t = state->transform();
        QColor c = state->pen().color();
        c.setAlphaF(float(c.alphaF() * state->opacity()));
        QWidget* by = nullptr;
        if (QPainter* p = painter(); p && p->device() && p->device()->devType() == QInternal::Widget)
            by = static_cast<QWidget*>(p->device());
        // The given point lies on the baseline: with y 100, ascent 12 and descent 4 the box runs
        // from 88 to 104 before the transform. The fill count taken here fixes the text's place in
        // the painting order.
        m_record.texts.append({ text,
            t.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent())),
            clip(), item.font(), c, int(m_record.fills.size()), by });
    }

private:
    QRegion clip() const
    {
        QRegion r = systemClip();
        if (QPainter* p = painter(); p && p->hasClipping()) {
            // The painter's own clip is in its logical coordinates, so it is mapped before it
            // meets the system clip; only its bounding rectangle is used, rounded outwards to
            // whole pixels.
            const QRect own = state->transform().mapRect(p->clipBoundingRect()).toAlignedRect();
            r = r.isEmpty() ? QRegion(own) : r.intersected(own);
        }
        return r;
    }
    void fill(const QPainterPath& path)
    {
        std::optional<QColor> c = brushColour(state->brush());
        // A path drawn with no brush ends here too, so bare outlines never count as background.
        if (!c || c->alpha() == 0)
            return;
        c->setAlphaF(float(c->alphaF() * state->opacity()));
        const QPainterPath mapped = state->transform().map(path);
        m_record.fills.append({ mapped, mapped.boundingRect(), clip(), *c });
    }

    PaintRecord& m_record;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(PaintRecord& record, QSize size)
        : m_engine(record)
        , m_size(size)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // At 96 dots an inch, 960 pixels are 10 inches, which is 254 mm.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // paintEngine() is const but must hand out a pointer through which the engine can be changed.
    mutable RecordingEngine m_engine;
    QSize m_size;
};

bool inside(const PaintRecord::Fill& f, const QPointF& at)
{
    return f.bounds.contains(at) && (f.clip.isEmpty() || f.clip.contains(at.toPoint()))
        && f.path.contains(at);
}

}

PaintRecord PaintRecord::of(QWidget* window)
{
    PaintRecord record;
    RecordingDevice device(record, window->size());
    // A widget under an effect (a shadow, a fade) paints into a picture of
    // its own, which says nothing of its texts: painted without its effect
    // it paints them here (a fade has ended by the time a page is read).
    QList<QGraphicsEffect*> paused;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (QGraphicsEffect* e = w->graphicsEffect(); e && e->isEnabled()) {
            // Only enabled effects are paused and remembered, so one that was off beforehand stays
            // off after the loop below.
            e->setEnabled(false);
            paused << e;
        }
    // The zero offset makes device coordinates equal window coordinates, and the empty region asks
    // for the whole window.
    window->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    for (QGraphicsEffect* e : paused)
        e->setEnabled(true);
    return record;
}

QColor PaintRecord::colourAt(const QPointF& at, int count) const
{
    QColor c = Qt::white;
    // Painting order matters to the blend; passing a text's fillsBefore as the count leaves out
    // whatever was painted over it later.
    for (int i = 0; i < count && i < fills.size(); ++i)
        if (inside(fills[i], at))
            c = composite(fills[i].colour, c);
    return c;
}

bool PaintRecord::coveredAt(const QPointF& at, int after, double opacity) const
{
    // Each fill is tested alone: two layers of 0.2 do not reach the default of 0.25, although
    // together they hide 0.36.
    for (qsizetype i = after; i < fills.size(); ++i)
        if (fills[i].colour.alphaF() >= opacity && inside(fills[i], at))
            return true;
    return false;
}

}
