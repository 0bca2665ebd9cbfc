#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The picture of a device's family in the device lists, chosen by the first
// letter of its id (the model code's family letter, either case); any other
// letter, or an empty id, gets the multimeter's.
namespace DevicePicture
{
// The picture file's path below the assets ("assets/images/….png").
QString _getDeviceImagePath(const QString& deviceId);
// Whether the picture file for that device loads.
bool hasDevicePicture(const QString& deviceId);
// The picture in r, corners of that radius, darkened by half-transparent
// black in the dark theme; a lettered tile while the picture file is absent.
void paint(QPainter& p, const QRectF& r, const QString& deviceId, bool dark, qreal radius = 6);
// The picture as a square of that side.
QPixmap devicePicture(const QString& deviceId, int side, bool dark, qreal dpr = 1.0, qreal radius = 6);
}
