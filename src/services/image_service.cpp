#include "services/image_service.h"

#include "platform/host_settings.h"
#include "services/api_service.h"
#include "services/file_service.h"
#include "services/storage_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <QCoro/QCoroNetworkReply>
#include <nlohmann/json.hpp>

namespace
{

std::unique_ptr<ImageService>& slot()
{
    static std::unique_ptr<ImageService> instance;
    return instance;
}

std::function<bool()>& systemDark()
{
    static std::function<bool()> provider;
    return provider;
}

std::function<std::optional<QString>()>& themeModeSource()
{
    static std::function<std::optional<QString>()> provider;
    return provider;
}

void logImages(const QString& line)
{
    qDebug().noquote() << line;
}

// The reported total: an integer, or a text holding one; none otherwise.
std::optional<qint64> totalSizeOf(const nlohmann::json& data)
{
    if (!data.is_object())
        return std::nullopt;
    const auto it = data.find("total_size");
    if (it == data.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    if (it->is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

QString orNone(std::optional<qint64> v)
{
    return v ? QString::number(*v) : QStringLiteral("null");
}

}

ImageService::ImageService(QString documentsDir)
    : m_documentsDir(documentsDir.isEmpty() ? FileService::defaultDocumentsDir() : std::move(documentsDir))
    , m_http(std::make_unique<QNetworkAccessManager>())
{
}

ImageService::~ImageService()
{
    // A refresh under way resumes inside abort() and sees that the service is gone.
    m_life.reset();
    for (QNetworkReply* reply : m_http->findChildren<QNetworkReply*>())
        reply->abort();
}

ImageService& ImageService::instance()
{
    if (!slot())
        slot() = std::make_unique<ImageService>();
    return *slot();
}

void ImageService::setInstance(std::unique_ptr<ImageService> service)
{
    slot() = std::move(service);
}
void ImageService::resetInstance()
{
    slot().reset();
}

const QStringList& ImageService::imageFileNames()
{
    static const QStringList names {
        QStringLiteral("carousel_light_1.png"),
        QStringLiteral("carousel_light_2.png"),
        QStringLiteral("carousel_light_3.png"),
        QStringLiteral("carousel_dark_1.png"),
        QStringLiteral("carousel_dark_2.png"),
        QStringLiteral("carousel_dark_3.png"),
        QStringLiteral("splash_mobile.png"),
    };
    return names;
}

QString ImageService::imageFolder() const
{
    return m_documentsDir + QStringLiteral("/images/carousel");
}

QString ImageService::imageUrl(const QString& fileName)
{
    return QStringLiteral("https://") + HostSettings::webHost() + QStringLiteral("/carousel/") + fileName;
}

void ImageService::setSystemDarkProvider(std::function<bool()> provider)
{
    systemDark() = std::move(provider);
}

void ImageService::setThemeModeProvider(std::function<std::optional<QString>()> provider)
{
    themeModeSource() = std::move(provider);
}

namespace
{
// A web host on this machine (the demo's stand-in) may be vouched for by a
// certificate of its own, named by CORVANE_WEB_CA_FILE (PEM). It is taken only
// while the web host is a loopback address, so it can never vouch for a host
// elsewhere, and it only adds a trust anchor: the chain and the host name are
// checked as for every download.
QList<QSslCertificate> localWebHostAnchors(const QUrl& url)
{
    const QString file = qEnvironmentVariable("CORVANE_WEB_CA_FILE");
    if (file.isEmpty())
        return {};
    const QHostAddress address(url.host());
    const bool local
        = url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    return local ? QSslCertificate::fromPath(file, QSsl::Pem) : QList<QSslCertificate> {};
}
}

QCoro::Task<QString> ImageService::download(const QString& fileName)
{
    const QUrl url(imageUrl(fileName));
    QNetworkRequest request { url };
    if (const QList<QSslCertificate> anchors = localWebHostAnchors(url); !anchors.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(anchors);
        request.setSslConfiguration(tls);
    }
    request.setTransferTimeout(downloadTimeoutMs);
    // Redirects are followed only while they stay on https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_http->get(request);
    const std::weak_ptr<char> life = m_life;
    co_await reply;
    reply->deleteLater();
    if (life.expired())
        co_return QStringLiteral("已取消");
    if (reply->error() != QNetworkReply::NoError)
        co_return reply->error() == QNetworkReply::OperationCanceledError ? QStringLiteral("下载超时")
                                                                          : reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200)
        co_return QStringLiteral("HTTP %1").arg(status);
    // Written whole or not at all: a page never shows half an image.
    QSaveFile file(imageFolder() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly))
        co_return file.errorString();
    const QByteArray body = reply->readAll();
    if (file.write(body) != body.size() || !file.commit())
        co_return file.errorString();
    co_return QString();
}

QCoro::Task<void> ImageService::checkAndUpdateCarouselImages()
{
    const std::weak_ptr<char> life = m_life;
    const ApiResult data = co_await ApiService::instance().getCarouselTotalSize();
    if (life.expired())
        co_return;
    if (!data) {
        logImages(QStringLiteral("获取轮播图总大小失败"));
        co_return;
    }
    const std::optional<qint64> reported = totalSizeOf(*data);
    if (!reported) {
        logImages(QStringLiteral("服务端返回的总大小为null"));
        co_return;
    }
    const std::optional<qint64> stored = StorageService::instance().getCarouselTotalSize();
    if (stored && *stored == *reported) {
        logImages(QStringLiteral("轮播图总大小一致，无需更新。总大小: ") + QString::number(*reported));
        co_return;
    }
    logImages(QStringLiteral("轮播图总大小不一致，开始下载新图片。本地: ") + orNone(stored)
        + QStringLiteral(", 服务端: ") + QString::number(*reported));
    if (!QDir().mkpath(imageFolder())) {
        logImages(QStringLiteral("检查并更新轮播图片失败: 无法创建文件夹 ") + imageFolder());
        co_return;
    }
    bool allOk = true;
    for (const QString& name : imageFileNames()) {
        const QString error = co_await download(name);
        if (life.expired())
            co_return;
        if (error.isEmpty()) {
            logImages(QStringLiteral("下载成功: ") + name);
        } else {
            logImages(QStringLiteral("下载失败: ") + name + QStringLiteral(", 错误: ") + error);
            allOk = false;
        }
    }
    if (allOk) {
        co_await StorageService::instance().saveCarouselTotalSize(*reported);
        if (life.expired())
            co_return;
        logImages(QStringLiteral("轮播图更新完成，总大小: ") + QString::number(*reported));
    } else {
        logImages(QStringLiteral("部分图片下载失败，不更新总大小"));
    }
}

QCoro::Task<QString> ImageService::getSplashImagePath() const
{
    const QString downloaded = imageFolder() + QStringLiteral("/splash_mobile.png");
    co_return QFile::exists(downloaded) ? downloaded : QStringLiteral("assets/images/splash_mobile.png");
}

QString ImageService::themeWord() const
{
    const std::optional<QString> mode = themeModeSource() ? themeModeSource()() : std::nullopt;
    if (!mode) {
        logImages(QStringLiteral("获取主题失败，使用默认light主题: ThemeController 未注册"));
        return QStringLiteral("light");
    }
    if (*mode == QLatin1String("dark"))
        return QStringLiteral("dark");
    if (*mode == QLatin1String("system") && systemDark() && systemDark()())
        return QStringLiteral("dark");
    return QStringLiteral("light");
}

QCoro::Task<QStringList> ImageService::getCarouselImages() const
{
    const QString word = themeWord();
    QStringList paths;
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("carousel_%1_%2.png").arg(word).arg(n);
        const QString downloaded = imageFolder() + QLatin1Char('/') + name;
        paths << (QFile::exists(downloaded) ? downloaded : QStringLiteral("assets/images/") + name);
    }
    co_return paths;
}
