#pragma once

#include "controllers/sms_code_controller.h"

// A new password for the signed-in account, confirmed by an SMS code. The page
// presets the phone number with the signed-in one (setPhoneNumber).
class ChangePasswordController : public PasswordFormController
{
    Q_OBJECT
public:
    using PasswordFormController::PasswordFormController;

    // "/user/smsreset" with the country digits and the number; never fails.
    QCoro::Task<void> getSmsVerificationCode();
    // The five form checks, then "/user/retrieve"; success toasts
    // "change_password_success" and goes back. Nothing is stored.
    QCoro::Task<void> changePassword();
};
