#pragma once

#include "controllers/sms_code_controller.h"

// The forgotten-password form: SMS code for the typed number, then a new password.
class RetrievePasswordController : public PasswordFormController
{
    Q_OBJECT
public:
    using PasswordFormController::PasswordFormController;

    // "/user/smsreset" with the country digits and the number; never fails.
    QCoro::Task<void> getSmsVerificationCode();
    // The five form checks, then "/user/retrieve"; success toasts
    // "reset_password_success" and goes back.
    QCoro::Task<void> resetPassword();
};
