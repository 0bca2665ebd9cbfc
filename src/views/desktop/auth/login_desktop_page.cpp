#include "views/desktop/auth/login_desktop_page.h"

#include "controllers/auth_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "controllers/sign_in_page_model.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_page_frame.h"
#include "views/desktop/auth/wechat_qr_sign_in.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace AccountForm;

LoginDesktopPage::LoginDesktopPage(AuthController* auth, RegisterController* registering,
    RetrievePasswordController* retrieving, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_register(registering)
    , m_retrieve(retrieving)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus); // a tap on the page takes the focus from every field
    m_model = new SignInPageModel(
        auth, [this, auth]() { return showClickCaptchaDialog(this, captchaSourceOf(auth)); }, this);
    connect(m_model, &SignInPageModel::busyChanged, this, &LoginDesktopPage::showBusy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new AccountPageFrame(this);
    column->addWidget(frame);
    m_forms = new QStackedWidget(frame->card());
    m_forms->addWidget(buildLoginForm());
    m_registerForm = PasswordForm::registration(m_register);
    m_registerForm->setObjectName(QStringLiteral("registerForm"));
    m_forms->addWidget(m_registerForm);
    m_retrieveForm = PasswordForm::retrieval(m_retrieve, true);
    m_retrieveForm->setObjectName(QStringLiteral("retrieveForm"));
    m_forms->addWidget(m_retrieveForm);
    for (PasswordForm* form : { m_registerForm, m_retrieveForm }) {
        connect(
            form, &PasswordForm::submitClicked, this, [this, form] { submitForm(form == m_registerForm); });
        connect(form, &PasswordForm::backClicked, this, [this] { setCurrentForm(FormType::login); });
    }
    frame->card()->layout()->addWidget(m_forms);
    setCurrentForm(FormType::login);
    retranslate();
}

LoginDesktopPage::~LoginDesktopPage() = default;

QWidget* LoginDesktopPage::buildLoginForm()
{
    auto* form = new QWidget();
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_loginTitle = headerLabel(form);
    m_keyedLabels.append({ m_loginTitle, QStringLiteral("login_title") });
    col->addWidget(m_loginTitle);
    col->addSpacing(40);
    m_loginPhone = new PhoneRow(form);
    col->addWidget(m_loginPhone);
    col->addSpacing(20);
    m_loginPassword = new PasswordField(QStringLiteral("password_hint"), form);
    m_loginPassword->setObjectName(QStringLiteral("passwordField"));
    connect(m_loginPassword, &PasswordField::eyeClicked, this,
        [this] { m_loginPassword->setRevealed(!m_loginPassword->revealed()); });
    col->addWidget(m_loginPassword);
    col->addSpacing(15);

    auto* links = new QHBoxLayout();
    m_trialButton = linkButton(QString(), 13, false, form);
    m_trialButton->setObjectName(QStringLiteral("trialButton"));
    connect(m_trialButton, &QPushButton::clicked, this, [this] { _handleTrialLogin(); });
    links->addWidget(m_trialButton);
    links->addStretch(1);
    m_forgotButton = linkButton(QString(), 13, false, form);
    m_forgotButton->setObjectName(QStringLiteral("forgotButton"));
    connect(
        m_forgotButton, &QPushButton::clicked, this, [this] { setCurrentForm(FormType::retrievePassword); });
    links->addWidget(m_forgotButton);
    col->addLayout(links);
    col->addSpacing(30);

    m_loginButton
        = new BusyButton(QStringLiteral("password_login"), AppThemeExtension::current().accentColor, form);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setFixedHeight(40);
    m_loginButton->setLeadIcon(BusyButton::Lead::Person);
    m_loginButton->setLabelPixelSize(16);
    m_loginButton->setLabelWeight(QFont::Medium);
    connect(m_loginButton, &QPushButton::clicked, this, [this] { _handleLogin(); });
    col->addWidget(m_loginButton);
    col->addSpacing(12);
    m_wechatButton = new BusyButton(QStringLiteral("wechat_login"), QColor::fromRgba(0xFF07C160), form);
    m_wechatButton->setObjectName(QStringLiteral("wechatButton"));
    m_wechatButton->setFixedHeight(40);
    m_wechatButton->setLeadIcon(BusyButton::Lead::Wechat);
    m_wechatButton->setLabelPixelSize(16);
    m_wechatButton->setLabelWeight(QFont::Medium);
    connect(m_wechatButton, &QPushButton::clicked, this,
        [this] { WechatQrSignIn::of(this, m_auth)->_showWechatQrcodeDialog(); });
    col->addWidget(m_wechatButton);
    col->addSpacing(20);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(4);
    bottom->addStretch(1);
    m_noAccount = new QLabel(form);
    m_noAccount->setStyleSheet(
        QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(AppThemeExtension::current().textColor)));
    m_keyedLabels.append({ m_noAccount, QStringLiteral("no_account") });
    bottom->addWidget(m_noAccount);
    m_registerNow = linkButton(QString(), 15, true, form);
    m_registerNow->setObjectName(QStringLiteral("registerNow"));
    connect(m_registerNow, &QPushButton::clicked, this, [this] { setCurrentForm(FormType::register_); });
    bottom->addWidget(m_registerNow);
    bottom->addStretch(1);
    col->addLayout(bottom);
    return form;
}

QCoro::Task<void> LoginDesktopPage::submitForm(bool registering)
{
    QPointer<LoginDesktopPage> self(this);
    if (registering && m_register)
        co_await m_register->registerAccount();
    else if (!registering && m_retrieve)
        co_await m_retrieve->resetPassword();
    else
        co_return;
    if (!self)
        co_return;
    // Every press ends on the sign-in form; the other form keeps what was typed.
    SmsCodeController* c
        = registering ? static_cast<SmsCodeController*>(m_register.data()) : m_retrieve.data();
    if (c && !c->isLoading())
        setCurrentForm(FormType::login);
}

void LoginDesktopPage::retranslate()
{
    for (const auto& [label, key] : m_keyedLabels)
        label->setText(tr_(key));
    m_trialButton->setText(tr_("trial_account_login"));
    m_forgotButton->setText(tr_("forgot_password"));
    m_registerNow->setText(tr_("register_now"));
}

void LoginDesktopPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void LoginDesktopPage::setCurrentForm(FormType form)
{
    m_form = form;
    const int index = form == FormType::login ? 0 : form == FormType::register_ ? 1 : 2;
    // The card is as tall as the form it shows, not as the tallest of the three.
    for (int i = 0; i < m_forms->count(); ++i)
        m_forms->widget(i)->setSizePolicy(
            QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_forms->setCurrentIndex(index);
    m_forms->adjustSize();
}

bool LoginDesktopPage::isBusy() const
{
    return m_model->isBusy();
}

void LoginDesktopPage::showBusy(bool busy)
{
    m_loginButton->setEnabled(!busy);
    m_trialButton->setEnabled(!busy);
}

QCoro::Task<void> LoginDesktopPage::_handleLogin()
{
    co_await m_model->signIn(
        m_loginPhone->selectedKey(), m_loginPhone->field()->text(), m_loginPassword->text());
}

QCoro::Task<void> LoginDesktopPage::_handleTrialLogin()
{
    co_await m_model->trialSignIn();
}
