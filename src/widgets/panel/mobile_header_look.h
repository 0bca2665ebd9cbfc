#pragma once

#include "controllers/panel/template/panel_status_model.h"

#include <QColor>
#include <QPixmap>
#include <QString>

class AppThemeExtension;
class QLabel;
class QToolButton;

// The look of a phone panel's first row, shared by the template's frame and
// the panels off the template: the header gradient white text reads on, the
// drawn link and connection pictures, and the status band's items in white,
// or while the device is offline in the greys the band lets be read.
//
// The style sheet names the row's parts by object name: the row
// "mobileFirstRow", "deviceName", "deviceId", "address", "shareExpiry",
// "groupChip" and "statusBand".
namespace MobileHeaderLook
{

// The link and connection pictures, drawn: the icon set has none of them.
enum class Picture { Cellular, WiFi, Router, Sim };
QPixmap picture(Picture kind, const QColor& color, int size);

// The gradient's first colour: the theme's, its light end darkened just
// enough that the row's white texts stay readable at their reduced opacity
// and on the status band's lighter tint.
QColor gradientTop(const AppThemeExtension& ext);
// The first row's style sheet for the theme of the moment.
QString firstRowSheet();

struct OfflineGreys {
    QColor text; // at the text contrast on both ends of the band
    QColor icon; // at the icons' contrast
};
OfflineGreys offlineGreys();

// The link item: its picture (cellular or Wi-Fi) over "online"/"offline",
// white online, grey offline.
void showLink(QLabel* glyph, QLabel* text, const PanelStatusModel::Status& s, int textPx);
// The connection badge: hidden without one, else its picture over its text.
void showBadge(QToolButton* badge, const PanelStatusModel::Status& s);

}
