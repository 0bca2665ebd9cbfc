#pragma once

// A small HTTPS file server on a free loopback port for tests of downloads
// (carousel images, update installers): byte blobs on paths, scripted status
// codes, answers without a Content-Length, and a log of requested paths. Its
// certificate is self-signed for 127.0.0.1; trustInThisProcess() adds it to the
// process's default TLS configuration (verification stays on).
//
//     testsupport::HttpsFileServer files;
//     files.put("/carousel/a.png", bytes);
//     files.trustInThisProcess();
//     ... download files.baseUrl() + "/carousel/a.png" ...

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace testsupport
{

class HttpsFileServer
{
public:
    struct File {
        QByteArray body;
        std::string contentType = "application/octet-stream";
        int status = 200; // anything else answers this status with an empty body
        bool chunked = false; // no Content-Length: the client learns no total
    };

    HttpsFileServer();
    ~HttpsFileServer();
    HttpsFileServer(const HttpsFileServer&) = delete;
    HttpsFileServer& operator=(const HttpsFileServer&) = delete;

    void put(const QString& path, File file);
    void put(const QString& path, const QByteArray& body) { put(path, File { body }); }
    void setStatus(const QString& path, int status);

    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString baseUrl() const { return QStringLiteral("https://") + host(); }

    QList<QSslCertificate> certificates() const;
    void trustInThisProcess() const;

    QStringList requestedPaths() const;
    int requestCount(const QString& path) const;

private:
    QTemporaryDir m_dir;
    QString m_certFile;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    QStringList m_requested;
};

}
