#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class AuthController;
class DeviceController;
class QTimer;

// The WeChat phone-binding page's logic, shared by the desktop and the mobile
// page: the SMS-code request with its countdown, and the binding that signs
// the account in and ends in "/home".
class WechatBindPageModel : public QObject
{
    Q_OBJECT
public:
    WechatBindPageModel(AuthController* auth, DeviceController* devices, QObject* parent = nullptr);
    ~WechatBindPageModel() override;

    // Country digits + trimmed phone ("852…" for "+852", "86…" for "+86").
    static QString fullPhoneNumber(const QString& countryKey, const QString& typed);

    // Refused with a warning when the entry is empty; a sent code starts the
    // countdown, a failure shows the account's WeChat error text.
    QCoro::Task<void> requestCode(QString countryKey, QString typedPhone);
    // Checks the entry and the 6-digit code, binds, and on success signs in
    // (home cards replaced for a new account) and opens "/home".
    QCoro::Task<void> bindAndSignIn(QString countryKey, QString typedPhone, QString typedCode);
    void startCountdown();

    int countdown() const { return m_countdown; }
    bool isBinding() const { return m_binding; }
    bool isSending() const { return m_sending; }
    // The text of the get-code button for the current countdown.
    QString codeButtonText() const;
    bool codeButtonEnabled() const { return !m_sending && m_countdown <= 0; }
    // The back arrow: the WeChat state goes back to idle.
    void leave();

    // The countdown step (one second; tests shorten it).
    static void setCountdownTick(int ms);

signals:
    void countdownChanged(int seconds);
    void bindingChanged(bool binding);
    void sendingChanged(bool sending);

private:
    void setBinding(bool binding);
    void setSending(bool sending);

    QPointer<AuthController> m_auth;
    QPointer<DeviceController> m_devices;
    QTimer* m_countdownTimer = nullptr;
    int m_countdown = 0;
    bool m_binding = false;
    bool m_sending = false;
};
