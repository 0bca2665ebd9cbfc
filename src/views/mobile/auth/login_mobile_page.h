#pragma once

#include <QCoro/QCoroTask>

#include <QWidget>

class AuthController;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SignInPageModel;
namespace AccountForm
{
class PhoneRow;
class PasswordField;
class BusyButton;
}
namespace MobileAccount
{
class LoadingCover;
}

// The page of route "/login" in the mobile page set: the sign-in form alone
// (registration and retrieval are pages of their own routes). Password and
// trial sign-in are the sign-in page model's, as on the desktop; the WeChat
// button asks the WeChat SDK, and a cover takes every tap while a WeChat or
// Huawei sign-in request runs. No Huawei button off HarmonyOS.
class LoginMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginMobilePage(AuthController* auth, QWidget* parent = nullptr);
    ~LoginMobilePage() override;

    SignInPageModel* model() const { return m_model; }
    bool isBusy() const;

    AccountForm::PhoneRow* loginPhoneRow() const { return m_phone; }
    AccountForm::PasswordField* loginPasswordField() const { return m_password; }
    QPushButton* loginButton() const;
    QPushButton* trialButton() const { return m_trialButton; }
    QPushButton* wechatButton() const;
    QPushButton* forgotButton() const { return m_forgotButton; }
    QPushButton* registerNowButton() const { return m_registerNow; }
    // Null: the native Huawei button exists only on HarmonyOS.
    QWidget* huaweiButton() const { return nullptr; }
    MobileAccount::LoadingCover* cover() const { return m_cover; }

    QCoro::Task<void> _handleLogin();
    QCoro::Task<void> _handleTrialLogin();

protected:
    void changeEvent(QEvent* e) override;

private:
    void addSignInButtons(QWidget* content, QVBoxLayout* col);
    void addRegisterRow(QWidget* content, QVBoxLayout* col);
    void retranslate();
    void showBusy(bool busy);

    SignInPageModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    AccountForm::PhoneRow* m_phone = nullptr;
    AccountForm::PasswordField* m_password = nullptr;
    QPushButton* m_trialButton = nullptr;
    QPushButton* m_forgotButton = nullptr;
    AccountForm::BusyButton* m_loginButton = nullptr;
    AccountForm::BusyButton* m_wechatButton = nullptr;
    QLabel* m_noAccount = nullptr;
    QPushButton* m_registerNow = nullptr;
    MobileAccount::LoadingCover* m_cover = nullptr;
};
