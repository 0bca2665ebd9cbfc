#include "services/file_service.h"

#include "platform/off_thread.h"
#include "translations/app_translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFuture>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <memory>

namespace
{

FileService::FolderLauncher& launcherOverride()
{
    static FileService::FolderLauncher launcher;
    return launcher;
}

bool platformOpenFolder(const QString& path)
{
#if defined(Q_OS_WIN)
    return QProcess::startDetached(QStringLiteral("explorer.exe"), { QDir::toNativeSeparators(path) });
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("open"), { path });
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), { path });
#endif
}

// Runs fn on the project's pool; the future carries its result back.
template <class Fn> auto offThread(Fn fn) -> QFuture<decltype(fn())>
{
    using R = decltype(fn());
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    offthread::pool().start([promise, fn = std::move(fn)]() mutable {
        promise->addResult(fn());
        promise->finish();
    });
    return future;
}

// A device id becomes a folder name: only plain ids, never a path.
bool isSafeDeviceId(const QString& deviceId)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,32}$"));
    return re.match(deviceId).hasMatch();
}

// A file name inside the device folder: one path component, no separators.
bool isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

Result<QString> ensureDir(const QString& path)
{
    if (QDir(path).exists() || QDir().mkpath(path))
        return Result<QString>::success(path);
    return Result<QString>::failure(QStringLiteral("cannot create folder %1").arg(path));
}

Result<QString> ensureDeviceDir(const QString& root, const QString& deviceId)
{
    if (!isSafeDeviceId(deviceId))
        return Result<QString>::failure(QStringLiteral("invalid device id"));
    auto rootDir = ensureDir(root);
    if (!rootDir)
        return rootDir;
    return ensureDir(root + QLatin1Char('/') + deviceId);
}

// The path of a listed file of the device folder: its name's last
// component, a regular ".csv" file lying in the device folder itself (no
// link, and the folder not reached through one).
Result<QString> deviceFilePath(const QString& root, const QString& deviceId, const QString& listedName)
{
    using R = Result<QString>;
    const qsizetype cut
        = std::max(listedName.lastIndexOf(QLatin1Char('/')), listedName.lastIndexOf(QLatin1Char('\\')));
    const QString name = listedName.mid(cut + 1);
    if (!isSafeDeviceId(deviceId))
        return R::failure(QStringLiteral("invalid device id"));
    if (!isSafeFileName(name) || !name.endsWith(QLatin1String(".csv")))
        return R::failure(QStringLiteral("invalid file name"));
    const QString folder = root + QLatin1Char('/') + deviceId;
    const QFileInfo entry(folder + QLatin1Char('/') + name);
    if (entry.isSymLink())
        return R::failure(QStringLiteral("not a file of the device folder: ") + name);
    if (!entry.isFile())
        return R::failure(QStringLiteral("no such file: ") + name);
    const QString rootReal = QDir(root).canonicalPath();
    const QString folderReal = QDir(folder).canonicalPath();
    if (rootReal.isEmpty() || folderReal != rootReal + QLatin1Char('/') + deviceId
        || QFileInfo(entry.canonicalFilePath()).absolutePath() != folderReal)
        return R::failure(QStringLiteral("not a file of the device folder: ") + name);
    return R::success(entry.absoluteFilePath());
}

}

FileService::FileService(QString documentsDir)
    : m_documentsDir(documentsDir.isEmpty() ? defaultDocumentsDir() : std::move(documentsDir))
{
}

QString FileService::defaultDocumentsDir()
{
    const QString fromEnv = qEnvironmentVariable("CORVANE_DOCUMENTS_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void FileService::setFolderLauncher(FolderLauncher launcher)
{
    launcherOverride() = std::move(launcher);
}

QString FileService::csvFileName(const QString& deviceId, const QDateTime& localTime)
{
    return deviceId + QLatin1Char('_') + localTime.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"))
        + QStringLiteral(".csv");
}

QString FileService::csvRootPath() const
{
    return m_documentsDir + QStringLiteral("/csv_files");
}

QCoro::Task<Result<QString>> FileService::getDeviceCsvDirectoryPath(const QString& deviceId) const
{
    const QString root = csvRootPath();
    auto future = offThread([root, deviceId] { return ensureDeviceDir(root, deviceId); });
    co_return co_await future;
}

QCoro::Task<std::optional<QFileInfo>> FileService::saveDeviceCsvFile(
    const QString& deviceId, const QString& fileName, const QString& csvText) const
{
    return saveDeviceCsvUtf8(deviceId, fileName, csvText.toUtf8());
}

QCoro::Task<std::optional<QFileInfo>> FileService::saveDeviceCsvUtf8(
    const QString& deviceId, const QString& fileName, QByteArray csvUtf8) const
{
    const QString root = csvRootPath();
    auto future
        = offThread([root, deviceId, fileName, bytes = std::move(csvUtf8)]() mutable -> Result<QFileInfo> {
              if (!isSafeFileName(fileName))
                  return Result<QFileInfo>::failure(QStringLiteral("invalid file name"));
              const auto dir = ensureDeviceDir(root, deviceId);
              if (!dir)
                  return Result<QFileInfo>::failure(dir.error());
              const QString path = dir.value() + QLatin1Char('/') + fileName;
              static const QByteArray bom("\xEF\xBB\xBF");
              if (!bytes.startsWith(bom))
                  bytes.prepend(bom);
              // Binary mode: the text's line ends are written as given.
              QSaveFile file(path);
              if (!file.open(QIODevice::WriteOnly))
                  return Result<QFileInfo>::failure(file.errorString());
              if (file.write(bytes) != bytes.size()) {
                  const QString error = file.errorString();
                  file.cancelWriting();
                  return Result<QFileInfo>::failure(error);
              }
              if (!file.commit())
                  return Result<QFileInfo>::failure(file.errorString());
              return Result<QFileInfo>::success(QFileInfo(path));
          });
    const Result<QFileInfo> saved = co_await future;
    if (!saved) {
        qDebug().noquote() << QStringLiteral("保存CSV文件失败: ") + saved.error();
        co_return std::nullopt;
    }
    co_return saved.value();
}

QCoro::Task<Result<QList<QFileInfo>>> FileService::getDeviceCsvFiles(const QString& deviceId) const
{
    const QString root = csvRootPath();
    auto future = offThread([root, deviceId]() -> Result<QList<QFileInfo>> {
        const auto dir = ensureDeviceDir(root, deviceId);
        if (!dir)
            return Result<QList<QFileInfo>>::failure(dir.error());
        if (!QDir(dir.value()).exists())
            return Result<QList<QFileInfo>>::success({});
        QList<QFileInfo> files;
        const auto entries = QDir(dir.value()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& entry : entries)
            if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".csv"), Qt::CaseSensitive))
                files << entry;
        std::sort(files.begin(), files.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
        return Result<QList<QFileInfo>>::success(files);
    });
    co_return co_await future;
}

QString FileService::shareText(const QString& fileName)
{
    return tr_("share_file").replace(QStringLiteral("{fileName}"), fileName);
}

QCoro::Task<Result<PhoneServices::ShareSheet::Outcome>> FileService::shareDeviceCsvFile(
    const QString& deviceId, const QString& listedName, QString text) const
{
    using Sheet = PhoneServices::ShareSheet;
    using R = Result<Sheet::Outcome>;
    const QString root = csvRootPath();
    auto future = offThread([root, deviceId, listedName]() -> Result<Sheet::Request> {
        const auto path = deviceFilePath(root, deviceId, listedName);
        if (!path)
            return Result<Sheet::Request>::failureOf(path);
        QFile file(path.value());
        if (!file.open(QIODevice::ReadOnly))
            return Result<Sheet::Request>::failure(file.errorString());
        const QString name = QFileInfo(path.value()).fileName();
        return Result<Sheet::Request>::success(Sheet::Request { name, file.readAll(), QString() });
    });
    Result<Sheet::Request> request = co_await future;
    if (!request)
        co_return R::failureOf(request);
    // The text in the interface language of the moment the sheet opens.
    request.value().text = text.isEmpty() ? shareText(request.value().fileName) : std::move(text);
    const auto answer = Sheet::share(request.value());
    if (!answer)
        co_return R::failureOf(answer);
    co_return R::success(answer.value().outcome);
}

QCoro::Task<Result<void>> FileService::deleteDeviceCsvFile(
    const QString& deviceId, const QString& listedName) const
{
    const QString root = csvRootPath();
    auto future = offThread([root, deviceId, listedName]() -> Result<void> {
        const auto path = deviceFilePath(root, deviceId, listedName);
        if (!path)
            return Result<void>::failure(path.error());
        QFile file(path.value());
        if (!file.remove())
            return Result<void>::failure(file.errorString());
        return Result<void>::success();
    });
    co_return co_await future;
}

QString FileService::getFileName(const QFileInfo& file)
{
    return file.fileName();
}

QString FileService::getFileSize(const QFileInfo& file)
{
    return formatFileSize(file.size());
}

QString FileService::formatFileSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral("B");
    if (n < 1048576)
        return QString::number(double(n) / 1024.0, 'f', 2) + QStringLiteral("KB");
    return QString::number(double(n) / 1048576.0, 'f', 2) + QStringLiteral("MB");
}

QString FileService::getFileModifiedTime(const QFileInfo& file)
{
    return file.lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QCoro::Task<Result<void>> FileService::openDirectory(const QString& path) const
{
    auto future = offThread([path] { return ensureDir(path); });
    const auto dir = co_await future;
    if (!dir)
        co_return Result<void>::failure(dir.error());
    const FolderLauncher& launch = launcherOverride();
    const bool taken = launch ? launch(path) : platformOpenFolder(path);
    if (!taken)
        co_return Result<void>::failure(QStringLiteral("the file manager did not start"));
    co_return Result<void>::success();
}
