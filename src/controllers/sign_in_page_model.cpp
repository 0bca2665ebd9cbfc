/*
 * Carries a sign-in from the typed entry to the "/home" route, and turns WeChat and Huawei state
 * changes into toasts, navigation and a covered flag. signIn and trialSignIn each build a request
 * closure for signInThroughCaptcha, which runs the captcha, sends the request under the busy flag
 * and hands the answer to finishSignIn. The page may be destroyed during a wait, so the two shared
 * coroutines hold a guarded pointer and test it before using members again. The WeChat and Huawei
 * paths skip the captcha and report back through status signals, which arrive only once
 * watchMobileSignIns has connected them.
 */
#include "controllers/sign_in_page_model.h"

#include "controllers/auth_controller.h"
#include "controllers/sms_code_controller.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/huawei_auth_service.h"
#include "translations/app_translations.h"

#include <nlohmann/json.hpp>

namespace
{
const QString kLoading = QStringLiteral("loading");
// Both compared with the reported states and written by huaweiButtonFailed, so a failed Huawei
// button ends in the same toast handler as a failed request.
const QString kError = QStringLiteral("error");
}

SignInPageModel::SignInPageModel(AuthController* auth, CaptchaStep captcha, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_captcha(std::move(captcha))
{
}

SignInPageModel::~SignInPageModel() = default;

// With "country_code_852" and " 1234 " the result is "8521234"; with "country_code_86" it is
// "1234". A key without a dialling code counts as 86, so its entry also goes out alone.
QString SignInPageModel::composePhone(const QString& countryKey, const QString& typed)
{
    const QString digits = PasswordFormController::dialDigits(countryKey);
    const QString entry = typed.trimmed();
    return digits == QLatin1String("86") ? entry : digits + entry;
}

void SignInPageModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

QCoro::Task<void> SignInPageModel::signIn(QString countryKey, QString typedPhone, QString typedPassword)
{
    const QString entry = typedPhone.trimmed();
    const QString phone = composePhone(countryKey, typedPhone);
    const QString password = typedPassword.trimmed();
    // The entry is tested rather than the composed phone, which for "country_code_852" would still
    // hold "852" when nothing was typed.
    if (entry.isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    // The trimmed text is both measured and sent: " 12345 " counts as 5 and is refused.
    if (password.size() < 6) {
        ToastUtil::showWarning(tr_("password_length_error"));
        co_return;
    }
    // Named, not a temporary of the awaited call: GCC 12 mishandles those.
    Request request = [password, phone](AuthController& auth, QString captchaId, nlohmann::json dots) {
        // The closure runs only after the captcha wait, so it owns copies of the password and
        // phone.
        return auth.loginV2(std::move(captchaId), std::move(dots), password, phone);
    };
    co_await signInThroughCaptcha(phone, std::move(request));
}

QCoro::Task<void> SignInPageModel::trialSignIn()
{
    Request request = [](AuthController& auth, QString captchaId, nlohmann::json dots) {
        return auth.trialLoginV2(std::move(captchaId), std::move(dots));
    };
    // The trial request itself takes no phone; this number only reaches the follow-up after a
    // successful sign-in.
    co_await signInThroughCaptcha(AuthController::trialPhoneNumber(), std::move(request));
}

QCoro::Task<void> SignInPageModel::signInThroughCaptcha(QString phone, Request request)
{
    QPointer<SignInPageModel> self(this);
    if (!m_captcha)
        co_return;
    const CaptchaStep step = m_captcha; // its closure outlives the dialog (the page may close)
    const auto captcha = co_await step();
    // A cancelled captcha ends silently: no toast, and the busy flag was never raised.
    if (!self || !captcha)
        co_return;
    // Tested after the captcha because the controller may have gone while the dialog was open; the
    // guarded pointer is null then.
    if (!m_auth) {
        ToastUtil::showError(tr_("login_failed"));
        co_return;
    }
    // Starting from an array keeps an empty click list as [] instead of null. Clicks at (10, 20)
    // and (30, 40) become [[10,20],[30,40]].
    nlohmann::json dots = nlohmann::json::array();
    for (const QPoint& p : captcha->dots)
        dots.push_back({ p.x(), p.y() });
    setBusy(true);
    const QVariantMap result = co_await request(*m_auth, captcha->captchaId, std::move(dots));
    if (!self)
        co_return; // the page closed meanwhile: what the controller stored stays, nothing else happens
    // Busy covers the request alone; the follow-up in finishSignIn runs with the flag already
    // cleared.
    setBusy(false);
    co_await finishSignIn(result, phone);
}

QCoro::Task<void> SignInPageModel::finishSignIn(QVariantMap result, QString phone)
{
    QPointer<SignInPageModel> self(this);
    // A result without "success" reads as false and is treated as a refusal.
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
    // The success toast is already out here, so a failed follow-up adds an error toast and leaves
    // the user on the page.
    if (!followUp) {
        ToastUtil::showError(tr_("login_failed") + QStringLiteral(": ") + followUp.error());
        co_return;
    }
    Router::offAllNamed(QStringLiteral("/home"));
}

// Each call adds its own pair of connections, so a second call would show every error toast twice.
void SignInPageModel::watchMobileSignIns()
{
    if (!m_auth)
        return;
    const auto refreshCover = [this] {
        const bool covered = isCovered();
        // The two states share one flag: if WeChat stops loading while Huawei still loads, the
        // page stays covered and no signal goes out.
        if (covered == m_covered)
            return;
        m_covered = covered;
        emit coveredChanged(covered);
    };
    connect(m_auth, &AuthController::wechatLoginStatusChanged, this, [this, refreshCover](const QString& v) {
        refreshCover();
        if (v == QLatin1String("need_bind_phone")) {
            if (Router::currentRoute() == QLatin1String("/login"))
                Router::toNamed(QStringLiteral("/wechat_bind_phone"));
        } else if (v == kError && !m_auth->wechatErrorMessage().isEmpty()) {
            ToastUtil::showError(m_auth->wechatErrorMessage());
        }
    });
    connect(m_auth, &AuthController::huaweiLoginStatusChanged, this, [this, refreshCover](const QString& v) {
        refreshCover();
        if (v == kError && !m_auth->huaweiErrorMessage().isEmpty())
            ToastUtil::showError(m_auth->huaweiErrorMessage());
    });
    // Takes the starting value without emitting, so a page that opens during a running sign-in has
    // to ask isCovered() itself.
    m_covered = isCovered();
}

bool SignInPageModel::isCovered() const
{
    return m_auth && (m_auth->wechatLoginStatus() == kLoading || m_auth->huaweiLoginStatus() == kLoading);
}

void SignInPageModel::requestWechatSignIn()
{
    if (m_auth)
        m_auth->wechatLoginMobile();
}

void SignInPageModel::huaweiButtonSucceeded(const HuaweiAuthResult& result)
{
    if (!m_auth)
        return;
    // An authorisation code from the button is used directly; without one the controller starts
    // its own Huawei sign-in.
    if (!result.authorizationCode.isEmpty())
        m_auth->handleHuaweiButtonLogin(result);
    else
        m_auth->huaweiLoginMobile();
}

void SignInPageModel::huaweiButtonFailed(const HuaweiLoginException& error)
{
    if (!m_auth)
        return;
    // Cancelling is no error: the state is reset and no error text is set.
    if (error.cancelled) {
        m_auth->resetHuaweiLoginState();
        return;
    }
    // The text is set before the status because the status handler reads it to build its toast.
    // Code "12" with message "denied" gives "[12] denied".
    m_auth->setHuaweiErrorMessage(QStringLiteral("[%1] %2").arg(error.code, error.message));
    m_auth->setHuaweiLoginStatus(kError);
}
