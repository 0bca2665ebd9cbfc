/*
 * Draws small icons in a given colour and hands them out as cached QIcons. paint() chooses by
 * kind: some have a helper that uses painter primitives, those with a path in outline() go through
 * shape() as a small SVG, and the rest fall back to a font character from symbol(). The helpers
 * scale with the rect and rely on the antialiasing and pen that paint() sets up, and paint()
 * restores the painter afterwards. icon() runs paint() on a pixmap once for each kind, colour and
 * size it has not cached.
 */
#include "widgets/home/home_icons.h"

#include <QCoreApplication>
#include <QHash>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

namespace HomeIcons
{

namespace
{

// The last resort of paint(). A kind with no case here, none in outline() and none in paint()'s
// switch yields an empty string and so a blank icon; a new kind needs one of the three.
QString symbol(Kind k)
{
    switch (k) {
    case Kind::Devices:
        return QStringLiteral("▦");
    case Kind::CheckCircle:
        return QStringLiteral("✔");
    case Kind::Refresh:
        return QStringLiteral("⟳");
    case Kind::Indent:
        return QStringLiteral("☰");
    case Kind::Key:
        return QStringLiteral("⚿");
    case Kind::Message:
        return QStringLiteral("✉");
    case Kind::Clock:
        return QStringLiteral("◷");
    case Kind::Copy:
        return QStringLiteral("⧉");
    case Kind::Language:
        return QStringLiteral("文");
    case Kind::Brightness:
        return QStringLiteral("☀");
    case Kind::Feed:
        return QStringLiteral("≡");
    case Kind::Inbox:
        return QStringLiteral("⊔");
    case Kind::Ballot:
        return QStringLiteral("☑");
    case Kind::Cart:
        return QStringLiteral("⊻");
    case Kind::Update:
        return QStringLiteral("↻");
    case Kind::Lock:
        return QStringLiteral("⚷");
    case Kind::Logout:
        return QStringLiteral("⇥");
    case Kind::Chevron:
        return QStringLiteral("›");
    case Kind::Close:
        return QStringLiteral("✕");
    case Kind::Edit:
        return QStringLiteral("✎");
    case Kind::Home:
        return QStringLiteral("⌂");
    case Kind::Panel:
        return QStringLiteral("◫");
    default:
        return QString();
    }
}

// The arcs take their stroke from the pen set by paint(), so a caller has to set one first. They
// share one centre, the dot near the bottom edge.
void arcs(QPainter& p, const QRectF& r, const QColor& c)
{
    const QPointF base(r.center().x(), r.bottom() - r.height() * 0.15);
    p.setBrush(c);
    p.drawEllipse(base, r.width() * 0.07, r.width() * 0.07);
    p.setBrush(Qt::NoBrush);
    // In a rect 20 wide the radii come to 4.2, 7.5 and 10.8.
    for (double k : { 0.28, 0.5, 0.72 }) {
        const double rad = r.width() * k * 0.75;
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: this runs
        // from 45 to 135 degrees, the quarter straight above the dot.
        p.drawArc(QRectF(base.x() - rad, base.y() - rad, 2 * rad, 2 * rad), 45 * 16, 90 * 16);
    }
}

void cellular(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double w = r.width() / 5;
    for (int i = 0; i < 4; ++i) {
        // The bars rise through 25, 45, 65 and 85 % of the height. Standing 10 % above the bottom
        // edge, the tallest ends 5 % below the top.
        const double h = r.height() * (0.25 + 0.2 * i);
        // Each bar is 0.8 of w wide and the step is 1.1, so the last one ends at 4.6 of the 5
        // units and stays inside the rect.
        p.drawRect(QRectF(r.left() + w * 0.5 + i * w * 1.1, r.bottom() - h - r.height() * 0.1, w * 0.8, h));
    }
}

void bell(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath path;
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    path.moveTo(x + w * 0.2, y + h * 0.72);
    // The two curves mirror each other about the middle: a change to an x factor here needs its
    // counterpart, 1 minus that factor, in the next one. closeSubpath() then draws the straight
    // lower rim.
    path.cubicTo(x + w * 0.3, y + h * 0.6, x + w * 0.22, y + h * 0.18, x + w * 0.5, y + h * 0.18);
    path.cubicTo(x + w * 0.78, y + h * 0.18, x + w * 0.7, y + h * 0.6, x + w * 0.8, y + h * 0.72);
    path.closeSubpath();
    p.setBrush(c);
    p.drawPath(path);
    p.drawEllipse(QPointF(x + w * 0.5, y + h * 0.82), w * 0.07, w * 0.07);
}

void moreVert(QPainter& p, const QRectF& r, const QColor& c)
{
    // Without a pen the dots keep their exact size: in a 24 px rect a radius of 2.16, centred at
    // 5.28, 12 and 18.72 from the top.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (double k : { 0.22, 0.5, 0.78 })
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * k), r.width() * 0.09, r.width() * 0.09);
}

void warning(QPainter& p, const QRectF& r, const QColor& c)
{
    QPolygonF tri;
    tri << QPointF(r.center().x(), r.top() + r.height() * 0.1)
        << QPointF(r.right() - r.width() * 0.05, r.bottom() - r.height() * 0.1)
        << QPointF(r.left() + r.width() * 0.05, r.bottom() - r.height() * 0.1);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(tri);
    // The mark is white whatever colour is passed, and it has to be drawn after the triangle to
    // show on it. This pen replaces the one from paint(), with a width of at least 1 px.
    p.setPen(QPen(Qt::white, std::max(1.0, r.width() / 10)));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.4),
        QPointF(r.center().x(), r.top() + r.height() * 0.65));
    p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.78));
}

void person(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.32), r.width() * 0.18, r.width() * 0.18);
    // Only the upper half of this ellipse is drawn, from 0 to 180 degrees. Its box reaches 125 %
    // of the height, but the half shown ends at 90 %, inside the rect.
    p.drawChord(
        QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.55, r.width() * 0.64, r.height() * 0.7),
        0, 180 * 16);
}

// The kinds drawn from a path on a 24 × 24 grid, filled in the colour: the
// shapes a reader knows (a folder, a bin, a calendar, a handset) where no
// character of the fonts draws them.
const char* outline(Kind k)
{
    // Coordinates must stay on the 24 unit grid, which shape() declares as its viewBox. The
    // strings are literals, so the returned pointer stays valid for the whole run.
    switch (k) {
    case Kind::Group:
        return "M10 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 2-2V8c0-1.1-.9-2-2-2h-8l-2-2z";
    case Kind::FolderOpen:
        return "M20 6h-8l-2-2H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 2-.9 "
               "2-2V8c0-1.1-.9-2-2-2zm0 "
               "12H4V8h16v10z";
    // Both kinds share one path; paint() adds the stroke that tells GroupOff apart.
    case Kind::FolderOutline:
    case Kind::GroupOff:
        return "M9.17 6l2 2H20v10H4V6h5.17M10 4H4c-1.1 0-1.99.9-1.99 2L2 18c0 1.1.9 2 2 2h16c1.1 0 "
               "2-.9 2-2V8c0-1.1-.9-2-2-2h-8l-2-2z";
    case Kind::Location:
        return "M12 2C8.13 2 5 5.13 5 9c0 5.25 7 13 7 13s7-7.75 7-13c0-3.87-3.13-7-7-7zm0 9.5c-1.38 "
               "0-2.5-1.12-2.5-2.5s1.12-2.5 2.5-2.5 2.5 1.12 2.5 2.5-1.12 2.5-2.5 2.5z";
    case Kind::Share:
        return "M18 16.08c-.76 0-1.44.3-1.96.77L8.91 12.7c.05-.23.09-.46.09-.7s-.04-.47-.09-.7l7.05-4.11"
               "c.54.5 1.25.81 2.04.81 1.66 0 3-1.34 3-3s-1.34-3-3-3-3 1.34-3 3c0 .24.04.47.09.7L8.04 9.81"
               "C7.5 9.31 6.79 9 6 9c-1.66 0-3 1.34-3 3s1.34 3 3 3c.79 0 1.5-.31 2.04-.81l7.12 4.16c-.05.21"
               "-.08.43-.08.65 0 1.61 1.31 2.92 2.92 2.92 1.61 0 2.92-1.31 2.92-2.92s-1.31-2.92-2.92-2.92z";
    case Kind::Plus:
        return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
    case Kind::Router:
        return "M20.2 5.9l.8-.8C19.6 3.7 17.8 3 16 3s-3.6.7-5 2.1l.8.8C13 4.8 14.5 4.2 16 4.2s3 .6 4.2 1.7z"
               "m-.9.8c-.9-.9-2.1-1.4-3.3-1.4s-2.4.5-3.3 1.4l.8.8c.7-.7 1.6-1 2.5-1 .9 0 1.8.3 2.5 1l.8-.8z"
               "M19 13h-2V9h-2v4H5c-1.1 0-2 .9-2 2v4c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2v-4c0-1.1-.9-2-2-2z"
               "M8 18H6v-2h2v2zm3.5 0h-2v-2h2v2zm3.5 0h-2v-2h2v2z";
    case Kind::Save:
        return "M17 3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V7l-4-4zm-5 16c-1.66 0-3-1.34"
               "-3-3s1.34-3 3-3 3 1.34 3 3-1.34 3-3 3zm3-10H5V5h10v4z";
    case Kind::CheckDisc:
        return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 1.41-1.41L10 "
               "14.17l7.59-7.59L19 8l-9 9z";
    case Kind::CancelDisc:
        return "M12 2C6.47 2 2 6.47 2 12s4.47 10 10 10 10-4.47 10-10S17.53 2 12 2zm5 13.59L15.59 17 12 13.41 "
               "8.41 17 7 15.59 10.59 12 7 8.41 8.41 7 12 10.59 15.59 7 17 8.41 13.41 12 17 15.59z";
    case Kind::Settings:
        return "M19.14 12.94c.04-.3.06-.61.06-.94 0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61"
               "l-1.92-3.32c-.12-.22-.37-.29-.59-.22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24"
               "-.24-.41-.48-.41h-3.84c-.24 0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96"
               "c-.22-.08-.47 0-.59.22L2.74 8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94"
               "s.02.64.07.94l-2.03 1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96"
               "c.5.38 1.03.7 1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54"
               "c.59-.24 1.13-.56 1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61"
               "l-2.01-1.58zM12 15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 "
               "3.6-3.6 3.6z";
    case Kind::ChecklistRtl:
        return "M11 7H2v2h9V7zm0 8H2v2h9v-2zm5.34-4L12.8 7.46l1.41-1.41 2.12 2.12 4.24-4.24L22 5.34 16.34 11z"
               "m0 8l-3.54-3.54 1.41-1.41 2.12 2.12 4.24-4.24L22 13.34 16.34 19z";
    case Kind::DoneAll:
        return "M18 7l-1.41-1.41-6.34 6.34 1.41 1.41L18 7zm4.24-1.41L11.66 16.17 7.48 12l-1.41 1.41L11.66 19"
               "l12-12-1.42-1.41zM.41 13.41L6 19l1.41-1.41L1.83 12 .41 13.41z";
    case Kind::Done:
        return "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z";
    case Kind::DeleteSweep:
        return "M15 16h4v2h-4zm0-8h7v2h-7zm0 4h6v2h-6zM3 18c0 1.1.9 2 2 2h6c1.1 0 2-.9 2-2V8H3v10zM14 5h-3"
               "l-1-1H6L5 5H2v2h12z";
    case Kind::DeleteOutline:
        return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM8 9h8v10H8V9zm7.5-5l-1-1h-5l-1 1H5v2h14V4z";
    case Kind::DeveloperBoard:
        return "M22 9V7h-2V5c0-1.1-.9-2-2-2H4c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2v-2h2v-2h-2"
               "v-2h2v-2h-2V9h2zm-4 10H4V5h14v14zM6 13h5v4H6zm6-6h4v3h-4zM6 7h5v5H6zm6 4h4v6h-4z";
    case Kind::FeedFilled:
        return "M16 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V8l-5-5zM7 7h5v2H7V7zm10 10H7v-2h10"
               "v2zm0-4H7v-2h10v2zm-2-4V5l4 4h-4z";
    case Kind::FeedOutline:
        return "M16 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V8l-5-5zm3 16H5V5h10v4h4v10zM7 "
               "17h10"
               "v-2H7v2zm5-10H7v2h5V7zm-5 6h10v-2H7v2z";
    case Kind::Search: // a magnifier, its handle to the bottom right
        return "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 5.91 "
               "16 "
               "9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 "
               "9.5S7.01 "
               "5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z";
    case Kind::Table: // a header band over three columns
        return "M10 10.02h5V21h-5zM17 21h3c1.1 0 2-.9 2-2v-9h-5v11zm3-18H5c-1.1 0-2 .9-2 "
               "2v3h19V5c0-1.1-.9-2-2-2z"
               "M3 19c0 1.1.9 2 2 2h3V10H3v9z";
    case Kind::NotificationsActive: // the bell with a ring drawn at each side
        return "M7.58 4.08L6.15 2.65C3.75 4.48 2.17 7.3 2.03 10.5h2c.15-2.65 1.51-4.97 3.55-6.42zm12.39 "
               "6.42h2"
               "c-.15-3.2-1.73-6.02-4.12-7.85l-1.42 1.43c2.02 1.45 3.39 3.77 3.54 6.42zM18 "
               "11c0-3.07-1.64-5.64-4.5"
               "-6.32V4c0-.83-.67-1.5-1.5-1.5s-1.5.67-1.5 1.5v.68C7.63 5.36 6 7.92 6 11v5l-2 "
               "2v1h16v-1l-2-2v-5zm-6 "
               "11c.14 0 .27-.01.4-.04.65-.14 1.18-.58 1.44-1.18.1-.24.15-.5.15-.78h-4c.01 1.1.9 2 2.01 2z";
    case Kind::NotificationsNone: // the bell's outline, open inside
        return "M12 22c1.1 0 2-.9 2-2h-4c0 1.1.9 2 2 "
               "2zm6-6v-5c0-3.07-1.63-5.64-4.5-6.32V4c0-.83-.67-1.5-1.5-1.5"
               "s-1.5.67-1.5 1.5v.68C7.64 5.36 6 7.92 6 11v5l-2 2v1h16v-1l-2-2zm-2 1H8v-6c0-2.48 1.51-4.5 "
               "4-4.5s4 "
               "2.02 4 4.5v6z";
    case Kind::Delete:
        return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
    case Kind::Calendar:
        return "M20 3h-1V1h-2v2H7V1H5v2H4c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h16c1.1 0 2-.9 "
               "2-2V5c0-1.1-.9-2-2-2zm0 "
               "18H4V8h16v13z";
    case Kind::Phone:
        return "M6.62 10.79c1.44 2.83 3.76 5.14 6.59 6.59l2.2-2.2c.27-.27.67-.36 1.02-.24 1.12.37 2.33.57 "
               "3.57.57"
               ".55 0 1 .45 1 1V20c0 .55-.45 1-1 1-9.39 0-17-7.61-17-17 0-.55.45-1 1-1h3.5c.55 0 1 .45 1 1 0 "
               "1.25"
               ".2 2.45.57 3.57.11.35.03.74-.25 1.02l-2.2 2.2z";
    // Null sends paint() on to the font character, so a path added above for a kind takes the
    // place of its character.
    default:
        return nullptr;
    }
}

// Wraps the path in a one-element SVG document and lets QSvgRenderer map the grid onto r, so a
// rect that is not square stretches the drawing. No fill rule is given, so SVG's nonzero default
// applies: an opening in a path must wind against the contour around it.
void shape(QPainter& p, const char* path, const QRectF& r, const QColor& c)
{
    // Colour and alpha go in separately because the #rrggbb name drops the alpha: red at alpha 128
    // becomes #ff0000 with a fill-opacity of about 0.502. The path is pasted in unescaped, so it
    // must not contain a double quote.
    const QByteArray svg
        = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                            "<path fill=\"")
        + c.name(QColor::HexRgb).toLatin1() + QByteArrayLiteral("\" fill-opacity=\"")
        + QByteArray::number(c.alphaF()) + QByteArrayLiteral("\" d=\"") + path
        + QByteArrayLiteral("\"/></svg>");
    // The document is parsed on every call. icon() spares repeated requests that cost; code that
    // calls paint() directly pays it each time.
    QSvgRenderer renderer(svg);
    renderer.render(&p, r);
}

// The kinds without a drawing of their own: a character of the font.
void character(QPainter& p, Kind kind, const QRectF& r)
{
    // Starts from the painter's own font, so the family is kept and only the size changes: a rect
    // 20 high gives 17 px. The colour is that of the pen paint() has set.
    QFont f = p.font();
    f.setPixelSize(int(r.height() * 0.85));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, symbol(kind));
}

} // namespace

void paint(QPainter& p, Kind kind, const QRectF& r, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A twelfth of the width, but at least 1.2 px so that small icons keep a visible line: 24 px
    // gives 2, and anything under 14.4 px gives 1.2. The helpers that set no pen of their own draw
    // with this one, and so do the strokes through the "off" kinds and the characters.
    QPen pen(c, std::max(1.2, r.width() / 12));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    switch (kind) {
    case Kind::Wifi:
    case Kind::Radio:
        arcs(p, r, c);
        break;
    case Kind::WifiOff:
    case Kind::RadioOff:
        arcs(p, r, c);
        // The stroke runs from top left to bottom right, 15 % in from each corner, in the same
        // colour as the arcs.
        p.drawLine(r.topLeft() + QPointF(r.width() * 0.15, r.height() * 0.15),
            r.bottomRight() - QPointF(r.width() * 0.15, r.height() * 0.15));
        break;
    case Kind::Cellular:
        cellular(p, r, c);
        break;
    case Kind::Bell:
        bell(p, r, c);
        break;
    case Kind::MoreVert:
        moreVert(p, r, c);
        break;
    case Kind::Warning:
        warning(p, r, c);
        break;
    case Kind::Person:
        person(p, r, c);
        break;
    case Kind::GroupOff:
        // The folder's outline, struck through from corner to corner.
        shape(p, outline(kind), r, c);
        p.drawLine(r.topLeft() + QPointF(r.width() * 0.1, r.height() * 0.1),
            r.bottomRight() - QPointF(r.width() * 0.1, r.height() * 0.1));
        break;
    default:
        // The path is tried first and the character is used only where there is none.
        if (const char* path = outline(kind))
            shape(p, path, r, c);
        else
            character(p, kind, r);
        break;
    }
    p.restore();
}

// size is in logical pixels and has to be positive. Call it on the GUI thread: QPixmap belongs
// there, and the cache has no lock.
QIcon icon(Kind kind, const QColor& color, int size)
{
    // Every card asks for the same few icons: draw each kind, colour and size
    // once. A theme change asks for other colours and so draws anew; the
    // bound only keeps a long session of theme switches from growing it.
    static QHash<quint64, QIcon> cache;
    // Pixmaps must go before the application object does.
    static const bool cleared = [] {
        // Registered once, by the initialiser of the static, however often icon() is called. Qt
        // runs the routine while the application object is being destroyed.
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    // Packs the colour with its alpha into the upper 32 bits, the size into the next 16 and the
    // kind into the lowest 16. Opaque black at size 24 for a kind of value 3 gives
    // 0xff00000000180003. A size above 65535 would wrap, and a kind above that would spill into
    // the size bits.
    const quint64 key = (quint64(color.rgba()) << 32) | (quint64(quint16(size)) << 16) | quint64(kind);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Drops everything at once instead of the oldest entries. Icons already handed out stay
    // usable, since a QIcon shares its data with its copies. The test comes before the insert, so
    // the cache holds at most 1025 entries.
    if (cache.size() > 1024)
        cache.clear();
    // Twice the size in device pixels with a ratio of 2 keeps the icon sharp on high-density
    // screens. A size of 24 makes a 48 × 48 pixmap that the painter still sees as 24 × 24, so the
    // rect below is given in logical units.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    // A new pixmap's content is undefined, so it must be cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, kind, QRectF(0, 0, size, size), color);
    // The painter has to finish before the pixmap is copied into the QIcon; p would otherwise stay
    // active on it until the function returns.
    p.end();
    return *cache.insert(key, QIcon(pm));
}

} // namespace HomeIcons
