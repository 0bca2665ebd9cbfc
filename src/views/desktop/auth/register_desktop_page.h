#pragma once

#include <QPointer>

#include "views/desktop/auth/account_page_frame.h"

class RegisterController;
namespace AccountForm
{
class PhoneRow;
class PasswordField;
class CodeRow;
class PrivacyRow;
class BusyButton;
class BackToLoginLink;
}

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
    AccountForm::PhoneRow* phoneRow() const { return m_phone; }
    AccountForm::PasswordField* passwordField() const { return m_password; }
    AccountForm::PasswordField* confirmField() const { return m_confirm; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::PrivacyRow* privacyRow() const { return m_privacy; }
    AccountForm::BusyButton* submitButton() const { return m_submit; }
    AccountForm::BackToLoginLink* backLink() const { return m_back; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QPointer<RegisterController> m_controller;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    AccountForm::PhoneRow* m_phone = nullptr;
    AccountForm::PasswordField* m_password = nullptr;
    AccountForm::PasswordField* m_confirm = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::PrivacyRow* m_privacy = nullptr;
    AccountForm::BusyButton* m_submit = nullptr;
    AccountForm::BackToLoginLink* m_back = nullptr;
};
