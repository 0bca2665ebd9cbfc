#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>

#include "views/desktop/auth/account_bar_page.h"

class AuthController;
class DeviceController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WechatBindPageModel;
namespace AccountForm
{
class CountrySelector;
class TextField;
class BusyButton;
}

// Route "/wechat_bind_phone": completes a first WeChat sign-in by binding a
// phone number, confirmed by an SMS code, and then signs the account in.
// What it shows of WeChat (nickname, avatar) comes from AuthController; the
// code request, the countdown and the binding are the page model's. The
// route's factory hands in the controllers.
class WechatBindPhoneDesktopPage : public AccountBarPage
{
    Q_OBJECT
public:
    WechatBindPhoneDesktopPage(AuthController* auth, DeviceController* devices, QWidget* parent = nullptr);
    ~WechatBindPhoneDesktopPage() override;

    // Country digits + trimmed phone ("852…" for "+852", "86…" for "+86").
    QString _getFullPhoneNumber() const;
    QCoro::Task<void> _handleGetSmsCode();
    QCoro::Task<void> _handleBindAndLogin();
    void _startCountdown();

    int countdown() const;
    bool isBinding() const;
    bool isSending() const;
    WechatBindPageModel* model() const { return m_model; }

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

protected:
    // The measures of the page: the desktop's, or the phone's in design units.
    struct Measures {
        bool phone = false;
        int side = 0; // the phone body's side margins
        int top = 0;
        int cardPadding = 24;
        int avatar = 80;
        int noAddressAvatar = 80;
        int noAddressIcon = 40;
        int failedAvatar = 80; // the placeholder when the image cannot be loaded
        int failedIcon = 40;
        int nameGap = 12;
        int nameSize = 16;
        int namePlaceholderSize = 14;
        int afterCard = 32;
        int subtitleSize = 20;
        int afterSubtitle = 24;
        int fieldHeight = 56;
        int selectorWidth = 110;
        int selectorPadding = 5;
        int selectorGap = 10;
        int afterPhone = 16;
        int codeButtonSize = 13;
        int afterCode = 32;
        int bindHeight = 50;
        int bottom = 0;
    };
    static Measures desktopMeasures();
    static Measures phoneMeasures();
    WechatBindPhoneDesktopPage(
        AuthController* auth, DeviceController* devices, const Measures& measures, QWidget* parent);

private:
    // The constructor's steps, top to bottom, then the views following the
    // model and the WeChat account's name and picture.
    void addWechatCard(QVBoxLayout* col);
    void addSubtitle(QVBoxLayout* col);
    void addPhoneRow(QVBoxLayout* col);
    void addCodeField(QVBoxLayout* col);
    void addBindButton(QVBoxLayout* col);
    void followModelAndAuth();
    void retranslate() override;
    void refreshWechatInfo();
    void refreshCodeButton();
    void showBinding(bool binding);

    Measures m_measures;
    QPointer<AuthController> m_auth;
    WechatBindPageModel* m_model = nullptr;
    QLabel* m_avatar = nullptr;
    QLabel* m_nickname = nullptr;
    QLabel* m_subtitle = nullptr;
    AccountForm::CountrySelector* m_country = nullptr;
    AccountForm::TextField* m_phone = nullptr;
    AccountForm::TextField* m_code = nullptr;
    QPushButton* m_codeButton = nullptr;
    AccountForm::BusyButton* m_bindButton = nullptr;
    quint64 m_avatarRequest = 0;
};

// Route "/wechat_bind_phone" of the mobile page set: the same controls in the
// same order with the phone's sizes; the arrow also resets the WeChat state.
class WechatBindPhonePage : public WechatBindPhoneDesktopPage
{
    Q_OBJECT
public:
    WechatBindPhonePage(AuthController* auth, DeviceController* devices, QWidget* parent = nullptr);
};
