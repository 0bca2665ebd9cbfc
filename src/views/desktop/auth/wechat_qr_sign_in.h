#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class AuthController;
class QDialog;
class QTimer;
class QUrl;
class QWidget;

// The WeChat QR sign-in of the desktop sign-in page: asks the service for a QR
// sign-in page and a scene id, shows the page in a modal dialog and polls the
// scene every two seconds until the scan signs an account in or the WeChat
// account needs a phone number bound ("/wechat_bind_phone"). The page itself
// is shown by a helper process (WechatQrPageView); the requests go through
// the page's AuthController.
//
// Polls may overlap (a tick does not wait for the previous answer). Each
// polling run has a generation number; stopping a run, a decisive answer and
// the end of the run move it on, so an answer that arrives later neither
// completes a sign-in nor opens the binding page again, and never closes
// anything but this object's own dialog.
class WechatQrSignIn : public QObject
{
    Q_OBJECT
public:
    // The polling period (two seconds; tests shorten it).
    static void setTickInterval(std::chrono::milliseconds interval);
    static constexpr int kLastTick = 150; // the tick that ends a run, 300 s after its start

    // The dialog is modal over `page`, which also owns this object; a
    // decisive answer goes to auth (none: the answer changes nothing).
    WechatQrSignIn(QWidget* page, AuthController* auth);
    ~WechatQrSignIn() override;
    // The page's instance, created on first use with auth (it ends with the page).
    static WechatQrSignIn* of(QWidget* page, AuthController* auth);

    // The WeChat button: QR request, dialog, polling started at once.
    QCoro::Task<void> _showWechatQrcodeDialog();
    // Stops any running run and starts a new one with tick count 0.
    void _startPollingForBrowserLogin();
    void _stopPolling();

    QString sceneId() const { return m_sceneId; }
    bool isPolling() const { return m_timer != nullptr; }
    int tickCount() const { return m_ticks; }
    QDialog* dialog() const;

signals:
    // A poll request left (tests count them).
    void pollSent(int tick);
    // A polling run stopped for whatever reason.
    void pollingStopped();
    // A poll answer came after its run had ended and was dropped.
    void staleReplyDropped();

private:
    void onTick();
    QCoro::Task<void> poll(quint64 run, QString scene);
    QCoro::Task<void> _handleWechatLoginSuccess(nlohmann::json data);
    void openDialog(const QUrl& url);
    void closeDialog();

    QPointer<QWidget> m_page;
    QPointer<AuthController> m_auth;
    QString m_sceneId;
    QTimer* m_timer = nullptr;
    int m_ticks = 0;
    quint64 m_run = 0; // generation of the current polling run
    QPointer<QDialog> m_dialog;
};
