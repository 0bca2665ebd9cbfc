#pragma once

#include "controllers/panel/template/panel_status_model.h"

#include <QColor>
#include <QPixmap>
#include <QString>

struct AppThemeExtension;
class DeviceModel;
class ElidedLabel;
class QLabel;
class QToolButton;
class QWidget;

// A phone panel's first row as the template's frame and the panels off the
// template share it: its identity parts (the way back, the device's name
// over its id, the group chip and address) on the theme's gradient, the drawn
// link and connection pictures, and the status band's items in white, or
// grey while the device is offline.
//
// The style sheet names the row's parts by object name: the row
// "mobileFirstRow", "deviceName", "deviceId", "address", "shareExpiry",
// "groupChip" and "statusBand".
namespace MobileHeaderLook
{

// The identity parts, each named for the style sheet.
struct Identity {
    QToolButton* back = nullptr; // "backToHome": an arrow over its label, Router::back()
    ElidedLabel* name = nullptr;
    QLabel* id = nullptr;
    QWidget* groupRow = nullptr;
    QLabel* group = nullptr;
    QWidget* groupGap = nullptr;
    ElidedLabel* address = nullptr;
};
// The top bar: the way back, then the name over the id taking the width; a
// caller adds its own buttons at the end of the bar's row.
QWidget* buildTopBar(QWidget* parent, Identity& parts);
// The group chip, a gap only when both are there, and the address (one line, cut).
QWidget* buildGroupRow(QWidget* parent, Identity& parts);
// The share-expiry line ("shareExpiry", wrapped); shown only with a text.
QLabel* buildShareLine(QWidget* parent);
void showShareLine(QLabel* line, const QString& text);
// The device's name, id, group and address, each only when present.
void showIdentity(const Identity& parts, const DeviceModel& device);
// A raised button with its text under its icon (the way back, the badge).
QToolButton* iconOverTextButton(QWidget* parent, const QString& objectName);

// The link and connection pictures, drawn: the icon set has none of them.
// Power: a device fed from outside, with no network entry of its own.
enum class Picture { Cellular, WiFi, Router, Sim, Power };
QPixmap picture(Picture kind, const QColor& color, int size);

// The first row's style sheet for the theme of the moment.
QString firstRowSheet();

struct OfflineGreys {
    QColor text;
    QColor icon;
};
OfflineGreys offlineGreys();

// The link item: its picture (cellular or Wi-Fi) over "online"/"offline",
// white online, grey offline; with `crossOffline` the offline picture is
// struck through.
void showLink(
    QLabel* glyph, QLabel* text, const PanelStatusModel::Status& s, int textPx, bool crossOffline = false);
// The connection badge: hidden without one, else its picture over its text.
void showBadge(QToolButton* badge, const PanelStatusModel::Status& s, int textPx = 0); // 0: 11 units

}
