/*
 * Builds the mobile sign-in form and forwards its sign-in clicks to SignInPageModel. The model
 * reports back through two signals: busyChanged disables the password and trial buttons, and
 * coveredChanged shows or hides a cover over the page. The links for retrieval and registration
 * open other routes. The constructor makes the widgets first and then calls retranslate(), which
 * gives the labels and links their text and runs again on a language change.
 */
#include "views/mobile/auth/login_mobile_page.h"

#include "controllers/sign_in_page_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace AccountForm;

namespace
{

// A full-width sign-in button, 50 high: its icon, 8 of space and the label
// at 16 in medium weight.
BusyButton* signInButton(
    const QString& textKey, QColor background, BusyButton::Lead icon, const char* name, QWidget* parent)
{
    auto* button = new BusyButton(textKey, background, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(ScreenUtil::hPx(50));
    button->setCompact(false);
    button->setLeadIcon(icon);
    button->setLabelPixelSize(ScreenUtil::spPx(16));
    button->setLabelWeight(QFont::Medium);
    return button;
}
}

LoginMobilePage::LoginMobilePage(AuthController* auth, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    // The model gets the captcha as a callback, so it need not know the widget that shows it; the
    // dialog function is given this page, and the source is looked up at each call.
    m_model = new SignInPageModel(
        auth, [this, auth]() { return showClickCaptchaDialog(this, captchaSourceOf(auth)); }, this);
    // showBusy uses the two buttons unchecked, so the model must not emit this before the
    // constructor has made them.
    connect(m_model, &SignInPageModel::busyChanged, this, &LoginMobilePage::showBusy);

    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    const auto scroll = MobileAccount::addScrollColumn(this, pageLayout);
    QWidget* content = scroll.content;
    QVBoxLayout* col = scroll.column;
    const Sizes sizes = Sizes::current();

    col->addSpacing(ScreenUtil::hPx(100));
    m_title = mobileTitleLabel(content);
    m_title->setAlignment(Qt::AlignCenter);
    col->addWidget(m_title);
    col->addSpacing(ScreenUtil::hPx(40) + sizes.phoneRowAbove);
    m_phone = new PhoneRow(content);
    col->addWidget(m_phone);
    col->addSpacing(ScreenUtil::hPx(5) + sizes.rowAbove);
    m_password = new PasswordField(QStringLiteral("password_hint"), content);
    m_password->setObjectName(QStringLiteral("passwordField"));
    // The tap on the eye is handled here: the page flips the field between hidden and revealed.
    connect(m_password, &PasswordField::eyeClicked, this,
        [this] { m_password->setRevealed(!m_password->revealed()); });
    col->addWidget(m_password);
    col->addSpacing(ScreenUtil::hPx(15));

    auto* links = new QHBoxLayout();
    m_trialButton = linkButton(QString(), 13, false, content);
    m_trialButton->setObjectName(QStringLiteral("trialButton"));
    connect(m_trialButton, &QPushButton::clicked, this, [this] { _handleTrialLogin(); });
    links->addWidget(m_trialButton);
    links->addStretch(1);
    m_forgotButton = linkButton(QString(), 13, false, content);
    m_forgotButton->setObjectName(QStringLiteral("forgotButton"));
    connect(m_forgotButton, &QPushButton::clicked, this,
        [] { Router::toNamed(QStringLiteral("/retrieve_password")); });
    links->addWidget(m_forgotButton);
    col->addLayout(links);
    col->addSpacing(ScreenUtil::hPx(40));

    addSignInButtons(content, col);
    addRegisterRow(content, col);
    // The stretch takes the spare height, so the form stays at the top on tall screens.
    col->addStretch(1);

    m_cover = new MobileAccount::LoadingCover(this);
    // Connected before watching starts, and then set once from isCovered(), so a cover state
    // already in force when the page opens is taken up as well.
    connect(m_model, &SignInPageModel::coveredChanged, m_cover, &MobileAccount::LoadingCover::setCovering);
    m_model->watchMobileSignIns();
    m_cover->setCovering(m_model->isCovered());
    // Must come last: it writes to the title, the links and the register row, which all have to
    // exist.
    retranslate();
}

// The password and the WeChat sign-in buttons, 12 apart.
void LoginMobilePage::addSignInButtons(QWidget* content, QVBoxLayout* col)
{
    m_loginButton = signInButton(QStringLiteral("password_login"), AppThemeExtension::current().accentColor,
        BusyButton::Lead::Person, "loginButton", content);
    // The task returned by _handleLogin() is dropped; a QCoro task starts when called and runs on
    // without being held.
    connect(m_loginButton, &QPushButton::clicked, this, [this] { _handleLogin(); });
    col->addWidget(m_loginButton);
    col->addSpacing(ScreenUtil::hPx(12));
    m_wechatButton = signInButton(QStringLiteral("wechat_login"), QColor::fromRgba(0xFF07C160),
        BusyButton::Lead::Wechat, "wechatButton", content);
    // This click goes straight to the model; no page method stands between, and showBusy leaves
    // the button enabled.
    connect(m_wechatButton, &QPushButton::clicked, m_model, &SignInPageModel::requestWechatSignIn);
    col->addWidget(m_wechatButton);
    col->addSpacing(ScreenUtil::hPx(30));
}

// "no_account" and the register-now link, centred.
void LoginMobilePage::addRegisterRow(QWidget* content, QVBoxLayout* col)
{
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(4);
    bottom->addStretch(1);
    m_noAccount = new QLabel(content);
    m_noAccount->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(AppThemeExtension::current().textColor)));
    bottom->addWidget(m_noAccount);
    m_registerNow = linkButton(QString(), 15, true, content);
    m_registerNow->setObjectName(QStringLiteral("registerNow"));
    connect(m_registerNow, &QPushButton::clicked, this, [] { Router::toNamed(QStringLiteral("/register")); });
    bottom->addWidget(m_registerNow);
    bottom->addStretch(1);
    col->addLayout(bottom);
    col->addSpacing(ScreenUtil::hPx(30));
}

LoginMobilePage::~LoginMobilePage() = default;

bool LoginMobilePage::isBusy() const
{
    return m_model->isBusy();
}

// Defined here because the header only declares BusyButton ahead; turning it into a QPushButton
// pointer needs the full class.
QPushButton* LoginMobilePage::loginButton() const
{
    return m_loginButton;
}

QPushButton* LoginMobilePage::wechatButton() const
{
    return m_wechatButton;
}

void LoginMobilePage::showBusy(bool busy)
{
    m_loginButton->setEnabled(!busy);
    m_trialButton->setEnabled(!busy);
}

QCoro::Task<void> LoginMobilePage::_handleLogin()
{
    // The fields are read at the moment of the click, so later typing does not change the request,
    // and no page member is used after the await.
    co_await m_model->signIn(m_phone->selectedKey(), m_phone->field()->text(), m_password->text());
}

QCoro::Task<void> LoginMobilePage::_handleTrialLogin()
{
    co_await m_model->trialSignIn();
}

void LoginMobilePage::retranslate()
{
    m_title->setText(tr_("login_title"));
    m_noAccount->setText(tr_("no_account"));
    m_trialButton->setText(tr_("trial_account_login"));
    m_forgotButton->setText(tr_("forgot_password"));
    m_registerNow->setText(tr_("register_now"));
}

void LoginMobilePage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}
