#include "views/desktop/auth/change_password_desktop_page.h"

#include "app/app_theme.h"
#include "controllers/auth_controller.h"
#include "controllers/change_password_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_form_fields.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/page_app_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace AccountForm;

ChangePasswordDesktopPage::ChangePasswordDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus);
    const auto& theme = AppThemeExtension::current();
    m_controller = Registry::instance().put(std::make_unique<ChangePasswordController>());
    ChangePasswordController* c = m_controller;
    if (auto* auth = Registry::instance().find<AuthController>())
        c->setPhoneNumber(auth->userPhone());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_appBar = new PageAppBar(QString(), true, this); // its arrow closes the page
    outer->addWidget(m_appBar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* center = new QVBoxLayout(content);
    center->addStretch(1);
    auto* card = shadowCard(400, content);
    auto* col = static_cast<QVBoxLayout*>(card->layout());
    m_title = headerLabel(card);
    col->addWidget(m_title);
    col->addSpacing(40);

    auto* phoneBox = new QWidget(card);
    phoneBox->setObjectName(QStringLiteral("phoneDisplay"));
    phoneBox->setAttribute(Qt::WA_StyledBackground);
    phoneBox->setFixedHeight(45);
    phoneBox->setStyleSheet(QStringLiteral("#phoneDisplay { background: %1; border-radius: 8px; }")
                                .arg(cssColor(theme.inputBackgroundColor)));
    auto* phoneRow = new QHBoxLayout(phoneBox);
    phoneRow->setContentsMargins(16, 0, 16, 0);
    phoneRow->setSpacing(12);
    auto* icon = new QLabel(QStringLiteral("☎"), phoneBox);
    icon->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(cssColor(theme.accentColor)));
    phoneRow->addWidget(icon);
    m_phoneText = new QLabel(phoneBox);
    m_phoneText->setObjectName(QStringLiteral("phoneText"));
    m_phoneText->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(theme.accentColor)));
    phoneRow->addWidget(m_phoneText, 1);
    col->addWidget(phoneBox);
    col->addSpacing(20);

    m_password = new PasswordField(QStringLiteral("new_password_hint"), card);
    connect(m_password, &QLineEdit::textChanged, c, &PasswordFormController::setPassword);
    connect(
        m_password, &PasswordField::eyeClicked, c, [c] { c->setPasswordVisible(!c->isPasswordVisible()); });
    connect(c, &PasswordFormController::isPasswordVisibleChanged, m_password, &PasswordField::setRevealed);
    col->addWidget(m_password);
    col->addSpacing(20);
    m_confirm = new PasswordField(QStringLiteral("confirm_password_hint"), card);
    connect(m_confirm, &QLineEdit::textChanged, c, &PasswordFormController::setConfirmPassword);
    connect(m_confirm, &PasswordField::eyeClicked, c,
        [c] { c->setConfirmPasswordVisible(!c->isConfirmPasswordVisible()); });
    connect(
        c, &PasswordFormController::isConfirmPasswordVisibleChanged, m_confirm, &PasswordField::setRevealed);
    col->addWidget(m_confirm);
    col->addSpacing(20);
    m_code = new CodeRow(card);
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(30);
    m_change = new BusyButton(QStringLiteral("change_password_button"), theme.accentColor, card);
    m_change->setObjectName(QStringLiteral("changeButton"));
    m_change->setFixedHeight(40);
    connect(c, &SmsCodeController::isLoadingChanged, m_change, [b = m_change](bool busy) {
        b->setBusy(busy);
        b->setEnabled(!busy);
    });
    // On success the controller goes back one page, which closes this one.
    connect(m_change, &QPushButton::clicked, c, [c] { c->changePassword(); });
    col->addWidget(m_change);

    center->addWidget(card, 0, Qt::AlignHCenter);
    center->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    retranslate();
}

ChangePasswordDesktopPage::~ChangePasswordDesktopPage()
{
    if (m_controller && Registry::instance().find<ChangePasswordController>() == m_controller.data())
        Registry::instance().remove<ChangePasswordController>();
}

void ChangePasswordDesktopPage::retranslate()
{
    m_title->setText(tr_("change_password"));
    const QString phone = m_controller ? m_controller->phoneNumber() : QString();
    m_phoneText->setText(phone.isEmpty() ? tr_("not_logged_in") : phone);
}

void ChangePasswordDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void ChangePasswordDesktopPage::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

ChangePasswordController* ChangePasswordDesktopPage::controller() const
{
    return m_controller;
}
