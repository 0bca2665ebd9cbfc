#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

class QProcess;

namespace testsupport
{

// A real Mosquitto broker for one test: /usr/sbin/mosquitto on a free loopback
// port, anonymous access off, the given users in a password file, nothing
// persisted. Everything lives in a private temp dir (config, passwords, log).
//
//   testsupport::BrokerFixture broker({{"13800000001", "pw"}});
//   ASSERT_TRUE(broker.start()) << broker.log();
//   ... connect to broker.host():broker.port() ...
//   broker.kill();                 // SIGKILL, waits until the process is gone
//   ASSERT_TRUE(broker.start());   // same port again
//
// start() returns once the broker accepts TCP connections (bounded wait).
// The destructor stops the broker.
//
// By default every user may use every topic. setAcl() before the first start
// gives the broker an access list (Mosquitto's acl_file text), as the
// service's broker has; fake::brokerAcl() writes the one for a seed:
//
//   broker.setAcl(QString::fromStdString(fake::brokerAcl(fake::readSeed({}))));
class BrokerFixture
{
public:
    struct User {
        QString name;
        QString password;
    };

    explicit BrokerFixture(QList<User> users);
    ~BrokerFixture();
    BrokerFixture(const BrokerFixture&) = delete;
    BrokerFixture& operator=(const BrokerFixture&) = delete;

    // Starts the broker (a free port on the first start, the same port after).
    // False when it did not accept connections within the bound; log() says why.
    bool start(std::chrono::milliseconds bound = std::chrono::seconds(10));
    // SIGKILL (no clean shutdown) and wait for the process to exit.
    void kill();
    // SIGTERM and wait for the process to exit.
    void stop();
    // kill() then start() on the same port.
    bool restart(std::chrono::milliseconds bound = std::chrono::seconds(10));

    // Topics each user may read and write; only before the first start().
    void setAcl(const QString& aclText) { m_acl = aclText; }
    // Off: the log leaves out the per-message lines (debug), which cap a
    // logging broker at ~13 k messages/s, and keeps connections and
    // subscriptions ("<client id> <qos> <topic>"); only before the first start().
    void setLogEveryMessage(bool on) { m_logEveryMessage = on; }

    bool isRunning() const;
    // The broker's process id while it runs, else 0 (a bench moves it off
    // the cores it measures).
    qint64 processId() const;
    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    // The broker's log so far (connection messages included).
    QString log() const;

private:
    bool writeFiles(QString* error);
    bool waitUntilAccepting(std::chrono::milliseconds bound);

    QList<User> m_users;
    QString m_acl; // empty: no access list
    bool m_logEveryMessage = true;
    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_filesWritten = false;
    qint64 m_logStart = 0; // where this start's lines begin in the broker's log
    std::unique_ptr<QProcess> m_process;
    QString m_setupError;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

// A TCP port on 127.0.0.1 bound and held, never listened on: a connect to it
// is refused for as long as this lives, as no other process can take it (a
// port only free a moment ago may meanwhile be another test's broker).
class ClosedLoopbackPort
{
public:
    ClosedLoopbackPort();
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}
