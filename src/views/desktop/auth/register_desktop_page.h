#pragma once

#include "controllers/page_controller.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/auth/password_form.h"

class RegisterController;

// Route "/register" of the desktop page set: the registration form in the
// frame of the sign-in page. A successful registration closes the page (the
// controller goes back); "back_to_login" closes it at any time.
class RegisterDesktopPage : public AccountPageFrame
{
    Q_OBJECT
public:
    explicit RegisterDesktopPage(QWidget* parent = nullptr);
    ~RegisterDesktopPage() override;

    RegisterController* controller() const;
    AccountForm::PasswordForm* form() const { return m_form; }

private:
    PageController<RegisterController> m_controller;
    AccountForm::PasswordForm* m_form = nullptr;
};
