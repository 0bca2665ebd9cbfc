/*
 * Starts a helper process on the first show and checks what it sends back over a local socket. The
 * view listens first, then launches the helper with the socket name and token; the accepted
 * connection feeds a bounded buffer until one complete line can be judged. A bad connection or
 * answer goes through refuse(), which kills the helper, and both that path and the destructor end
 * in endHelper(), which releases the socket and server and lets the process finish on its own.
 */
#include "views/desktop/auth/wechat_qr_sign_in_view.h"

#include "platform/page_view_channel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace
{

QString& helperOverride()
{
    static QString path;
    return path;
}

// The hex text is twice as long as the byte count: 16 bytes give 32 characters.
QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (char& c : raw)
        c = static_cast<char>(rng->bounded(256));
    return raw.toHex();
}

// The process at the other end of a local socket, or -1 when the platform cannot say.
qint64 peerProcessId(QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred cred {};
    socklen_t size = sizeof(cred);
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0)
        return cred.pid;
#else
    Q_UNUSED(socket);
#endif
    return -1;
}

}

void WechatQrPageView::setHelperProgram(const QString& path)
{
    helperOverride() = path;
}

QString WechatQrPageView::helperProgram()
{
    if (!helperOverride().isEmpty())
        return helperOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvane_qr_view"));
}

WechatQrPageView::WechatQrPageView(const QUrl& url, QWidget* parent)
    : QWidget(parent)
    , m_url(url)
{
}

WechatQrPageView::~WechatQrPageView()
{
    endHelper();
}

// Also 0 once endHelper() has let go of the process, even if that process is still shutting down.
qint64 WechatQrPageView::helperProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void WechatQrPageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the view is hidden and shown, but the helper is started just
    // once.
    if (!m_started) {
        m_started = true;
        startHelper();
    }
}

void WechatQrPageView::startHelper()
{
    m_token = randomHex(PageViewChannel::kTokenBytes);
    m_server = new QLocalServer(this);
    // Only this account may connect; the name is random and used once.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(1);
    const QString name = QStringLiteral("corvane-qr-") + QString::fromLatin1(randomHex(16));
    if (!m_server->listen(name)) {
        qWarning().noquote() << QStringLiteral("二维码页面通道打不开: ") + m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &WechatQrPageView::onConnection);

    auto* process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed in the environment and not among the arguments below, which process listings display.
    env.insert(QString::fromLatin1(PageViewChannel::kTokenVariable), QString::fromLatin1(m_token));
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(process, &QProcess::finished, this, [this] { emit helperEnded(); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // QProcess emits no finished() when the start fails, so the end is reported here. Other
        // errors are left out, since a crash brings finished() as well and would be reported
        // twice.
        if (error == QProcess::FailedToStart) {
            qWarning().noquote() << QStringLiteral("二维码页面进程启动失败: ") + process->errorString();
            emit helperEnded();
        }
    });
    m_process = process;
    process->start(helperProgram(),
        { QStringLiteral("--url"), m_url.toString(QUrl::FullyEncoded), QStringLiteral("--channel"),
            m_server->serverName(), QStringLiteral("--embed-into"), QString::number(winId()) });
}

void WechatQrPageView::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // One connection, from the helper this view started, and only one.
        const qint64 peer = peerProcessId(socket);
        // Where the platform gives no peer id (-1), the connection passes this test and the token
        // check in onData() decides.
        const bool fromHelper = m_process && (peer == -1 || peer == m_process->processId());
        if (m_channel || m_shown || !fromHelper) {
            socket->abort();
            socket->deleteLater();
            refuse();
            // refuse() has reset m_server to null through endHelper(), so the loop must not go
            // round again.
            return;
        }
        m_channel = socket;
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, &WechatQrPageView::onData);
        // Bytes may have arrived before readyRead was connected, and no signal would announce them
        // again.
        onData();
    }
}

void WechatQrPageView::onData()
{
    if (!m_channel)
        return;
    // The buffer never grows past kMaxLine + 1 bytes; that one extra byte is enough to tell an
    // overlong line from one still arriving.
    m_received += m_channel->read(PageViewChannel::kMaxLine + 1 - m_received.size());
    if (m_shown) {
        // The helper hands back one result; anything after it ends the helper.
        if (!m_received.isEmpty())
            refuse();
        return;
    }
    const qsizetype end = m_received.indexOf('\n');
    if (end < 0) {
        if (m_received.size() > PageViewChannel::kMaxLine)
            refuse();
        return;
    }
    // The newline must be the last byte received: in a 3-byte "ok\n" it is at index 2 and 2 + 1
    // equals the size, while a fourth byte after it makes the line refused.
    if (end + 1 != m_received.size() || !PageViewChannel::isShownLine(m_received, m_token)) {
        refuse();
        return;
    }
    m_received.clear();
    m_shown = true;
    emit pageShown();
}

void WechatQrPageView::refuse()
{
    qWarning().noquote() << QStringLiteral("二维码页面进程的应答无效, 已结束该进程");
    // Killed before endHelper(), which clears m_process and would otherwise give the process up to
    // ten seconds to leave by itself.
    if (m_process)
        m_process->kill();
    endHelper();
    emit resultRefused();
}

void WechatQrPageView::endHelper()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    if (m_channel) {
        // The helper ends when its socket closes.
        m_channel->disconnectFromServer();
        m_channel->deleteLater();
        m_channel = nullptr;
    }
    m_token.clear();
    QProcess* process = m_process;
    m_process = nullptr;
    if (!process)
        return;
    // A helper not yet connected finds the socket gone and ends too. The
    // process outlives this view until it has ended (a hung helper is killed
    // after a while); it is reaped by the application, never waited for here.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Left as a child of the view, the process would be destroyed with it, and the QProcess
    // destructor kills a running process and blocks until it ends.
    process->setParent(QCoreApplication::instance());
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // The process is the timer's context, so the kill is dropped if the process object has been
    // deleted before the ten seconds are over.
    QTimer::singleShot(10000, process, [process] { process->kill(); });
}
