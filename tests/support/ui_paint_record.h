#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QString>

class QWidget;

namespace testsupport
{

// What a window paints, as its painters draw it: every text with its font,
// colour and place, and every filled shape under it, in painting order and in
// window coordinates. Labels, buttons, item views' cells, chart labels, field
// hints and the texts that custom widgets paint themselves all go through the
// same painter calls, so what reads poorly on screen reads poorly here.
struct PaintRecord {
    struct Fill {
        QPainterPath path; // in window coordinates
        QRectF bounds;
        QRegion clip; // the part of the window the painting widget may touch
        QColor colour; // with the painter's opacity
    };
    struct Text {
        QString text;
        QRectF rect; // the line's box (ascent to descent) in window coordinates
        QRegion clip;
        QFont font;
        QColor colour; // with the painter's opacity
        int fillsBefore = 0; // the fills painted before it
        QPointer<QWidget> painter; // the widget whose painting drew it (none: the window's own)
    };
    QList<Fill> fills;
    QList<Text> texts;

    // The window painted into a recording, as it shows (its children included).
    static PaintRecord of(QWidget* window);

    // The opaque colour at a point of the window after the first `fills`
    // fills (white where nothing was painted).
    QColor colourAt(const QPointF& at, int fills) const;
    // Whether a fill painted after the first `after` ones covers the point
    // with at least the given opacity: what lies there is hidden or dimmed.
    bool coveredAt(const QPointF& at, int after, double opacity = 0.25) const;
};

}
