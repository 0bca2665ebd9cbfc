#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The home page's small icons, drawn with QPainter in the colour asked for, so
// they follow the theme and need no image files.
namespace HomeIcons
{
enum class Kind {
    Wifi,
    Cellular,
    WifiOff,
    Bell,
    MoreVert,
    Warning,
    Devices,
    CheckCircle,
    Search,
    Refresh,
    Person,
    Indent,
    Key,
    Table,
    Share,
    Message,
    Radio,
    RadioOff,
    Clock,
    Copy,
    Language,
    Brightness,
    Feed,
    Inbox,
    Ballot,
    Cart,
    Update,
    Lock,
    Delete,
    Logout,
    Chevron,
    Close,
    Edit,
    Home,
    Panel,
    Group,
    Location,
    GroupOff
};
void paint(QPainter& p, Kind kind, const QRectF& rect, const QColor& color);
QIcon icon(Kind kind, const QColor& color, int size = 20);
}
