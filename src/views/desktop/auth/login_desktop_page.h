#pragma once

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <nlohmann/json_fwd.hpp>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class AuthController;
class RegisterController;
class RetrievePasswordController;
#include "views/desktop/auth/account_form_fields.h"
#include "views/desktop/auth/password_form.h"

// The page of route "/login": a picture on the left and, on the right, one card
// that switches in place between the sign-in, registration and retrieval forms
// (what was typed into each stays). Every sign-in passes the click captcha and
// ends with the post-sign-in sequence and "/home".
class LoginDesktopPage : public QWidget
{
    Q_OBJECT
public:
    enum class FormType { login, register_, retrievePassword };

    explicit LoginDesktopPage(QWidget* parent = nullptr);
    ~LoginDesktopPage() override;

    // The phone number a sign-in sends: the typed entry alone for +86, else the
    // country digits followed by it.
    static QString composePhone(const QString& countryKey, const QString& typed);

    FormType currentForm() const { return m_form; }
    void setCurrentForm(FormType form);
    bool isBusy() const { return m_busy; }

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
    void setBusy(bool busy);
    // The sign-in request once the captcha is passed: the captcha's id and its
    // dots as [x, y] pairs in click order.
    using CaptchaSignIn = std::function<QCoro::Task<QVariantMap>(AuthController&, QString, nlohmann::json)>;
    // Captcha, then `request` with the page busy, then finishSignIn for `phone`.
    QCoro::Task<void> signInThroughCaptcha(QString phone, CaptchaSignIn request);
    QCoro::Task<void> finishSignIn(QVariantMap result, QString phone);

    QPointer<AuthController> m_auth;
    QPointer<RegisterController> m_register;
    QPointer<RetrievePasswordController> m_retrieve;
    FormType m_form = FormType::login;
    bool m_busy = false;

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
