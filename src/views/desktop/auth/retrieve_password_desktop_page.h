#pragma once

#include "controllers/page_controller.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/auth/password_form.h"

class RetrievePasswordController;

// Route "/retrieve_password" of the desktop page set: the retrieval form in
// the frame of the sign-in page, ending with its submit button (no way back
// but a successful retrieval, after which the controller goes back).
class RetrievePasswordDesktopPage : public AccountPageFrame
{
    Q_OBJECT
public:
    explicit RetrievePasswordDesktopPage(QWidget* parent = nullptr);
    ~RetrievePasswordDesktopPage() override;

    RetrievePasswordController* controller() const;
    AccountForm::PasswordForm* form() const { return m_form; }

private:
    PageController<RetrievePasswordController> m_controller;
    AccountForm::PasswordForm* m_form = nullptr;
};
