#include "views/desktop/auth/login_desktop_page.h"

#include "app/app_theme.h"
#include "controllers/auth_controller.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/account_form_fields.h"
#include "views/desktop/auth/click_captcha_dialog.h"
#include "views/desktop/auth/wechat_qr_sign_in.h"

#include <QCheckBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace AccountForm;

namespace {

// The left area: the background picture scaled to the area's height, darkened in the dark theme.
class BackgroundArea : public QWidget {
public:
    explicit BackgroundArea(QWidget* parent) : QWidget(parent), m_picture(QStringLiteral(":/assets/images/pc_background_image.png")) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().scaffoldBackground);
        if (!m_picture.isNull()) {
            const QSize s = m_picture.size().scaled(QSize(INT_MAX, height()), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, 0), s), m_picture);
        }
        if (AppTheme::currentIsDark())
            p.fillRect(rect(), QColor(0, 0, 0, 77));
    }

private:
    QPixmap m_picture;
};

QLabel* header(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 28px; font-weight: 700;")
                         .arg(cssColor(AppThemeExtension::current().accentColor)));
    return l;
}

QLabel* subtitle(QWidget* parent)
{
    QColor c = AppThemeExtension::current().textColor;
    c.setAlphaF(0.7);
    auto* l = new QLabel(parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(cssColor(c)));
    return l;
}

}

QString LoginDesktopPage::composePhone(const QString& countryKey, const QString& typed)
{
    QString code = QStringLiteral("+86");
    for (const auto& [key, value] : PasswordFormController::countryCodes())
        if (key == countryKey)
            code = value;
    static const QRegularExpression nonDigit(QStringLiteral("\\D"));
    const QString digits = QString(code).remove(nonDigit);
    const QString entry = typed.trimmed();
    return digits == QLatin1String("86") ? entry : digits + entry;
}

LoginDesktopPage::LoginDesktopPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page"));
    setFocusPolicy(Qt::ClickFocus); // a tap on the page takes the focus from every field
    m_auth = Registry::instance().find<AuthController>();
    m_register = Registry::instance().put(std::make_unique<RegisterController>());
    m_retrieve = Registry::instance().put(std::make_unique<RetrievePasswordController>());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new BackgroundArea(this), 3);

    auto* right = new QScrollArea(this);
    right->setWidgetResizable(true);
    right->setFrameShape(QFrame::NoFrame);
    auto* rightContent = new QWidget(right);
    rightContent->setObjectName(QStringLiteral("page"));
    auto* center = new QVBoxLayout(rightContent);
    center->addStretch(1);
    auto* card = new QWidget(rightContent);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedWidth(380);
    card->setStyleSheet(QStringLiteral("#loginCard { background: %1; border-radius: 12px; }")
                            .arg(cssColor(AppTheme::current().scaffoldBackground)));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setColor(QColor(0, 0, 0, 26));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(8);
    card->setGraphicsEffect(shadow);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(40, 40, 40, 40);
    m_forms = new QStackedWidget(card);
    m_forms->addWidget(buildLoginForm());
    m_registerForm = buildRegisterForm();
    m_forms->addWidget(m_registerForm);
    m_retrieveForm = buildRetrieveForm();
    m_forms->addWidget(m_retrieveForm);
    cardLayout->addWidget(m_forms);
    center->addWidget(card, 0, Qt::AlignHCenter);
    center->addStretch(1);
    right->setWidget(rightContent);
    row->addWidget(right, 2);
    retranslate();
}

LoginDesktopPage::~LoginDesktopPage() = default;

QWidget* LoginDesktopPage::buildLoginForm()
{
    auto* form = new QWidget();
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_loginTitle = header(form);
    m_keyedLabels.append({m_loginTitle, QStringLiteral("login_title")});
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
    connect(m_forgotButton, &QPushButton::clicked, this, [this] { setCurrentForm(FormType::retrievePassword); });
    links->addWidget(m_forgotButton);
    col->addLayout(links);
    col->addSpacing(30);

    m_loginButton = new BusyButton(QStringLiteral("password_login"), AppThemeExtension::current().accentColor, form);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setFixedHeight(40);
    connect(m_loginButton, &QPushButton::clicked, this, [this] { _handleLogin(); });
    col->addWidget(m_loginButton);
    col->addSpacing(12);
    m_wechatButton = new BusyButton(QStringLiteral("wechat_login"), QColor::fromRgba(0xFF07C160), form);
    m_wechatButton->setObjectName(QStringLiteral("wechatButton"));
    m_wechatButton->setFixedHeight(40);
    connect(m_wechatButton, &QPushButton::clicked, this, [this] { WechatQrSignIn::of(this)->_showWechatQrcodeDialog(); });
    col->addWidget(m_wechatButton);
    col->addSpacing(20);

    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(4);
    bottom->addStretch(1);
    m_noAccount = new QLabel(form);
    m_noAccount->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(cssColor(AppThemeExtension::current().textColor)));
    m_keyedLabels.append({m_noAccount, QStringLiteral("no_account")});
    bottom->addWidget(m_noAccount);
    m_registerNow = linkButton(QString(), 15, true, form);
    m_registerNow->setObjectName(QStringLiteral("registerNow"));
    connect(m_registerNow, &QPushButton::clicked, this, [this] { setCurrentForm(FormType::register_); });
    bottom->addWidget(m_registerNow);
    bottom->addStretch(1);
    col->addLayout(bottom);
    return form;
}

QWidget* LoginDesktopPage::buildRegisterForm()
{
    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("registerForm"));
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* title = header(form);
    m_keyedLabels.append({title, QStringLiteral("register_title")});
    col->addWidget(title);
    col->addSpacing(10);
    auto* sub = subtitle(form);
    m_keyedLabels.append({sub, QStringLiteral("register_subtitle")});
    col->addWidget(sub);
    col->addSpacing(40);
    auto* phone = new PhoneRow(form);
    phone->bind(m_register);
    col->addWidget(phone);
    col->addSpacing(20);
    auto* pw = new PasswordField(QStringLiteral("password_hint"), form);
    connect(pw, &QLineEdit::textChanged, m_register, &PasswordFormController::setPassword);
    connect(pw, &PasswordField::eyeClicked, m_register, [c = m_register] { c->setPasswordVisible(!c->isPasswordVisible()); });
    connect(m_register, &PasswordFormController::isPasswordVisibleChanged, pw, &PasswordField::setRevealed);
    col->addWidget(pw);
    col->addSpacing(20);
    auto* confirm = new PasswordField(QStringLiteral("confirm_password_hint"), form);
    connect(confirm, &QLineEdit::textChanged, m_register, &PasswordFormController::setConfirmPassword);
    connect(confirm, &PasswordField::eyeClicked, m_register,
            [c = m_register] { c->setConfirmPasswordVisible(!c->isConfirmPasswordVisible()); });
    connect(m_register, &PasswordFormController::isConfirmPasswordVisibleChanged, confirm, &PasswordField::setRevealed);
    col->addWidget(confirm);
    col->addSpacing(20);
    auto* code = new CodeRow(form);
    code->bind(m_register, [c = m_register] { c->getSmsVerificationCode(); });
    col->addWidget(code);
    col->addSpacing(15);
    auto* privacy = new PrivacyRow(form);
    connect(privacy->box(), &QCheckBox::toggled, m_register, &RegisterController::setPrivacyAgreed);
    col->addWidget(privacy);
    col->addSpacing(30);
    auto* submit = new BusyButton(QStringLiteral("register_button"), AppThemeExtension::current().accentColor, form);
    submit->setObjectName(QStringLiteral("registerSubmit"));
    submit->setFixedHeight(40);
    connect(m_register, &SmsCodeController::isLoadingChanged, submit, [submit](bool busy) {
        submit->setBusy(busy);
        submit->setEnabled(!busy);
    });
    QPointer<LoginDesktopPage> self(this);
    connect(submit, &QPushButton::clicked, this, [self] {
        [](QPointer<LoginDesktopPage> page) -> QCoro::Task<void> {
            if (!page || !page->m_register)
                co_return;
            co_await page->m_register->registerAccount();
            // Every press ends on the sign-in form; the registration keeps what was typed.
            if (page && page->m_register && !page->m_register->isLoading())
                page->setCurrentForm(FormType::login);
        }(self);
    });
    col->addWidget(submit);
    col->addSpacing(20);
    auto* back = new BackToLoginLink(QStringLiteral("already_have_account"), form);
    connect(back, &BackToLoginLink::clicked, this, [this] { setCurrentForm(FormType::login); });
    col->addWidget(back);
    return form;
}

QWidget* LoginDesktopPage::buildRetrieveForm()
{
    auto* form = new QWidget();
    form->setObjectName(QStringLiteral("retrieveForm"));
    auto* col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* title = header(form);
    m_keyedLabels.append({title, QStringLiteral("reset_password_title")});
    col->addWidget(title);
    col->addSpacing(40);
    auto* phone = new PhoneRow(form);
    phone->bind(m_retrieve);
    col->addWidget(phone);
    col->addSpacing(20);
    auto* pw = new PasswordField(QStringLiteral("new_password_hint"), form);
    connect(pw, &QLineEdit::textChanged, m_retrieve, &PasswordFormController::setPassword);
    connect(pw, &PasswordField::eyeClicked, m_retrieve, [c = m_retrieve] { c->setPasswordVisible(!c->isPasswordVisible()); });
    connect(m_retrieve, &PasswordFormController::isPasswordVisibleChanged, pw, &PasswordField::setRevealed);
    col->addWidget(pw);
    col->addSpacing(20);
    auto* confirm = new PasswordField(QStringLiteral("confirm_password_hint"), form);
    connect(confirm, &QLineEdit::textChanged, m_retrieve, &PasswordFormController::setConfirmPassword);
    connect(confirm, &PasswordField::eyeClicked, m_retrieve,
            [c = m_retrieve] { c->setConfirmPasswordVisible(!c->isConfirmPasswordVisible()); });
    connect(m_retrieve, &PasswordFormController::isConfirmPasswordVisibleChanged, confirm, &PasswordField::setRevealed);
    col->addWidget(confirm);
    col->addSpacing(20);
    auto* code = new CodeRow(form);
    code->bind(m_retrieve, [c = m_retrieve] { c->getSmsVerificationCode(); });
    col->addWidget(code);
    col->addSpacing(30);
    auto* submit = new BusyButton(QStringLiteral("reset_password_button"), AppThemeExtension::current().accentColor, form);
    submit->setObjectName(QStringLiteral("retrieveSubmit"));
    submit->setFixedHeight(40);
    connect(m_retrieve, &SmsCodeController::isLoadingChanged, submit, [submit](bool busy) {
        submit->setBusy(busy);
        submit->setEnabled(!busy);
    });
    QPointer<LoginDesktopPage> self(this);
    connect(submit, &QPushButton::clicked, this, [self] {
        [](QPointer<LoginDesktopPage> page) -> QCoro::Task<void> {
            if (!page || !page->m_retrieve)
                co_return;
            co_await page->m_retrieve->resetPassword();
            if (page && page->m_retrieve && !page->m_retrieve->isLoading())
                page->setCurrentForm(FormType::login);
        }(self);
    });
    col->addWidget(submit);
    col->addSpacing(20);
    auto* back = new BackToLoginLink(QStringLiteral("reset_completed"), form);
    connect(back, &BackToLoginLink::clicked, this, [this] { setCurrentForm(FormType::login); });
    col->addWidget(back);
    return form;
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

void LoginDesktopPage::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(e);
}

void LoginDesktopPage::setCurrentForm(FormType form)
{
    m_form = form;
    m_forms->setCurrentIndex(form == FormType::login ? 0 : form == FormType::register_ ? 1 : 2);
}

void LoginDesktopPage::setBusy(bool busy)
{
    m_busy = busy;
    m_loginButton->setEnabled(!busy);
    m_trialButton->setEnabled(!busy);
}

QCoro::Task<void> LoginDesktopPage::_handleLogin()
{
    QPointer<LoginDesktopPage> self(this);
    const QString entry = m_loginPhone->field()->text().trimmed();
    const QString phone = composePhone(m_loginPhone->selectedKey(), m_loginPhone->field()->text());
    const QString password = m_loginPassword->text().trimmed();
    if (entry.isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    if (password.size() < 6) {
        ToastUtil::showWarning(tr_("password_length_error"));
        co_return;
    }
    const auto captcha = co_await showClickCaptchaDialog(this);
    if (!self || !captcha)
        co_return;
    if (!m_auth) {
        ToastUtil::showError(tr_("login_failed"));
        co_return;
    }
    nlohmann::json dots = nlohmann::json::array();
    for (const QPoint& p : captcha->dots)
        dots.push_back({p.x(), p.y()});
    setBusy(true);
    const QVariantMap result = co_await m_auth->loginV2(captcha->captchaId, dots, password, phone);
    if (!self)
        co_return; // closed meanwhile: what the controller stored stays, nothing else happens
    setBusy(false);
    co_await finishSignIn(result, phone);
}

QCoro::Task<void> LoginDesktopPage::_handleTrialLogin()
{
    QPointer<LoginDesktopPage> self(this);
    const auto captcha = co_await showClickCaptchaDialog(this);
    if (!self || !captcha)
        co_return;
    if (!m_auth) {
        ToastUtil::showError(tr_("login_failed"));
        co_return;
    }
    nlohmann::json dots = nlohmann::json::array();
    for (const QPoint& p : captcha->dots)
        dots.push_back({p.x(), p.y()});
    setBusy(true);
    const QVariantMap result = co_await m_auth->trialLoginV2(captcha->captchaId, dots);
    if (!self)
        co_return;
    setBusy(false);
    co_await finishSignIn(result, AuthController::trialPhoneNumber());
}

QCoro::Task<void> LoginDesktopPage::finishSignIn(QVariantMap result, QString phone)
{
    QPointer<LoginDesktopPage> self(this);
    if (!result.value(QStringLiteral("success")).toBool()) {
        const QString message = result.value(QStringLiteral("message")).toString();
        ToastUtil::showError(message.isEmpty() ? tr_("login_failed") : message);
        co_return;
    }
    const QString message = result.value(QStringLiteral("message")).toString();
    ToastUtil::showSuccess(message.isEmpty() ? tr_("login_success") : message);
    const auto followUp = co_await m_auth->runSignInFollowUp(phone);
    if (!self)
        co_return;
    if (!followUp) {
        ToastUtil::showError(tr_("login_failed") + QStringLiteral(": ") + followUp.error());
        co_return;
    }
    Router::offAllNamed(QStringLiteral("/home"));
}
