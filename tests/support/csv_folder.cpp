/*
 * Builds a device's CSV folder on disk under the file service's root. fill() names and dates a
 * series of files and writes each through add(), while makeUnreadable() swaps the folder for a
 * plain file.
 */
#include "support/csv_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace testsupport
{

CsvFolder::CsvFolder(QString deviceId, const FileService& files)
    : m_deviceId(std::move(deviceId))
    , m_path(files.csvRootPath() + QLatin1Char('/') + m_deviceId)
{
}

QString CsvFolder::add(const QString& name, const QByteArray& bytes, const QDateTime& modified)
{
    if (!QDir().mkpath(m_path))
        return {};
    const QString path = m_path + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const QByteArray written = QByteArray("\xEF\xBB\xBF") + bytes;
    if (file.write(written) != written.size())
        return {};
    file.close();
    // The time is set once the bytes are in: a later write would renew it.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(modified, QFileDevice::FileModificationTime))
        return {};
    return QFileInfo(path).absoluteFilePath();
}

QStringList CsvFolder::fill(int count, const QDateTime& newest)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // With newest at 12:00 and a count of 3, the files are dated 12:00, 11:00 and 10:00. The
        // same time goes into the name, the line and the modification time, so the three agree.
        const QDateTime at = newest.addSecs(-3600 * i);
        const QString name = FileService::csvFileName(m_deviceId, at);
        const QByteArray line = QStringLiteral("%1,%2\n")
                                    .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), m_deviceId)
                                    .toUtf8();
        if (add(name, QByteArrayLiteral("time,device_id\n") + line, at).isEmpty())
            return {};
        names << name;
    }
    return names;
}

bool CsvFolder::makeUnreadable()
{
    QDir(m_path).removeRecursively();
    // Cutting at the last slash leaves the parent folder, which must exist before a file can take
    // the device folder's place: /docs/D4 gives /docs.
    const int cut = int(m_path.lastIndexOf(QLatin1Char('/')));
    if (!QDir().mkpath(m_path.left(cut)))
        return false;
    QFile blocker(m_path);
    return blocker.open(QIODevice::WriteOnly);
}

}
