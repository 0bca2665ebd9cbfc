#pragma once

#include <QPointer>

#include "views/desktop/auth/account_page_frame.h"

class RetrievePasswordController;
namespace AccountForm
{
class PhoneRow;
class PasswordField;
class CodeRow;
class BusyButton;
}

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
    AccountForm::PhoneRow* phoneRow() const { return m_phone; }
    AccountForm::PasswordField* passwordField() const { return m_password; }
    AccountForm::PasswordField* confirmField() const { return m_confirm; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::BusyButton* submitButton() const { return m_submit; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QPointer<RetrievePasswordController> m_controller;
    QLabel* m_title = nullptr;
    AccountForm::PhoneRow* m_phone = nullptr;
    AccountForm::PasswordField* m_password = nullptr;
    AccountForm::PasswordField* m_confirm = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::BusyButton* m_submit = nullptr;
};
