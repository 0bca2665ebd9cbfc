#pragma once

#include <QImage>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class QNetworkAccessManager;

// Pictures from the web (the account's WeChat avatar) kept as files in a cache
// folder: a picture is downloaded once and read from disk on every later
// request for the same address. Only https addresses are fetched, redirects
// must stay on https, and only a body that decodes as an image is stored, so a
// failed or foreign answer is never served from the cache.
class NetworkImageCache
{
public:
    // folder: empty means "<cache location>/network_images".
    explicit NetworkImageCache(QString folder = {});
    ~NetworkImageCache();

    static NetworkImageCache& instance(); // created on first use
    static void setInstance(std::unique_ptr<NetworkImageCache> cache);
    static void resetInstance();

    QString folder() const { return m_folder; }
    // The cache file of an address (a digest of it, so the address never names a path).
    QString fileFor(const QString& url) const;

    // The picture at url: from the cache file when present, else downloaded and
    // stored. A null image when the address is not https, the download fails,
    // times out, is larger than maxBytes or is not an image.
    QCoro::Task<QImage> load(QString url);

    // A square image of side 2 * radius: the picture scaled to cover it, cut to a circle.
    static QImage circular(const QImage& image, int radius, qreal dpr = 1.0);

    int timeoutMs = 15000;
    qint64 maxBytes = 4 * 1024 * 1024;

private:
    QString m_folder;
    std::unique_ptr<QNetworkAccessManager> m_http;
};
