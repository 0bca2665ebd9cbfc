/*
 * Maps a device id to a picture path, loads that file through a cache kept for the life of the
 * process, and paints it. paint draws with a painter the caller supplies, devicePicture wraps it
 * to yield a stand-alone pixmap, and hasDevicePicture asks the same cache whether the load worked.
 */
#include "widgets/device_picture.h"

#include "widgets/app_theme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace
{
QPixmap pictureFile(const QString& path)
{
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        // Packaged in the resources; a file next to the program serves a build without them.
        QPixmap pm(":/" + path);
        if (pm.isNull())
            pm = QPixmap(path);
        // A failed load is cached as a null pixmap too, so a file that appears later goes
        // unnoticed until the program restarts.
        it = cache.insert(path, pm);
    }
    return *it;
}
} // namespace

QString DevicePicture::_getDeviceImagePath(const QString& deviceId)
{
    const QString multimeter = QStringLiteral("assets/images/万用表.png");
    if (deviceId.isEmpty())
        return multimeter;
    switch (deviceId.at(0).toUpper().unicode()) {
    case 'D':
        return QStringLiteral("assets/images/直流采集.png");
    case 'A':
        return QStringLiteral("assets/images/交流采集.png");
    case 'G':
        return QStringLiteral("assets/images/信号源.png");
    case 'E':
        return QStringLiteral("assets/images/温湿度.png");
    case 'R':
        return QStringLiteral("assets/images/开关.png");
    case 'U':
        return QStringLiteral("assets/images/串口采集.png");
    default:
        return multimeter;
    }
}

bool DevicePicture::hasDevicePicture(const QString& deviceId)
{
    return !pictureFile(_getDeviceImagePath(deviceId)).isNull();
}

void DevicePicture::paint(QPainter& p, const QRectF& r, const QString& deviceId, bool dark, qreal radius)
{
    const QPixmap pm = pictureFile(_getDeviceImagePath(deviceId));
    QPainterPath clip;
    clip.addRoundedRect(r, radius, radius);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(clip);
    if (!pm.isNull()) {
        p.drawPixmap(r, pm, QRectF(pm.rect()));
    } else {
        p.fillRect(r, AppThemeExtension::current().inputBackgroundColor);
        p.setPen(AppThemeExtension::current().accentColor);
        p.drawText(r, Qt::AlignCenter, deviceId.left(2).toUpper());
    }
    if (dark)
        p.fillRect(r, QColor(0, 0, 0, 128));
    p.restore();
}

QPixmap DevicePicture::devicePicture(const QString& deviceId, int side, bool dark, qreal dpr, qreal radius)
{
    // The pixmap is sized in device pixels while painting stays in logical ones: side 40 at dpr
    // 1.5 gives 60 × 60 pixels, still painted as 0 to 40.
    QPixmap out(QSize(side, side) * dpr);
    out.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, and the rounded clip leaves the corners unpainted.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QRectF(0, 0, side, side), deviceId, dark, radius);
    return out;
}
