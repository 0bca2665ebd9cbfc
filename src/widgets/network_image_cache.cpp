#include "widgets/network_image_cache.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <cmath>

namespace
{

std::unique_ptr<NetworkImageCache>& slot()
{
    static std::unique_ptr<NetworkImageCache> instance;
    return instance;
}

QImage decode(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

}

NetworkImageCache::NetworkImageCache(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                + QStringLiteral("/network_images")
                                : std::move(folder))
    , m_http(std::make_unique<QNetworkAccessManager>())
{
}

NetworkImageCache::~NetworkImageCache() = default;

NetworkImageCache& NetworkImageCache::instance()
{
    if (!slot())
        slot() = std::make_unique<NetworkImageCache>();
    return *slot();
}

void NetworkImageCache::setInstance(std::unique_ptr<NetworkImageCache> cache)
{
    slot() = std::move(cache);
}
void NetworkImageCache::resetInstance()
{
    slot().reset();
}

QString NetworkImageCache::fileFor(const QString& url) const
{
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(digest);
}

QCoro::Task<QImage> NetworkImageCache::load(QString url)
{
    const QUrl address(url);
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty())
        co_return QImage();
    const QString file = fileFor(url);
    if (QFile f(file); f.open(QIODevice::ReadOnly)) {
        QImage cached = decode(f.readAll());
        if (!cached.isNull())
            co_return cached;
    }

    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The manager outlives every reply it made; the reply is owned here.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        m_http->get(request), [](QNetworkReply* r) { r->deleteLater(); });
    const qint64 limit = maxBytes;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
        [r = reply.get(), limit](qint64 got, qint64) {
            if (got > limit)
                r->abort();
        });
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qDebug().noquote() << QStringLiteral("image download failed: %1").arg(reply->errorString());
        co_return QImage();
    }
    const QByteArray body = reply->readAll();
    if (body.size() > limit)
        co_return QImage();
    QImage image = decode(body);
    if (image.isNull())
        co_return QImage();
    // Written whole or not at all, so a later read never meets half a picture.
    QDir().mkpath(m_folder);
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(body) == body.size())
        out.commit();
    co_return image;
}

QImage NetworkImageCache::circular(const QImage& image, int radius, qreal dpr)
{
    const int side = int(std::lround(2 * radius * dpr));
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, side, side));
        p.setClipPath(circle);
        const QImage scaled
            = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(QPointF((side - scaled.width()) / 2.0, (side - scaled.height()) / 2.0), scaled);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}
