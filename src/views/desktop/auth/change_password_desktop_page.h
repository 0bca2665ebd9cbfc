#pragma once

#include "controllers/page_controller.h"
#include "views/desktop/auth/account_bar_page.h"

class AuthController;
class ChangePasswordController;
class QLabel;
namespace AccountForm
{
class PasswordField;
class CodeRow;
class BusyButton;
}

// Route "/change_password": a new password for the signed-in account,
// confirmed by an SMS code sent to the account's own number. The number is
// shown, never edited; a successful change closes the page.
class ChangePasswordDesktopPage : public AccountBarPage
{
    Q_OBJECT
public:
    // The account's number comes from `auth` (none: not signed in).
    explicit ChangePasswordDesktopPage(AuthController* auth, QWidget* parent = nullptr);
    ~ChangePasswordDesktopPage() override;

    ChangePasswordController* controller() const;
    QLabel* phoneDisplay() const { return m_phoneText; }
    AccountForm::PasswordField* passwordField() const { return m_password; }
    AccountForm::PasswordField* confirmField() const { return m_confirm; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::BusyButton* changeButton() const { return m_change; }

protected:
    // The phone variant: the same controls with the mobile set's sizes.
    ChangePasswordDesktopPage(AuthController* auth, bool phone, QWidget* parent);

private:
    void retranslate() override;
    PageController<ChangePasswordController> m_controller;
    QLabel* m_title = nullptr;
    QLabel* m_phoneText = nullptr;
    AccountForm::PasswordField* m_password = nullptr;
    AccountForm::PasswordField* m_confirm = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::BusyButton* m_change = nullptr;
};

// Route "/change_password" of the mobile page set: the same page with the
// phone's sizes, full height without the card.
class ChangePasswordMobilePage : public ChangePasswordDesktopPage
{
    Q_OBJECT
public:
    explicit ChangePasswordMobilePage(AuthController* auth, QWidget* parent = nullptr);
};
