#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class PasswordFormController;
class RegisterController;
class RetrievePasswordController;

namespace AccountForm
{

class PhoneRow;
class PasswordField;
class CodeRow;
class PrivacyRow;
class BusyButton;
class BackToLoginLink;

// The registration or the retrieval form, as the sign-in page and the own
// pages show it: the header (with its subtitle when there is one), the phone
// row, the password and its confirmation, the code row, the privacy row when
// the controller is a registration, the submit button and, when a lead text is
// given, the back-to-login link. Every field is bound to the controller; what
// the get-code button asks for is `requestCode`, what the submit button and the
// link do is the host's (submitClicked, backClicked).
class PasswordForm : public QWidget
{
    Q_OBJECT
public:
    struct Texts {
        const char* title;
        const char* subtitle; // nullptr: none
        const char* passwordHint;
        const char* submit;
        const char* submitName; // the submit button's object name
        const char* backLead; // nullptr: no back-to-login link
    };

    PasswordForm(PasswordFormController* controller, const Texts& texts, std::function<void()> requestCode,
        QWidget* parent = nullptr);
    // The registration form, with the link led by "already_have_account".
    static PasswordForm* registration(RegisterController* controller, QWidget* parent = nullptr);
    // The retrieval form; inside the sign-in page with the link led by "reset_completed".
    static PasswordForm* retrieval(
        RetrievePasswordController* controller, bool withBackLink, QWidget* parent = nullptr);

    PhoneRow* phoneRow() const { return m_phone; }
    PasswordField* passwordField() const { return m_password; }
    PasswordField* confirmField() const { return m_confirm; }
    CodeRow* codeRow() const { return m_code; }
    PrivacyRow* privacyRow() const { return m_privacy; } // none on a retrieval form
    BusyButton* submitButton() const { return m_submit; }
    BackToLoginLink* backLink() const { return m_back; } // none without a lead text

signals:
    void submitClicked();
    void backClicked();

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();

    Texts m_texts;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    PhoneRow* m_phone = nullptr;
    PasswordField* m_password = nullptr;
    PasswordField* m_confirm = nullptr;
    CodeRow* m_code = nullptr;
    PrivacyRow* m_privacy = nullptr;
    BusyButton* m_submit = nullptr;
    BackToLoginLink* m_back = nullptr;
};

}
