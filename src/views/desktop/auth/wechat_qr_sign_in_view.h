#pragma once

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QLocalServer;
class QLocalSocket;
class QProcess;

// The place of the WeChat QR page in its dialog. The page itself is shown by a
// helper process of the application (corvane_qr_view, installed beside it),
// started when this view is first shown and ended with it, so that the
// application never loads the web engine nor a GL context. The helper gets the
// address, the view's window to show the page in, the name of a local socket
// and (in its environment) a random token; it hands back one line with that
// token. A connection from any other process, another token, anything more, or
// a second connection is refused and the helper is ended.
class WechatQrPageView : public QWidget
{
    Q_OBJECT
public:
    WechatQrPageView(const QUrl& url, QWidget* parent);
    ~WechatQrPageView() override;

    // The helper program; empty (the default): corvane_qr_view beside the application.
    static void setHelperProgram(const QString& path);
    static QString helperProgram();

    QUrl url() const { return m_url; }
    // The running helper's process id, 0 when none runs.
    qint64 helperProcessId() const;
    bool isPageShown() const { return m_shown; }

signals:
    // The helper handed back its result: the page is up.
    void pageShown();
    // What came back was not the helper's result: the helper has been ended.
    void resultRefused();
    // The helper process has ended (for whatever reason).
    void helperEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startHelper();
    void onConnection();
    void onData();
    void refuse();
    void endHelper();

    QUrl m_url;
    QByteArray m_token;
    QLocalServer* m_server = nullptr;
    QPointer<QProcess> m_process;
    QPointer<QLocalSocket> m_channel;
    QByteArray m_received;
    bool m_started = false;
    bool m_shown = false;
};
