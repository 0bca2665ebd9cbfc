#pragma once

#include "utils/device_card/home_icon_kind.h"

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The home page's small icons, drawn with QPainter in the colour asked for, so
// they follow the theme and need no image files.
namespace HomeIcons
{
using Kind = HomeIconKind;
void paint(QPainter& p, Kind kind, const QRectF& rect, const QColor& color);
QIcon icon(Kind kind, const QColor& color, int size = 20);
}
