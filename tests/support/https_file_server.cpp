#include "support/https_file_server.h"

#include <httplib.h>

#include <QProcess>
#include <QSslConfiguration>

#include <stdexcept>

namespace testsupport
{

HttpsFileServer::HttpsFileServer()
{
    m_certFile = m_dir.filePath(QStringLiteral("cert.pem"));
    const QString key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess p;
    p.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
            QStringLiteral("-out"), m_certFile, QStringLiteral("-days"), QStringLiteral("1"),
            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error("openssl could not make a test certificate");

    auto server = std::make_unique<httplib::SSLServer>(
        m_certFile.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    server->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        File file;
        {
            std::lock_guard lock(m_mutex);
            m_requested << QString::fromStdString(req.path);
            const auto it = m_files.find(req.path);
            if (it == m_files.end()) {
                res.status = 404;
                return;
            }
            file = it->second;
        }
        res.status = file.status;
        if (file.status != 200)
            return;
        if (file.chunked) {
            auto body = std::make_shared<QByteArray>(file.body);
            res.set_chunked_content_provider(
                file.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    if (offset < size_t(body->size())) {
                        const size_t n = std::min<size_t>(16384, size_t(body->size()) - offset);
                        sink.write(body->constData() + offset, n);
                    } else {
                        sink.done();
                    }
                    return true;
                });
        } else {
            res.set_content(file.body.constData(), size_t(file.body.size()), file.contentType.c_str());
        }
    });
    m_port = server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("the file server could not bind");
    m_server = std::move(server);
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
}

HttpsFileServer::~HttpsFileServer()
{
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void HttpsFileServer::put(const QString& path, File file)
{
    std::lock_guard lock(m_mutex);
    m_files[path.toStdString()] = std::move(file);
}

void HttpsFileServer::setStatus(const QString& path, int status)
{
    std::lock_guard lock(m_mutex);
    m_files[path.toStdString()].status = status;
}

QList<QSslCertificate> HttpsFileServer::certificates() const
{
    return QSslCertificate::fromPath(m_certFile);
}

void HttpsFileServer::trustInThisProcess() const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificates(certificates());
    QSslConfiguration::setDefaultConfiguration(conf);
}

QStringList HttpsFileServer::requestedPaths() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

int HttpsFileServer::requestCount(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    return int(m_requested.count(path));
}

}
