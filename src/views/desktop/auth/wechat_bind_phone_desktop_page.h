#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>

#include "views/desktop/auth/account_bar_page.h"

class AuthController;
class QLabel;
class QPushButton;
class QTimer;
namespace AccountForm
{
class CountrySelector;
class TextField;
class BusyButton;
}

// Route "/wechat_bind_phone": completes a first WeChat sign-in by binding a
// phone number, confirmed by an SMS code, and then signs the account in.
// What it shows of WeChat (nickname, avatar) and the binding calls come from
// AuthController.
class WechatBindPhoneDesktopPage : public AccountBarPage
{
    Q_OBJECT
public:
    explicit WechatBindPhoneDesktopPage(QWidget* parent = nullptr);
    ~WechatBindPhoneDesktopPage() override;

    // Country digits + trimmed phone ("852…" for "+852", "86…" for "+86").
    QString _getFullPhoneNumber() const;
    QCoro::Task<void> _handleGetSmsCode();
    QCoro::Task<void> _handleBindAndLogin();
    void _startCountdown();

    int countdown() const { return m_countdown; }
    bool isBinding() const { return m_binding; }
    bool isSending() const { return m_sending; }

    // The controls (tests drive them like a user).
    AccountForm::CountrySelector* countrySelector() const { return m_country; }
    AccountForm::TextField* phoneField() const { return m_phone; }
    AccountForm::TextField* codeField() const { return m_code; }
    QPushButton* codeButton() const { return m_codeButton; }
    AccountForm::BusyButton* bindButton() const { return m_bindButton; }
    QLabel* nicknameLabel() const { return m_nickname; }
    QLabel* avatarLabel() const { return m_avatar; }

    // The countdown step (one second; tests shorten it).
    static void setCountdownTick(int ms);

private:
    void retranslate() override;
    void refreshWechatInfo();
    void refreshCodeButton();
    void setBinding(bool binding);
    void setSending(bool sending);

    QPointer<AuthController> m_auth;
    QLabel* m_avatar = nullptr;
    QLabel* m_nickname = nullptr;
    QLabel* m_subtitle = nullptr;
    AccountForm::CountrySelector* m_country = nullptr;
    AccountForm::TextField* m_phone = nullptr;
    AccountForm::TextField* m_code = nullptr;
    QPushButton* m_codeButton = nullptr;
    AccountForm::BusyButton* m_bindButton = nullptr;
    QTimer* m_countdownTimer = nullptr;
    int m_countdown = 0;
    bool m_binding = false;
    bool m_sending = false;
    quint64 m_avatarRequest = 0;
};
