#include "views/desktop/auth/retrieve_password_desktop_page.h"

#include "app/app_theme.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/registry.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_form_fields.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace AccountForm;

RetrievePasswordDesktopPage::RetrievePasswordDesktopPage(QWidget* parent)
    : AccountPageFrame(parent)
{
    m_controller = Registry::instance().put(std::make_unique<RetrievePasswordController>());
    RetrievePasswordController* c = m_controller;
    auto* col = static_cast<QVBoxLayout*>(card()->layout());
    m_title = headerLabel(card());
    col->addWidget(m_title);
    col->addSpacing(40);
    m_phone = new PhoneRow(card());
    m_phone->bind(c);
    col->addWidget(m_phone);
    col->addSpacing(20);
    m_password = new PasswordField(QStringLiteral("new_password_hint"), card());
    connect(m_password, &QLineEdit::textChanged, c, &PasswordFormController::setPassword);
    connect(
        m_password, &PasswordField::eyeClicked, c, [c] { c->setPasswordVisible(!c->isPasswordVisible()); });
    connect(c, &PasswordFormController::isPasswordVisibleChanged, m_password, &PasswordField::setRevealed);
    col->addWidget(m_password);
    col->addSpacing(20);
    m_confirm = new PasswordField(QStringLiteral("confirm_password_hint"), card());
    connect(m_confirm, &QLineEdit::textChanged, c, &PasswordFormController::setConfirmPassword);
    connect(m_confirm, &PasswordField::eyeClicked, c,
        [c] { c->setConfirmPasswordVisible(!c->isConfirmPasswordVisible()); });
    connect(
        c, &PasswordFormController::isConfirmPasswordVisibleChanged, m_confirm, &PasswordField::setRevealed);
    col->addWidget(m_confirm);
    col->addSpacing(20);
    m_code = new CodeRow(card());
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(30);
    m_submit = new BusyButton(
        QStringLiteral("reset_password_button"), AppThemeExtension::current().accentColor, card());
    m_submit->setObjectName(QStringLiteral("retrieveSubmit"));
    m_submit->setFixedHeight(40);
    connect(c, &SmsCodeController::isLoadingChanged, m_submit, [b = m_submit](bool busy) {
        b->setBusy(busy);
        b->setEnabled(!busy);
    });
    connect(m_submit, &QPushButton::clicked, c, [c] { c->resetPassword(); });
    col->addWidget(m_submit);
    retranslate();
}

RetrievePasswordDesktopPage::~RetrievePasswordDesktopPage()
{
    if (m_controller && Registry::instance().find<RetrievePasswordController>() == m_controller.data())
        Registry::instance().remove<RetrievePasswordController>();
}

void RetrievePasswordDesktopPage::retranslate()
{
    m_title->setText(tr_("reset_password_title"));
}

void RetrievePasswordDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    AccountPageFrame::changeEvent(e);
}

RetrievePasswordController* RetrievePasswordDesktopPage::controller() const
{
    return m_controller;
}
