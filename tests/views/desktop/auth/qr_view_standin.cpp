// A stand-in of the web page helper that answers on its channel as the test
// says (QR_VIEW_STANDIN): "wrong-token", "garbage", "endless" (a line that
// never ends), "twice" (the right line, then it again), "other-process" (the
// right line, sent by a process the application did not start).
// It takes the helper's arguments and ends when its socket closes.
#include "platform/page_view_channel.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--channel")));
    if (at < 0 || at + 1 >= args.size())
        return 2;
    const QByteArray mode = qgetenv("QR_VIEW_STANDIN");
    const QByteArray token = qgetenv(PageViewChannel::kTokenVariable);
    if (mode == "other-process") {
        // A second process connects with the right token while this one waits.
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QR_VIEW_STANDIN"), QStringLiteral("right"));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedChannels);
        other.start(QCoreApplication::applicationFilePath(), args.mid(1));
        other.waitForFinished(-1);
        return 0;
    }
    QByteArray send;
    if (mode == "wrong-token")
        send = PageViewChannel::shownLine(QByteArray(token.size(), 'a'));
    else if (mode == "garbage")
        send = QByteArray("\x01\x02 shown\n\xff", 10);
    else if (mode == "endless")
        send = QByteArray(PageViewChannel::kMaxLine + 10, 's');
    else if (mode == "twice")
        send = PageViewChannel::shownLine(token) + PageViewChannel::shownLine(token);
    else
        send = PageViewChannel::shownLine(token);
    QLocalSocket channel;
    QObject::connect(
        &channel, &QLocalSocket::disconnected, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QObject::connect(
        &channel, &QLocalSocket::errorOccurred, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&channel, &QLocalSocket::connected, &app, [&] {
        channel.write(send);
        channel.flush();
    });
    channel.connectToServer(args[at + 1]);
    return app.exec();
}
