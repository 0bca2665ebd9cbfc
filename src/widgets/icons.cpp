/*
 * Draws small line icons straight onto a QPainter, with shapes given as fractions of the icon's
 * size. paint() fits a centred square into the rectangle it gets, sets one round-capped pen in the
 * wanted colour and then branches on the kind; the two keyboard kinds share drawKeyboard(). icon()
 * reuses the same drawing for callers that need a QIcon, by painting into a pixmap of double
 * density. No state is kept between calls, and paint() hands the painter back with the settings it
 * came with.
 */
#include "widgets/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Icons
{

namespace
{

// A keyboard's outline between the heights top and bottom (fractions of the
// icon's side from its centre): two rows of keys and a space bar.
template <typename At> void drawKeyboard(QPainter& p, const At& at, double s, double top, double bottom)
{
    p.drawRoundedRect(QRectF(at(-0.44, top), at(0.44, bottom)), s * 0.05, s * 0.05);
    // From -0.3 to 0.3, h is 0.6: the key rows land at -0.144 and 0, the space bar at 0.156. The
    // inner heights follow h, so KeyboardHide can push the same drawing up and leave room for its
    // chevron.
    const double h = bottom - top;
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 4; ++key)
            p.drawPoint(at(-0.24 + key * 0.16, top + h * (0.26 + row * 0.24)));
    p.drawLine(at(-0.18, top + h * 0.76), at(0.18, top + h * 0.76));
}

}

void paint(QPainter& p, Kind kind, const QRectF& r, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so an oblong rectangle gets an undistorted icon in its
    // middle.
    const double s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // A 24 px icon gets a 2 px line; below 14.4 px the floor of 1.2 takes over and keeps the
    // strokes from growing too faint.
    const double lw = std::max(1.2, s / 12.0);
    // The round cap also shapes the dots: drawPoint() with this pen leaves a round spot as wide as
    // the line.
    QPen pen(color, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Inset by a whole line width, since a stroke spreads half its width to either side of the
    // path. At 24 px the box is 20 px and the stroke ends 1 px inside the square.
    const QRectF box(c.x() - s / 2 + lw, c.y() - s / 2 + lw, s - 2 * lw, s - 2 * lw);
    auto at = [&](double fx, double fy) { return QPointF(c.x() + fx * s, c.y() + fy * s); };
    switch (kind) {
    case Kind::CheckCircle:
        p.drawEllipse(box);
        p.drawPolyline(QPolygonF({ at(-0.2, 0.0), at(-0.05, 0.15), at(0.22, -0.14) }));
        break;
    case Kind::ErrorCircle:
        p.drawEllipse(box);
        p.drawLine(at(0, -0.22), at(0, 0.06));
        p.drawPoint(at(0, 0.2));
        break;
    case Kind::WarningTriangle: {
        QPainterPath path;
        path.moveTo(at(0, -0.42));
        path.lineTo(at(0.45, 0.38));
        path.lineTo(at(-0.45, 0.38));
        // Draws the third side back to the apex; without it the outline would stay open on the
        // left.
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(at(0, -0.12), at(0, 0.12));
        p.drawPoint(at(0, 0.25));
        break;
    }
    case Kind::InfoCircle:
        p.drawEllipse(box);
        p.drawLine(at(0, -0.04), at(0, 0.22));
        p.drawPoint(at(0, -0.2));
        break;
    case Kind::Minimize:
        p.drawLine(at(-0.3, 0), at(0.3, 0));
        break;
    case Kind::MaximizeSquare:
        p.drawRect(QRectF(at(-0.28, -0.28), at(0.28, 0.28)));
        break;
    case Kind::Close:
        p.drawLine(at(-0.28, -0.28), at(0.28, 0.28));
        p.drawLine(at(-0.28, 0.28), at(0.28, -0.28));
        break;
    case Kind::BrokenImage:
        p.drawRoundedRect(QRectF(at(-0.4, -0.34), at(0.4, 0.34)), s * 0.05, s * 0.05);
        p.drawPolyline(QPolygonF({ at(-0.4, 0.2), at(-0.15, -0.05), at(0.02, 0.1) }));
        p.drawLine(at(0.1, -0.34), at(-0.1, 0.34));
        break;
    case Kind::ArrowBack:
        p.drawLine(at(-0.3, 0), at(0.3, 0));
        p.drawPolyline(QPolygonF({ at(-0.05, -0.25), at(-0.3, 0), at(-0.05, 0.25) }));
        break;
    case Kind::ArrowForward:
        p.drawLine(at(-0.3, 0), at(0.3, 0));
        p.drawPolyline(QPolygonF({ at(0.05, -0.25), at(0.3, 0), at(0.05, 0.25) }));
        break;
    case Kind::ToTop:
        p.drawLine(at(-0.28, -0.3), at(0.28, -0.3));
        p.drawLine(at(0, -0.15), at(0, 0.32));
        p.drawPolyline(QPolygonF({ at(-0.2, 0.05), at(0, -0.15), at(0.2, 0.05) }));
        break;
    case Kind::ChevronDown:
        p.drawPolyline(QPolygonF({ at(-0.33, -0.17), at(0, 0.17), at(0.33, -0.17) }));
        break;
    case Kind::LineChart:
    case Kind::StackedLineChart:
        p.drawPolyline(QPolygonF({ at(-0.38, -0.38), at(-0.38, 0.38), at(0.38, 0.38) }));
        p.drawPolyline(QPolygonF({ at(-0.28, 0.2), at(-0.08, -0.05), at(0.08, 0.08), at(0.32, -0.22) }));
        if (kind == Kind::StackedLineChart)
            p.drawPolyline(QPolygonF({ at(-0.28, -0.08), at(-0.08, -0.3), at(0.08, -0.18), at(0.32, -0.4) }));
        break;
    case Kind::LightningBolt:
        p.setBrush(color);
        p.drawPolygon(QPolygonF({ at(0.08, -0.42), at(-0.22, 0.06), at(-0.02, 0.06), at(-0.1, 0.42),
            at(0.22, -0.08), at(0.02, -0.08) }));
        break;
    case Kind::LetterP: {
        QPainterPath path;
        path.moveTo(at(-0.16, 0.4));
        path.lineTo(at(-0.16, -0.38));
        path.lineTo(at(0.04, -0.38));
        // The arc starts at the top of its rectangle (90 degrees) and runs clockwise through 180
        // to the bottom, at x 0.08. arcTo() joins the current point to that start, so the top bar
        // needs no extra line.
        path.arcTo(QRectF(at(-0.1, -0.38), at(0.26, 0.04)), 90, -180);
        path.lineTo(at(-0.16, 0.04));
        p.drawPath(path);
        break;
    }
    case Kind::Thermometer:
        p.drawLine(at(0, -0.4), at(0, 0.12));
        // Angles are in sixteenths of a degree: this is the upper half of the ellipse, a cap whose
        // ends at -0.4 meet the two tube walls drawn next.
        p.drawArc(QRectF(at(-0.1, -0.46), at(0.1, -0.34)), 0, 180 * 16);
        p.drawLine(at(-0.1, -0.4), at(-0.1, 0.14));
        p.drawLine(at(0.1, -0.4), at(0.1, 0.14));
        p.setBrush(color);
        p.drawEllipse(QRectF(at(-0.18, 0.1), at(0.18, 0.46)));
        break;
    case Kind::Keyboard:
        drawKeyboard(p, at, s, -0.3, 0.3);
        break;
    case Kind::Timeline: {
        const QPolygonF line({ at(-0.4, 0.22), at(-0.14, -0.06), at(0.12, 0.16), at(0.4, -0.18) });
        p.drawPolyline(line);
        p.setBrush(color);
        for (const QPointF& point : line)
            p.drawEllipse(point, s * 0.06, s * 0.06);
        break;
    }
    case Kind::MonthGrid:
        // Cells are 0.24 wide at a step of 0.28, which leaves gaps of 0.04 and fills the span from
        // -0.4 to 0.4.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(
                    at(-0.4 + col * 0.28, -0.4 + row * 0.28), at(-0.16 + col * 0.28, -0.16 + row * 0.28)));
        break;
    case Kind::KeyboardHide:
        drawKeyboard(p, at, s, -0.44, 0.1);
        p.drawPolyline(QPolygonF({ at(-0.14, 0.26), at(0, 0.4), at(0.14, 0.26) }));
        break;
    case Kind::Sweep: {
        // The handle leans from the top right to the head, a filled fan of
        // bristles at the bottom left with the swept strokes under it.
        p.drawLine(at(0.4, -0.42), at(0.02, -0.04));
        QPainterPath head;
        head.moveTo(at(-0.06, -0.14));
        head.lineTo(at(0.12, 0.04));
        head.lineTo(at(-0.12, 0.34));
        head.lineTo(at(-0.4, 0.08));
        head.closeSubpath();
        p.setBrush(color);
        p.drawPath(head);
        p.drawLine(at(-0.42, 0.42), at(-0.26, 0.42));
        p.drawLine(at(-0.04, 0.42), at(0.12, 0.42));
        break;
    }
    }
    p.restore();
}

QIcon icon(Kind kind, const QColor& color, int size)
{
    // A size of 16 gives 32 by 32 pixels. The ratio is set before the painter opens, so the
    // painting below still works in units of 16.
    QPixmap pm(size * 2, size * 2);
    // A new pixmap's content is undefined, so it must be cleared before painting.
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(2);
    QPainter p(&pm);
    paint(p, kind, QRectF(0, 0, size, size), color);
    // Painting has to end before the pixmap is shared with the icon.
    p.end();
    return QIcon(pm);
}

}
