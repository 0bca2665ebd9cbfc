#pragma once

#include "controllers/page_controller.h"
#include "widgets/auth/password_form.h"

#include <QWidget>

class QToolButton;
class RegisterController;
class RetrievePasswordController;

// Route "/register" of the mobile page set: the back arrow over the
// registration form with the phone's sizes. A successful registration goes
// back one page (the controller does it); "back_to_login" and the arrow too.
class RegisterMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterMobilePage(QWidget* parent = nullptr);
    ~RegisterMobilePage() override;

    RegisterController* controller() const;
    AccountForm::PasswordForm* form() const { return m_form; }
    QToolButton* backButton() const { return m_back; }

private:
    PageController<RegisterController> m_controller;
    AccountForm::PasswordForm* m_form = nullptr;
    QToolButton* m_back = nullptr;
};

// Route "/retrieve_password" of the mobile page set: the back arrow over the
// retrieval form (no back-to-login link). A successful reset goes back one
// page.
class RetrievePasswordMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit RetrievePasswordMobilePage(QWidget* parent = nullptr);
    ~RetrievePasswordMobilePage() override;

    RetrievePasswordController* controller() const;
    AccountForm::PasswordForm* form() const { return m_form; }
    QToolButton* backButton() const { return m_back; }

private:
    PageController<RetrievePasswordController> m_controller;
    AccountForm::PasswordForm* m_form = nullptr;
    QToolButton* m_back = nullptr;
};
