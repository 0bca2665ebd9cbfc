#pragma once

#include "widgets/app_theme.h"

#include <QString>

// Colours the phone's panel sheets share, each chosen to stay readable on the
// theme of the moment (text at 4.5 : 1 at least).
namespace MobileSheetStyle
{

// A filled button: white text on the template's blue, darkened only as far
// as white needs; grey while it waits. Corners of `radius` (half the height
// gives round ends).
inline QString filledButton(
    bool waiting = false, const QString& padding = QStringLiteral("4px 10px"), int radius = 4)
{
    const QColor fill = waiting ? QColor(0x75, 0x75, 0x75) : readableOn(QColor(0x49, 0xA1, 0xFF), Qt::white);
    // A border of the fill's own colour: without a border style the corners
    // stay square.
    return QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; "
                          "border-radius: %3px; padding: %2; }")
        .arg(cssColor(fill), padding, QString::number(radius));
}

// Grey text on the sheet.
inline QString mutedText()
{
    const QColor grey = readableOn(QColor(0x9E, 0x9E, 0x9E), AppTheme::current().scaffoldBackground);
    return QStringLiteral("color: %1;").arg(cssColor(grey));
}

}
