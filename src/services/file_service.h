#pragma once

#include "platform/phone_services.h"
#include "platform/result.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The CSV files the application exports: one folder per device under the
// user's documents folder ("<documents>/csv_files/<device id>"), files saved as
// UTF-8 with exactly one byte-order mark, listed newest first.
//
// Stateless: every page that exports or lists files creates its own instance.
// Folder and file work runs on a worker thread, so a large export never stalls
// the event loop. A device id becomes a folder name only when it is a plain id
// (letters and digits, 1 to 32 characters); anything else is refused.
class FileService
{
public:
    // Asks the platform's file manager to open a folder; the path travels as one
    // argument, never through a shell. True when the platform took the request.
    using FolderLauncher = std::function<bool(const QString& path)>;

    // documentsDir: the folder that holds "csv_files"; empty means the user's
    // documents folder (CORVANE_DOCUMENTS_DIR overrides it, for tests and the demo).
    explicit FileService(QString documentsDir = {});

    static QString defaultDocumentsDir();

    // Replaces the platform launch (tests); an empty function restores it.
    static void setFolderLauncher(FolderLauncher launcher);

    // The name the exporting pages give their files: "<id>_yyyyMMdd_HHmmss.csv"
    // from the local time.
    static QString csvFileName(const QString& deviceId, const QDateTime& localTime);

    QString csvRootPath() const;

    // The device folder's path; the root and device folders are created when absent.
    QCoro::Task<Result<QString>> getDeviceCsvDirectoryPath(const QString& deviceId) const;
    // Writes (replacing) the file in the device folder, atomically and byte for
    // byte (line ends stay as given). None on any failure, after a log line.
    QCoro::Task<std::optional<QFileInfo>> saveDeviceCsvFile(
        const QString& deviceId, const QString& fileName, const QString& csvText) const;
    // The same with the text already in UTF-8 (the byte-order mark is added
    // when it lacks one).
    QCoro::Task<std::optional<QFileInfo>> saveDeviceCsvUtf8(
        const QString& deviceId, const QString& fileName, QByteArray csvUtf8) const;
    // The device's ".csv" files (exact lower case), newest modification first.
    QCoro::Task<Result<QList<QFileInfo>>> getDeviceCsvFiles(const QString& deviceId) const;

    // The line a shared file goes with: "share_file" with the file's name.
    static QString shareText(const QString& fileName);
    // Hands one of the device's files, with its share line, to the phone's
    // share sheet: the sheet's outcome (shared or dismissed), or why the file
    // could not be read or handed on. The file is found as for deleting.
    // `text`: the line to send instead of shareText (none: shareText).
    QCoro::Task<Result<PhoneServices::ShareSheet::Outcome>> shareDeviceCsvFile(
        const QString& deviceId, const QString& listedName, QString text = {}) const;
    // Deletes one of the device's files. The listed name is reduced to its
    // last component, whichever separator precedes it, and taken in the
    // device folder only: "..", a name that is not a ".csv" file, a link and
    // a folder reached through a link are refused, and nothing outside the
    // folder is ever touched.
    QCoro::Task<Result<void>> deleteDeviceCsvFile(const QString& deviceId, const QString& listedName) const;

    static QString getFileName(const QFileInfo& file);
    // "512B", "1.50KB", "2.00MB": no space, two decimals from a kilobyte on.
    static QString getFileSize(const QFileInfo& file);
    static QString formatFileSize(qint64 bytes);
    // Local modification time, "yyyy-MM-dd HH:mm:ss".
    static QString getFileModifiedTime(const QFileInfo& file);

    // Creates the folder when absent, then hands it to the file manager.
    QCoro::Task<Result<void>> openDirectory(const QString& path) const;

private:
    QString m_documentsDir;
};
