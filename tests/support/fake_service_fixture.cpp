#include "support/fake_service_fixture.h"

#include "services/api_service.h"
#include "services/storage_service.h"
#include "support/coro.h"

#include <QProcess>
#include <QSslCertificate>

#include <stdexcept>

namespace testsupport
{

namespace
{
// A self-signed certificate for 127.0.0.1, made with the openssl CLI.
void makeCertificate(const QString& dir, QString* cert, QString* key)
{
    *cert = dir + QStringLiteral("/cert.pem");
    *key = dir + QStringLiteral("/key.pem");
    QProcess p;
    p.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), *key,
            QStringLiteral("-out"), *cert, QStringLiteral("-days"), QStringLiteral("1"),
            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1") });
    // Waits up to 30 seconds. A missing openssl also ends here, since waitForFinished returns
    // false for a process that never started.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw std::runtime_error(
            "openssl could not make a test certificate: " + p.readAllStandardError().toStdString());
}
}

FakeServiceFixture::FakeServiceFixture()
    : FakeServiceFixture(Options {})
{
}

FakeServiceFixture::FakeServiceFixture(Options options)
    : m_options(std::move(options))
{
    fake::FakeService::Options so;
    so.seedFile = m_options.seedFile;
    so.imagesDir = m_options.imagesDir;
    QString cert;
    // The certificate files lie in the fixture's temporary directory and go with it.
    if (m_options.tls) {
        QString key;
        makeCertificate(m_certDir.path(), &cert, &key);
        so.certFile = cert.toStdString();
        so.keyFile = key.toStdString();
        m_certFile = cert;
    }
    m_service = std::make_unique<fake::FakeService>(so);
    // A throw here skips the destructor body, so no ApiService may be installed before this point.
    if (!m_service->start())
        throw std::runtime_error("the service stand-in could not start");

    if (!m_options.installApiService)
        return;
    ApiService::Options ao;
    const QString base = baseUrl();
    // The mode the fixture does not serve points at a closed port, so a stray
    // request fails fast instead of leaving the machine.
    ao.productionBaseUrl = m_options.tls ? base : QStringLiteral("https://127.0.0.1:9");
    ao.testBaseUrl = m_options.tls ? QStringLiteral("http://127.0.0.1:9") : base;
    ao.connectTimeoutMs = m_options.connectTimeoutMs;
    ao.receiveTimeoutMs = m_options.receiveTimeoutMs;
    auto api = std::make_unique<ApiService>(ao);
    if (m_options.tls)
        api->addCaCertificatesForTesting(QSslCertificate::fromPath(cert));
    api->init();
    // True selects the test address: plain HTTP gives true, TLS gives false and so the production
    // address.
    api->switchBaseUrl(!m_options.tls);
    ApiService::setInstance(std::move(api));
    m_installed = true;
}

FakeServiceFixture::~FakeServiceFixture()
{
    // Only an instance this fixture installed is reset; one a test set itself with
    // installApiService off is left alone.
    if (m_installed)
        ApiService::resetInstance();
    m_service->stop();
}

QString FakeServiceFixture::baseUrl() const
{
    return QString::fromStdString(m_service->baseUrl());
}
int FakeServiceFixture::port() const
{
    return m_service->port();
}

fake::TokenPair FakeServiceFixture::signIn(const QString& phone)
{
    const fake::TokenPair pair = m_service->issueTokens(phone.toStdString());
    StorageService& storage = StorageService::instance();
    // Opens the storage only if the test has not done so already.
    if (!storage.isOpen())
        runTask(storage.init());
    // The access token goes to saveToken and the refresh token to saveToken2, both with the
    // prefix; the returned pair holds them without it.
    runTask(storage.saveToken(QStringLiteral("Bearer ") + QString::fromStdString(pair.access)));
    runTask(storage.saveToken2(QStringLiteral("Bearer ") + QString::fromStdString(pair.refresh)));
    runTask(storage.saveUserPhone(phone));
    return pair;
}

std::optional<fake::RecordedRequest> FakeServiceFixture::lastRequest(const std::string& path) const
{
    auto list = m_service->requestsTo(path);
    // back() on an empty list is undefined, so a path without requests gives nullopt.
    if (list.empty())
        return std::nullopt;
    return list.back();
}

}
