#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// Small vector icons drawn with QPainter, so they follow the theme colours and
// stay sharp at any scale.
namespace Icons
{
enum class Kind {
    CheckCircle,
    ErrorCircle,
    WarningTriangle,
    InfoCircle,
    Minimize,
    MaximizeSquare,
    Close,
    BrokenImage,
    ArrowBack,
    ArrowForward, // an entry that leads to a page of its own
    ToTop, // an arrow up to a bar: back to the top of a list
    ChevronDown, // a drop-down's open mark
    LineChart, // one line over a corner of axes: a chart of values
    StackedLineChart, // two lines over the axes: the values converted
    LightningBolt, // a voltage
    LetterP, // a power
    Thermometer, // a temperature
    Keyboard, // a keyboard: bring a panel of keys into view
    KeyboardHide, // a keyboard over a down chevron: put that panel away
    Timeline, // a line through points: the readings as a chart
    MonthGrid, // a grid of three by three cells: the readings as a list
    Sweep, // a broom over its swept strokes: clear what is shown
};
void paint(QPainter& p, Kind kind, const QRectF& rect, const QColor& color);
QIcon icon(Kind kind, const QColor& color, int size = 16);
}
