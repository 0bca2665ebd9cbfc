#include "views/desktop/auth/register_desktop_page.h"

#include "app/app_theme.h"
#include "controllers/register_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_form_fields.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace AccountForm;

RegisterDesktopPage::RegisterDesktopPage(QWidget* parent)
    : AccountPageFrame(parent)
{
    m_controller = Registry::instance().put(std::make_unique<RegisterController>());
    RegisterController* c = m_controller;
    auto* col = static_cast<QVBoxLayout*>(card()->layout());
    m_title = headerLabel(card());
    col->addWidget(m_title);
    col->addSpacing(10);
    m_subtitle = subtitleLabel(card());
    col->addWidget(m_subtitle);
    col->addSpacing(40);
    m_phone = new PhoneRow(card());
    m_phone->bind(c);
    col->addWidget(m_phone);
    col->addSpacing(20);
    m_password = new PasswordField(QStringLiteral("password_hint"), card());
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
    col->addSpacing(15);
    m_privacy = new PrivacyRow(card());
    connect(m_privacy->box(), &QCheckBox::toggled, c, &RegisterController::setPrivacyAgreed);
    col->addWidget(m_privacy);
    col->addSpacing(30);
    m_submit
        = new BusyButton(QStringLiteral("register_button"), AppThemeExtension::current().accentColor, card());
    m_submit->setObjectName(QStringLiteral("registerSubmit"));
    m_submit->setFixedHeight(40);
    connect(c, &SmsCodeController::isLoadingChanged, m_submit, [b = m_submit](bool busy) {
        b->setBusy(busy);
        b->setEnabled(!busy);
    });
    // On success the controller itself goes back one page, which closes this one.
    connect(m_submit, &QPushButton::clicked, c, [c] { c->registerAccount(); });
    col->addWidget(m_submit);
    col->addSpacing(20);
    m_back = new BackToLoginLink(QStringLiteral("already_have_account"), card());
    connect(m_back, &BackToLoginLink::clicked, this, [] { Router::back(); });
    col->addWidget(m_back);
    retranslate();
}

RegisterDesktopPage::~RegisterDesktopPage()
{
    // Its controller leaves with the page (which stops its countdown), unless
    // another form has put its own meanwhile.
    if (m_controller && Registry::instance().find<RegisterController>() == m_controller.data())
        Registry::instance().remove<RegisterController>();
}

void RegisterDesktopPage::retranslate()
{
    m_title->setText(tr_("register_title"));
    m_subtitle->setText(tr_("register_subtitle"));
}

void RegisterDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    AccountPageFrame::changeEvent(e);
}

RegisterController* RegisterDesktopPage::controller() const
{
    return m_controller;
}
