#include "controllers/exe_update.h"

#include "platform/json_depth.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/api_service.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>

#ifndef CORVANE_BUILD_NUMBER
#define CORVANE_BUILD_NUMBER 1
#endif

namespace
{

ExeUpdate::Ui* s_ui = nullptr;

ExeUpdate::Options& optionsStore()
{
    static ExeUpdate::Options options;
    return options;
}

void logUpdate(const QString& line)
{
    qDebug().noquote() << line;
}

QCoro::Task<void> sleepMs(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
}

template <class T> bool readInt(const nlohmann::json& j, const char* key, T* out)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return true;
    if (!it->is_number_integer())
        return false;
    *out = it->get<T>();
    return true;
}

bool readText(const nlohmann::json& j, const char* key, QString* out)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    *out = QString::fromStdString(it->get<std::string>());
    return true;
}

// The progress dialog's controller, in the Registry while the dialog is open.
ExeUpdateProgressController* openProgress()
{
    auto* controller = Registry::instance().put(std::make_unique<ExeUpdateProgressController>());
    if (s_ui)
        s_ui->showProgressDialog(controller);
    return controller;
}

void closeProgress()
{
    if (s_ui)
        s_ui->closeProgressDialog();
    Registry::instance().remove<ExeUpdateProgressController>();
}

Result<QByteArray> md5OfFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(f.errorString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&f))
        return Result<QByteArray>::failure(QStringLiteral("读取安装包失败"));
    return Result<QByteArray>::success(hash.result().toHex().toUpper());
}

// Streams the address into the file, reporting progress; failure tells why.
QCoro::Task<Result<void>> download(
    const QUrl& url, const QString& path, ExeUpdateProgressController* controller)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return Result<void>::failure(file.errorString());
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    // Redirects are followed only while they stay on https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(ExeUpdate::options().downloadStallTimeoutMs);
    QNetworkReply* reply = nam.get(request);
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        if (file.write(chunk) != chunk.size())
            writeFailed = true;
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [controller](qint64 received, qint64 total) {
            if (total < 1)
                controller->updateProgress(
                    QStringLiteral("已下载 ") + ExeUpdate::_formatFileSize(received), 0);
            else
                controller->updateProgress(QStringLiteral("已下载 ") + ExeUpdate::_formatFileSize(received)
                        + QStringLiteral(" / ") + ExeUpdate::_formatFileSize(total),
                    double(received) / double(total));
        });
    co_await reply;
    const QByteArray rest = reply->readAll();
    if (file.write(rest) != rest.size())
        writeFailed = true;
    file.close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QUrl finalUrl = reply->url();
    reply->deleteLater();
    if (error == QNetworkReply::OperationCanceledError)
        co_return Result<void>::failure(QStringLiteral("下载超时"));
    if (error != QNetworkReply::NoError)
        co_return Result<void>::failure(errorText);
    if (status != 200)
        co_return Result<void>::failure(QStringLiteral("HTTP %1").arg(status));
    if (finalUrl.scheme() != QLatin1String("https"))
        co_return Result<void>::failure(QStringLiteral("安装包地址不是 HTTPS"));
    if (writeFailed)
        co_return Result<void>::failure(QStringLiteral("写入安装包失败"));
    co_return Result<void>::success();
}

}

std::optional<ExeUpdateInfo> ExeUpdateInfo::fromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        return std::nullopt;
    ExeUpdateInfo info;
    int code = 0;
    QString msg, uploadTime;
    const bool ok = readInt(j, "Code", &code) && readText(j, "DownloadUrl", &info.downloadUrl)
        && readText(j, "ExeMd5", &info.exeMd5) && readInt(j, "ExeSize", &info.exeSize)
        && readText(j, "ModifyContent", &info.modifyContent) && readText(j, "Msg", &msg)
        && readInt(j, "UpdateStatus", &info.updateStatus) && readText(j, "UploadTime", &uploadTime)
        && readInt(j, "VersionCode", &info.versionCode) && readText(j, "VersionName", &info.versionName);
    if (!ok)
        return std::nullopt;
    return info;
}

void ExeUpdateProgressController::updateProgress(const QString& status, double fraction)
{
    if (m_statusText != status) {
        m_statusText = status;
        emit statusTextChanged();
    }
    if (m_progress != fraction) {
        m_progress = fraction;
        emit progressChanged();
    }
}

void ExeUpdateProgressController::updateStatus()
{
    m_statusText = QStringLiteral("校验通过，准备启动安装程序...");
    emit statusTextChanged();
}

void ExeUpdate::setUi(Ui* ui)
{
    s_ui = ui;
}
ExeUpdate::Ui* ExeUpdate::ui()
{
    return s_ui;
}
void ExeUpdate::setOptions(Options options)
{
    optionsStore() = std::move(options);
}
ExeUpdate::Options& ExeUpdate::options()
{
    return optionsStore();
}
void ExeUpdate::resetForTesting()
{
    optionsStore() = Options {};
    s_ui = nullptr;
}

QString ExeUpdate::updateUrl()
{
    const auto& o = options();
    const QString base = o.baseUrl ? o.baseUrl() : ApiService::instance().currentBaseUrl();
    return base + QStringLiteral("/update/exe-version");
}

int ExeUpdate::currentBuildNumber()
{
    if (options().currentBuild)
        return *options().currentBuild;
    return QString::number(CORVANE_BUILD_NUMBER).toInt();
}

QString ExeUpdate::_formatFileSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576)
        return QString::number(double(n) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

bool ExeUpdate::isAllowedDownloadUrl(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && u.scheme() == QLatin1String("https") && !u.host().isEmpty();
}

bool ExeUpdate::shouldOffer(const ExeUpdateInfo& info, int currentBuild)
{
    return currentBuild < info.versionCode && isAllowedDownloadUrl(info.downloadUrl);
}

QCoro::Task<std::optional<ExeUpdateInfo>> ExeUpdate::_fetchUpdateInfo()
{
    QNetworkAccessManager nam;
    QNetworkRequest request { QUrl(updateUrl()) };
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(options().requestTimeoutMs);
    QNetworkReply* reply = nam.get(request);
    co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        const QString why = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("请求超时")
            : reply->errorString();
        logUpdate(QStringLiteral("[ExeUpdate] 请求更新接口失败: ") + why);
        co_return std::nullopt;
    }
    if (status != 200)
        co_return std::nullopt;
    const std::string text = reply->readAll().toStdString();
    const auto body = jsondepth::parseOrDiscarded<nlohmann::json>(text);
    if (body.is_discarded() || !body.is_object())
        co_return std::nullopt;
    const auto code = body.find("Code");
    if (code == body.end() || !code->is_number_integer() || code->get<long long>() != 0)
        co_return std::nullopt;
    co_return ExeUpdateInfo::fromJson(body);
}

QCoro::Task<void> ExeUpdate::checkAndUpdate()
{
    const int current = currentBuildNumber();
    const std::optional<ExeUpdateInfo> info = co_await _fetchUpdateInfo();
    if (!info) {
        logUpdate(QStringLiteral("[ExeUpdate] 获取更新信息失败"));
        co_return;
    }
    if (current >= info->versionCode) {
        logUpdate(QStringLiteral("[ExeUpdate] 当前已是最新版本"));
        co_return;
    }
    logUpdate(QStringLiteral("[ExeUpdate] 发现新版本: %1 (build %2)")
                  .arg(info->versionName)
                  .arg(info->versionCode));

    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (Router::currentRoute() == QLatin1String("/home")) {
            logUpdate(QStringLiteral("[ExeUpdate] 已到达主页，准备显示更新对话框"));
            break;
        }
        if (waited.elapsed() >= options().homeWaitLimitMs) {
            logUpdate(QStringLiteral("[ExeUpdate] 等待主页路由超时(%1s)，当前路由: %2，仍尝试显示对话框")
                          .arg(waited.elapsed() / 1000)
                          .arg(Router::currentRoute()));
            break;
        }
        co_await sleepMs(options().homePollMs);
    }
    co_await sleepMs(0); // after the next frame
    if (!s_ui) {
        logUpdate(QStringLiteral("[ExeUpdate] 检查更新异常: 没有可用的更新对话框"));
        co_return;
    }
    // An installer that would come over plain http (or from no address at
    // all) is never fetched; the user learns why no update is offered.
    if (!isAllowedDownloadUrl(info->downloadUrl)) {
        logUpdate(QStringLiteral("[ExeUpdate] 安装包地址不是 HTTPS，已拒绝此更新: ") + info->downloadUrl);
        s_ui->showFailure(QStringLiteral("更新失败"),
            QStringLiteral("新版本 %1 的安装包地址不是 HTTPS，已拒绝此更新").arg(info->versionName));
        co_return;
    }
    const bool accepted = co_await s_ui->showUpdateDialog(*info);
    if (accepted)
        co_await _startDownload(*info);
}

QCoro::Task<void> ExeUpdate::_startDownload(ExeUpdateInfo info)
{
    // A private folder of our own: nobody else can plant or swap the file.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarn_update-XXXXXX"));
    if (!dir->isValid()) {
        logUpdate(QStringLiteral("[ExeUpdate] 更新失败: ") + dir->errorString());
        co_return;
    }
    const QString installer = dir->filePath(QStringLiteral("tarn_update_setup.exe"));
    ExeUpdateProgressController* controller = openProgress();

    auto fail = [](const QString& error, bool readyShown) {
        if (readyShown) {
            if (s_ui)
                s_ui->closeReadyDialog();
        } else {
            closeProgress();
        }
        if (s_ui)
            s_ui->showFailure(
                QStringLiteral("更新失败"), QStringLiteral("下载或安装过程中发生错误: ") + error);
        logUpdate(QStringLiteral("[ExeUpdate] 更新失败: ") + error);
    };

    if (!isAllowedDownloadUrl(info.downloadUrl)) {
        fail(QStringLiteral("安装包地址不是 HTTPS"), false);
        co_return;
    }
    const Result<void> downloaded = co_await download(QUrl(info.downloadUrl), installer, controller);
    if (!downloaded) {
        fail(downloaded.error(), false);
        co_return;
    }
    controller->updateProgress(QStringLiteral("下载完成，正在校验文件..."), 1.0);

    const Result<QByteArray> digest = md5OfFile(installer);
    if (!digest) {
        fail(digest.error(), false);
        co_return;
    }
    if (digest.value() != info.exeMd5.trimmed().toUpper().toLatin1()) {
        closeProgress();
        QFile::remove(installer);
        if (s_ui)
            s_ui->showFailure(QStringLiteral("校验失败"), QStringLiteral("文件 MD5 不匹配，请重新下载"));
        logUpdate(QStringLiteral("[ExeUpdate] 安装包 MD5 校验失败"));
        co_return;
    }

    controller->updateStatus();
    closeProgress();
    if (s_ui)
        s_ui->showReadyDialog();
    co_await sleepMs(options().readyDelayMs);

    const InstallerLauncher& launch = options().launcher;
    const Result<void> started = launch ? launch(installer, { QStringLiteral("/SILENT") })
                                        : platformLaunch(installer, { QStringLiteral("/SILENT") });
    if (!started) {
        fail(started.error(), true);
        co_return;
    }
    // The installer runs from the folder: it must outlive this process.
    dir->setAutoRemove(false);
    if (options().exitApplication)
        options().exitApplication(0);
    else
        QCoreApplication::exit(0);
}

Result<void> ExeUpdate::platformLaunch(const QString& path, const QStringList& arguments)
{
#if defined(Q_OS_WIN)
    if (QProcess::startDetached(path, arguments))
        return Result<void>::success();
    return Result<void>::failure(QStringLiteral("无法启动安装程序"));
#else
    Q_UNUSED(path)
    Q_UNUSED(arguments)
    return Result<void>::failure(QStringLiteral("安装程序只能在 Windows 上运行，本系统无法运行它"));
#endif
}
