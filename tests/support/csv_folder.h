#pragma once

// A device's CSV folder filled with files of known names, bytes and times:
// what FileService::getDeviceCsvFiles lists, so that a file sheet starts
// from a known folder rather than from saves made on the way.
//
//     testsupport::CsvFolder folder(QStringLiteral("D4A0000001"), FileService(docs.path()));
//     const QStringList names = folder.fill(3, kNewest);     // newest first
//     folder.makeUnreadable();                               // the list then fails
#include "services/file_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace testsupport
{

class CsvFolder
{
public:
    // The folder of the device under the service's root (the default: the
    // documents folder CORVANE_DOCUMENTS_DIR names); nothing is written yet.
    explicit CsvFolder(QString deviceId, const FileService& files = FileService());

    // <root>/<device id>.
    QString path() const { return m_path; }

    // Writes one file (replacing it) as the application saves one, with the
    // byte-order mark before the bytes, and gives it this modification time.
    // Its absolute path; empty when it could not be written.
    QString add(const QString& name, const QByteArray& bytes, const QDateTime& modified);
    // count files named as the pages name them, an hour apart, the newest
    // modified at `newest`, each a header and one line. Their names, newest
    // first (as the sheet lists them).
    QStringList fill(int count, const QDateTime& newest);
    // Puts a plain file where the device's folder stands: listing, saving and
    // deleting there then fail.
    bool makeUnreadable();

private:
    QString m_deviceId;
    QString m_path;
};

}
