#include "views/desktop/auth/change_password_desktop_page.h"

#include "controllers/auth_controller.h"
#include "controllers/change_password_controller.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_page_frame.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using namespace AccountForm;

ChangePasswordDesktopPage::ChangePasswordDesktopPage(AuthController* auth, QWidget* parent)
    : ChangePasswordDesktopPage(auth, false, parent)
{
}

ChangePasswordMobilePage::ChangePasswordMobilePage(AuthController* auth, QWidget* parent)
    : ChangePasswordDesktopPage(auth, true, parent)
{
}

ChangePasswordDesktopPage::ChangePasswordDesktopPage(AuthController* auth, bool phone, QWidget* parent)
    : AccountBarPage(QString(), phone ? Body::Phone : Body::Card, parent)
{
    const auto& theme = AppThemeExtension::current();
    const Sizes sizes = Sizes::current();
    const auto h = [](double v) { return int(std::lround(ScreenUtil::h(v))); };
    ChangePasswordController* c = controller();
    appBar()->setBareLook(); // only the accent back arrow over the page
    if (auth)
        c->setPhoneNumber(auth->userPhone());

    QWidget* card = body();
    QVBoxLayout* col = column();
    if (phone) {
        col->setContentsMargins(sizes.sideMargin, h(20), sizes.sideMargin, h(30));
        m_title = mobileTitleLabel(card);
    } else {
        m_title = headerLabel(card);
    }
    col->addWidget(m_title);
    col->addSpacing(phone ? h(40) + sizes.phoneRowAbove : 40);

    auto* phoneBox = new QWidget(card);
    phoneBox->setObjectName(QStringLiteral("phoneDisplay"));
    phoneBox->setAttribute(Qt::WA_StyledBackground);
    phoneBox->setFixedHeight(sizes.fieldHeight);
    phoneBox->setStyleSheet(QStringLiteral("#phoneDisplay { background: %1; border-radius: %2px; }")
                                .arg(cssColor(theme.inputBackgroundColor))
                                .arg(sizes.fieldRadius));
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
    const int betweenRows = phone ? h(5) + sizes.rowAbove : 20;
    col->addSpacing(betweenRows);

    const PasswordFields passwords = addPasswordFields(col, c, QStringLiteral("new_password_hint"), card);
    m_password = passwords.password;
    m_confirm = passwords.confirm;
    col->addSpacing(betweenRows);
    m_code = new CodeRow(card);
    m_code->bind(c, [c] { c->getSmsVerificationCode(); });
    col->addWidget(m_code);
    col->addSpacing(phone ? h(40) : 30);
    m_change = submitButton(QStringLiteral("change_password_button"), QStringLiteral("changeButton"),
        theme.accentColor, 40, c, card);
    // On success the controller goes back one page, which closes this one.
    connect(m_change, &QPushButton::clicked, c, [c] { c->changePassword(); });
    col->addWidget(m_change);
    if (phone)
        col->addStretch(1);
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
