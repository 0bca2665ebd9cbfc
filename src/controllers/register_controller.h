#pragma once

#include "controllers/sms_code_controller.h"

// The registration form: SMS code for the typed number, then a new account.
class RegisterController : public PasswordFormController
{
    Q_OBJECT
    Q_PROPERTY(bool isPrivacyAgreed READ isPrivacyAgreed WRITE setPrivacyAgreed NOTIFY isPrivacyAgreedChanged)
public:
    using PasswordFormController::PasswordFormController;

    bool isPrivacyAgreed() const { return m_privacyAgreed; }
    void setPrivacyAgreed(bool agreed);

    // "/user/smsregister" with the country digits and the number; never fails.
    QCoro::Task<void> getSmsVerificationCode();
    // The submit ("register" is a C++ keyword): the five form checks and the
    // privacy agreement, then "/user/register"
    // with the hashed password; success toasts "register_success" and goes back.
    QCoro::Task<void> registerAccount();

signals:
    void isPrivacyAgreedChanged(bool agreed);

private:
    bool m_privacyAgreed = false;
};
