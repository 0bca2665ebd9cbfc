#pragma once

#include <QPointer>
#include <QWidget>

class ChangePasswordController;
class PageAppBar;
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
class ChangePasswordDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChangePasswordDesktopPage(QWidget* parent = nullptr);
    ~ChangePasswordDesktopPage() override;

    ChangePasswordController* controller() const;
    PageAppBar* appBar() const { return m_appBar; }
    QLabel* phoneDisplay() const { return m_phoneText; }
    AccountForm::PasswordField* passwordField() const { return m_password; }
    AccountForm::PasswordField* confirmField() const { return m_confirm; }
    AccountForm::CodeRow* codeRow() const { return m_code; }
    AccountForm::BusyButton* changeButton() const { return m_change; }

protected:
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void retranslate();
    QPointer<ChangePasswordController> m_controller;
    PageAppBar* m_appBar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_phoneText = nullptr;
    AccountForm::PasswordField* m_password = nullptr;
    AccountForm::PasswordField* m_confirm = nullptr;
    AccountForm::CodeRow* m_code = nullptr;
    AccountForm::BusyButton* m_change = nullptr;
};
