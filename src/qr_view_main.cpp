// corvane_qr_view --url URL --channel NAME --embed-into WINDOW
//
// Shows one https page (the WeChat QR sign-in page) in a web view, 350 × 500,
// inside the window WINDOW of the application that started it (0: a window of
// its own), and keeps the web engine and its GL context out of the
// application's process. It reads nothing but these arguments and the token in
// its environment, hands back one line on the local socket NAME once the page
// is shown, and ends when the application closes that socket.
#include "platform/page_view_channel.h"

#include <QApplication>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <optional>

namespace
{

struct Arguments {
    QUrl url;
    QString channel;
    WId embedInto = 0;
};

// Exactly the three options, each once, with a value of its expected form.
std::optional<Arguments> parseArguments(const QStringList& args)
{
    if (args.size() != 7)
        return std::nullopt;
    Arguments a;
    bool haveUrl = false, haveChannel = false, haveWindow = false;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& name = args[i];
        const QString& value = args[i + 1];
        if (name == QLatin1String("--url") && !haveUrl) {
            a.url = QUrl(value, QUrl::StrictMode);
            haveUrl = a.url.isValid() && a.url.scheme() == QLatin1String("https") && !a.url.host().isEmpty();
        } else if (name == QLatin1String("--channel") && !haveChannel) {
            static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
            a.channel = value;
            haveChannel = form.match(value).hasMatch();
        } else if (name == QLatin1String("--embed-into") && !haveWindow) {
            bool ok = false;
            a.embedInto = static_cast<WId>(value.toULongLong(&ok, 10));
            haveWindow = ok;
        } else {
            return std::nullopt;
        }
    }
    if (!haveUrl || !haveChannel || !haveWindow)
        return std::nullopt;
    return a;
}

// Keeps the page on https: a navigation elsewhere is refused.
class HttpsOnlyPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return url.scheme() == QLatin1String("https");
    }
};

}

int main(int argc, char** argv)
{
    // The token is read once and kept out of the web engine's own processes.
    const QByteArray token = qgetenv(PageViewChannel::kTokenVariable);
    qunsetenv(PageViewChannel::kTokenVariable);
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const std::optional<Arguments> args = parseArguments(given);
    if (!args || !PageViewChannel::isWellFormedToken(token)) {
        std::fputs("usage: corvane_qr_view --url HTTPS-URL --channel NAME --embed-into WINDOW\n", stderr);
        return 2;
    }
    // The web engine shares its GL context with the widgets' one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QWidget root;
    root.setWindowFlag(Qt::FramelessWindowHint);
    if (args->embedInto != 0) {
        // Shown first where nothing sees it, out of the window manager's
        // hands, then moved into the application's window.
        root.setWindowFlag(Qt::X11BypassWindowManagerHint);
        root.move(-10000, -10000);
    }
    root.setFixedSize(350, 500);
    auto* col = new QVBoxLayout(&root);
    col->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWebEngineView(&root);
    auto* page = new HttpsOnlyPage(view);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    view->setPage(page);
    col->addWidget(view);

    QLocalSocket channel;
    // (Queued: a refused connection is reported before the event loop runs.)
    // The application closed the page (or went away): this process ends with it.
    QObject::connect(
        &channel, &QLocalSocket::disconnected, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QObject::connect(
        &channel, &QLocalSocket::errorOccurred, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    QObject::connect(&channel, &QLocalSocket::connected, &app, [&] {
        view->setUrl(args->url);
        root.show();
        // Into the application's window once shown (a widget's show makes its
        // window top-level again); a platform without foreign windows shows
        // the view in a window of its own.
        if (args->embedInto != 0) {
            QWindow* host = QWindow::fromWinId(args->embedInto);
            if (host)
                root.windowHandle()->setParent(host);
            root.windowHandle()->setPosition(0, 0);
        }
        channel.write(PageViewChannel::shownLine(token));
        channel.flush();
    });
    // Nothing is read from the application.
    QObject::connect(&channel, &QLocalSocket::readyRead, &app, [&] { channel.abort(); });
    channel.connectToServer(args->channel);
    return app.exec();
}
