#include "support/service_process.h"

#include "support/broker_fixture.h"
#include "support/coro.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <nlohmann/json.hpp>

#include <sys/prctl.h>

#include <csignal>

namespace testsupport
{

ServiceProcess::ServiceProcess() = default;

ServiceProcess::~ServiceProcess()
{
    stop();
}

QString ServiceProcess::program()
{
    return QStringLiteral(CORVANE_TEST_BINARY_DIR "/tools/fake_service/fake_service");
}

QString ServiceProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool ServiceProcess::start(const QString& seedFile, std::chrono::milliseconds bound)
{
    // A port free a moment ago may be taken meanwhile: a stand-in that could
    // not listen exits at once, and the next port is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Stopping comes before clearing because it appends the old process's last output: a
        // left-over "listening on" would end the wait below at once.
        stop();
        m_output.clear();
        m_port = freeLoopbackPort();
        m_process = std::make_unique<QProcess>();
        QStringList args { QStringLiteral("--port"), QString::number(m_port) };
        if (!seedFile.isEmpty())
            args << QStringLiteral("--seed") << seedFile;
        m_process->setProgram(program());
        m_process->setArguments(args);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // A test that dies without its destructors takes the stand-in with it.
        m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process->start();
        if (!m_process->waitForStarted(5000)) {
            m_output = m_process->errorString().toUtf8();
            return false;
        }
        // The bound runs anew for each attempt. An early exit ends the wait too, hence the second
        // isRunning() check.
        const bool listening = waitUntil(
            [&] { return output().contains(QStringLiteral("listening on")) || !isRunning(); }, bound);
        if (listening && isRunning())
            return true;
        if (isRunning())
            return false; // neither listening nor gone: a fault, not a port clash
    }
    return false;
}

void ServiceProcess::stop()
{
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000))
            m_process->kill();
        m_process->waitForFinished(3000);
    }
    // Unread output would be lost with the QProcess, so it is moved over before the reset.
    m_output += m_process->readAll();
    m_process.reset();
}

bool ServiceProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString ServiceProcess::output()
{
    if (m_process)
        m_output += m_process->readAll();
    // Decoding the gathered bytes as a whole keeps a UTF-8 character intact when two reads split
    // it.
    return QString::fromUtf8(m_output);
}

nlohmann::json ServiceProcess::requests(std::chrono::milliseconds bound)
{
    QNetworkAccessManager http;
    QNetworkReply* reply = http.get(QNetworkRequest(QUrl(baseUrl() + QStringLiteral("/__control/requests"))));
    const bool done = waitUntil([&] { return reply->isFinished(); }, bound);
    nlohmann::json list = nlohmann::json::array();
    if (done && reply->error() == QNetworkReply::NoError) {
        const QByteArray body = reply->readAll();
        // With exceptions off, malformed JSON gives a discarded value, which is not an array and
        // so becomes the empty list.
        list = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
        if (!list.is_array())
            list = nlohmann::json::array();
    }
    reply->abort();
    reply->deleteLater();
    return list;
}

} // namespace testsupport
