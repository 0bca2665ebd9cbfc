/*
 * Runs a real mosquitto process out of a temporary folder and hands out loopback ports. start()
 * picks a port, has writeFiles() write the password file, the optional access list and the
 * configuration, launches the process and leaves it to waitUntilAccepting() to decide whether it
 * is up. The port and the files outlast kill() and stop(), which end and drop the process, so a
 * later start() comes back on the same port with the same users. log() joins the setup error text
 * with both output files.
 */
#include "support/broker_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport
{

int freeLoopbackPort()
{
    // Port 0 lets the system pick a free one. The server closes on return, so the port is not
    // reserved for the caller.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

ClosedLoopbackPort::ClosedLoopbackPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address asks bind() for port 0, so the system chooses, and getsockname() reads
    // the choice back. If a call fails, m_port stays 0.
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(at);
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        m_port = ntohs(at.sin_port);
}

ClosedLoopbackPort::~ClosedLoopbackPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

BrokerFixture::BrokerFixture(QList<User> users)
    : m_users(std::move(users))
{
}

BrokerFixture::~BrokerFixture()
{
    stop();
}

bool BrokerFixture::writeFiles(QString* error)
{
    const QString passwd = m_dir.filePath(QStringLiteral("passwd"));
    QFile::remove(passwd);
    // The first user's -c creates the password file; a later user must go without it, or the file
    // would be started afresh and the earlier users lost.
    bool first = true;
    for (const User& u : std::as_const(m_users)) {
        QStringList args { QStringLiteral("-b") };
        if (first)
            args << QStringLiteral("-c");
        args << passwd << u.name << u.password;
        QProcess tool;
        tool.start(QStringLiteral("/usr/bin/mosquitto_passwd"), args);
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0) {
            *error = QStringLiteral("mosquitto_passwd failed: ")
                + QString::fromLocal8Bit(tool.readAllStandardError());
            return false;
        }
        first = false;
    }
    // Without users the tool never ran, yet the configuration names a password file, so an empty
    // one is put there.
    if (m_users.isEmpty()) {
        QFile f(passwd);
        f.open(QIODevice::WriteOnly);
    }
    const QString acl = m_dir.filePath(QStringLiteral("acl"));
    if (!m_acl.isEmpty()) {
        QFile f(acl);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(m_acl.toUtf8()) < 0) {
            *error = QStringLiteral("cannot write the access list");
            return false;
        }
    }
    QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write mosquitto.conf");
        return false;
    }
    QTextStream out(&conf);
    // As root, mosquitto would drop to user "mosquitto" and fail to read the 0700 temp dir.
    out << "user root\n"
        << "per_listener_settings false\n"
        << "listener " << m_port << " 127.0.0.1\n"
        << "allow_anonymous false\n"
        << "password_file " << passwd << "\n"
        << "persistence false\n"
        << "log_dest file " << m_dir.filePath(QStringLiteral("mosquitto.log")) << "\n"
        << (m_logEveryMessage ? "log_type all\n"
                              : "log_type error\nlog_type warning\nlog_type notice\nlog_type information\n"
                                "log_type subscribe\n")
        << "connection_messages true\n";
    if (!m_acl.isEmpty())
        out << "acl_file " << acl << "\n";
    // On return the stream is destroyed before the file it writes to, so the configuration is
    // flushed and closed before start() launches the broker.
    return true;
}

bool BrokerFixture::start(std::chrono::milliseconds bound)
{
    if (isRunning())
        return true;
    if (!m_dir.isValid()) {
        m_setupError = QStringLiteral("no temp dir");
        return false;
    }
    // A port free a moment ago may be taken meanwhile (another test's broker,
    // or any outgoing connection's local port): a broker that cannot listen
    // exits at once, and on a port of its own choosing the fixture tries the
    // next. A restart keeps its port.
    const bool choosesPort = m_port == 0;
    // A first start, with m_port 0, may go through three ports. A restart with m_port at 40001,
    // say, leaves the loop after one attempt, whatever its result.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (choosesPort) {
            m_port = freeLoopbackPort();
            // The configuration contains the port, so each new port needs the files written again.
            m_filesWritten = false;
        }
        if (!m_filesWritten) {
            if (!writeFiles(&m_setupError))
                return false;
            m_filesWritten = true;
        }
        // The log file carries over from run to run. If earlier runs left 4000 bytes, the search
        // for this start's line begins at byte 4000, so an old "running" line cannot pass for the
        // new broker's. A log that does not exist yet gives 0.
        m_logStart = QFileInfo(m_dir.filePath(QStringLiteral("mosquitto.log"))).size();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(m_dir.filePath(QStringLiteral("stdout.log")), QIODevice::Append);
        m_process->start(QStringLiteral("/usr/sbin/mosquitto"),
            { QStringLiteral("-c"), m_dir.filePath(QStringLiteral("mosquitto.conf")) });
        if (!m_process->waitForStarted(5000)) {
            m_setupError = QStringLiteral("mosquitto did not start: ") + m_process->errorString();
            return false;
        }
        if (waitUntilAccepting(bound))
            return true;
        // Only a broker that exited is worth another port. One still running used up the bound
        // without accepting, and its process stays in m_process until kill(), stop() or the
        // destructor ends it.
        if (isRunning() || !choosesPort)
            return false;
    }
    return false;
}

bool BrokerFixture::waitUntilAccepting(std::chrono::milliseconds bound)
{
    QElapsedTimer t;
    t.start();
    // A port taken meanwhile may be another test's broker, which would answer
    // the probe while this one is still failing to listen: the broker's own
    // log says first that every listener is open ("... running", written
    // after them; a failed bind ends the process before it).
    bool listening = false;
    while (t.elapsed() < bound.count()) {
        // An exited broker ends the wait early, which leaves start() free to try its next port.
        // The exit is noticed inside the waitForFinished() call at the end of each round, so no
        // event loop is needed here.
        if (!isRunning())
            return false;
        if (!listening) {
            // Opened afresh each round, since the broker may not have created its log yet. Once
            // the line is found, later rounds skip the file and only probe the port.
            QFile f(m_dir.filePath(QStringLiteral("mosquitto.log")));
            listening = f.open(QIODevice::ReadOnly) && f.seek(m_logStart) && f.readAll().contains(" running");
        }
        if (listening) {
            QTcpSocket probe;
            probe.connectToHost(host(), quint16(m_port));
            if (probe.waitForConnected(200)) {
                probe.disconnectFromHost();
                return true;
            }
        }
        // A refused connect returns at once; wait on the process a little
        // rather than spinning.
        m_process->waitForFinished(listening ? 50 : 10);
    }
    return false;
}

void BrokerFixture::kill()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
    m_process.reset();
}

void BrokerFixture::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // A broker that ignores the terminate request for 5 seconds is killed, so stopping takes
        // about 10 seconds at worst.
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

bool BrokerFixture::restart(std::chrono::milliseconds bound)
{
    kill();
    return start(bound);
}

qint64 BrokerFixture::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

// Also false while the process is still starting, and after kill() or stop() has dropped it.
bool BrokerFixture::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString BrokerFixture::log() const
{
    QString text = m_setupError;
    // stdout.log holds the standard error output too, as start() merges the channels. A file that
    // cannot be opened, such as one not created yet, is skipped.
    for (const char* name : { "stdout.log", "mosquitto.log" }) {
        QFile f(m_dir.filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(f.readAll());
    }
    return text;
}

}
