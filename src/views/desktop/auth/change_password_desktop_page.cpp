#include "views/desktop/auth/change_password_desktop_page.h"

#include "controllers/auth_controller.h"
#include "controllers/change_password_controller.h"
#include "platform/registry.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace AccountForm;

ChangePasswordDesktopPage::ChangePasswordDesktopPage(QWidget* parent)
    : AccountBarPage(QString(), Body::Card, parent)
{
    const auto& theme = AppThemeExtension::current();
    ChangePasswordController* c = controller();
    if (auto* auth = Registry::instance().find<AuthController>())
        c->setPhoneNumber(auth->userPhone());

    QWidget* card = body();
    QVBoxLayout* col = column();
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

    const PasswordFields passwords = addPasswordFields(col, c, QStringLiteral("new_password_hint"), card);
    m_password = passwords.password;
    m_confirm = passwords.confirm;
    col->addSpacing(20);
    m_code = new CodeRow(card);
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(30);
    m_change = submitButton(QStringLiteral("change_password_button"), QStringLiteral("changeButton"),
        theme.accentColor, 40, c, card);
    // On success the controller goes back one page, which closes this one.
    connect(m_change, &QPushButton::clicked, c, [c] { c->changePassword(); });
    col->addWidget(m_change);
    retranslate();
}

// Out of line: the controller leaves the registry with the page.
ChangePasswordDesktopPage::~ChangePasswordDesktopPage() = default;

void ChangePasswordDesktopPage::retranslate()
{
    m_title->setText(tr_("change_password"));
    const QString phone = controller() ? controller()->phoneNumber() : QString();
    m_phoneText->setText(phone.isEmpty() ? tr_("not_logged_in") : phone);
}

ChangePasswordController* ChangePasswordDesktopPage::controller() const
{
    return m_controller.get();
}
