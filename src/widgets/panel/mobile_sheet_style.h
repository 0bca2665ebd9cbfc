#pragma once

#include "widgets/app_theme.h"

#include <QString>

// Colours the phone's panel sheets share, each chosen to stay readable on the
// theme of the moment (text at 4.5 : 1 at least).
namespace MobileSheetStyle
{

// A filled button: white text on the template's blue, darkened only as far
// as white needs; grey while it waits.
inline QString filledButton(bool waiting = false, const QString& padding = QStringLiteral("4px 10px"))
{
    const QColor fill = waiting ? QColor(0x75, 0x75, 0x75) : readableOn(QColor(0x49, 0xA1, 0xFF), Qt::white);
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; "
                          "padding: %2; }")
        .arg(cssColor(fill), padding);
}

// Grey text on the sheet.
inline QString mutedText()
{
    const QColor grey = readableOn(QColor(0x9E, 0x9E, 0x9E), AppTheme::current().scaffoldBackground);
    return QStringLiteral("color: %1;").arg(cssColor(grey));
}

}
