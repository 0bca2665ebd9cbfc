#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class AuthController;
class RegisterController;
class RetrievePasswordController;
class SignInPageModel;
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/password_form.h"

// The page of route "/login": a picture on the left and, on the right, one card
// that switches in place between the sign-in, registration and retrieval forms
// (what was typed into each stays). Every sign-in passes the click captcha and
// ends with the post-sign-in sequence and "/home" (the sign-in page model's
// work). The route's factory hands in the controllers.
class LoginDesktopPage : public QWidget
{
    Q_OBJECT
public:
    enum class FormType { login, register_, retrievePassword };

    LoginDesktopPage(AuthController* auth, RegisterController* registering,
        RetrievePasswordController* retrieving, QWidget* parent = nullptr);
    ~LoginDesktopPage() override;

    FormType currentForm() const { return m_form; }
    void setCurrentForm(FormType form);
    bool isBusy() const;
    SignInPageModel* model() const { return m_model; }

    // The controls (tests drive them like a user).
    AccountForm::PhoneRow* loginPhoneRow() const { return m_loginPhone; }
    AccountForm::PasswordField* loginPasswordField() const { return m_loginPassword; }
    QPushButton* loginButton() const { return m_loginButton; }
    QPushButton* trialButton() const { return m_trialButton; }
    QPushButton* wechatButton() const { return m_wechatButton; }
    QPushButton* forgotButton() const { return m_forgotButton; }
    QPushButton* registerNowButton() const { return m_registerNow; }
    AccountForm::PasswordForm* registerForm() const { return m_registerForm; }
    AccountForm::PasswordForm* retrieveForm() const { return m_retrieveForm; }

    QCoro::Task<void> _handleLogin();
    QCoro::Task<void> _handleTrialLogin();

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildLoginForm();
    // The end of a press of a form's submit button: back on the sign-in form
    // once the controller is no longer busy.
    QCoro::Task<void> submitForm(bool registering);
    void retranslate();
    void showBusy(bool busy);

    SignInPageModel* m_model = nullptr;
    QPointer<AuthController> m_auth;
    QPointer<RegisterController> m_register;
    QPointer<RetrievePasswordController> m_retrieve;
    FormType m_form = FormType::login;

    QStackedWidget* m_forms = nullptr;
    QLabel* m_loginTitle = nullptr;
    AccountForm::PhoneRow* m_loginPhone = nullptr;
    AccountForm::PasswordField* m_loginPassword = nullptr;
    QPushButton* m_trialButton = nullptr;
    QPushButton* m_forgotButton = nullptr;
    AccountForm::BusyButton* m_loginButton = nullptr;
    AccountForm::BusyButton* m_wechatButton = nullptr;
    QLabel* m_noAccount = nullptr;
    QPushButton* m_registerNow = nullptr;
    AccountForm::PasswordForm* m_registerForm = nullptr;
    AccountForm::PasswordForm* m_retrieveForm = nullptr;
    QList<QPair<QLabel*, QString>> m_keyedLabels; // labels re-set on a language change
};
