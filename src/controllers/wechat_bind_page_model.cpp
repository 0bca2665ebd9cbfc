/*
 * Runs the two steps of binding a phone to a WeChat sign-in: requesting the SMS code and verifying
 * it. Both check the typed text before they raise their busy flag, then await the account
 * controller and report the result in a toast. After each await the model's QPointer is tested,
 * because the page may have closed. The code button's state follows from the sending flag and the
 * countdown together.
 */
#include "controllers/wechat_bind_page_model.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/sms_code_controller.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QTimer>

namespace
{
// Shared by all models and read when a countdown starts; a timer already running keeps its
// interval.
int g_countdownTickMs = 1000;
}

void WechatBindPageModel::setCountdownTick(int ms)
{
    g_countdownTickMs = ms;
}

WechatBindPageModel::WechatBindPageModel(AuthController* auth, DeviceController* devices, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_devices(devices)
    , m_countdownTimer(new QTimer(this))
{
    connect(m_countdownTimer, &QTimer::timeout, this, [this] {
        m_countdown = qMax(0, m_countdown - 1);
        // Stopped before the signal, so a countdown that a listener starts in response keeps
        // running.
        if (m_countdown == 0)
            m_countdownTimer->stop();
        emit countdownChanged(m_countdown);
    });
}

WechatBindPageModel::~WechatBindPageModel() = default;

QString WechatBindPageModel::fullPhoneNumber(const QString& countryKey, const QString& typed)
{
    // Blanks are trimmed at the ends only; those inside the number stay.
    return PasswordFormController::dialDigits(countryKey) + typed.trimmed();
}

QString WechatBindPageModel::codeButtonText() const
{
    return m_countdown > 0
        ? tr_("resend_sms_code") + QStringLiteral("(") + QString::number(m_countdown) + QStringLiteral("s)")
        : tr_("get_sms_code");
}

void WechatBindPageModel::leave()
{
    if (m_auth)
        m_auth->resetWechatLoginState();
}

void WechatBindPageModel::setBinding(bool binding)
{
    if (m_binding == binding)
        return;
    m_binding = binding;
    emit bindingChanged(binding);
}

void WechatBindPageModel::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged(sending);
}

void WechatBindPageModel::startCountdown()
{
    m_countdown = SmsCodeController::kCountdownStart;
    // Starting a running timer restarts it, so a repeated call begins a full countdown. The signal
    // below shows the start value without waiting for the first tick.
    m_countdownTimer->start(g_countdownTickMs);
    emit countdownChanged(m_countdown);
}

QCoro::Task<void> WechatBindPageModel::requestCode(QString countryKey, QString typedPhone)
{
    if (typedPhone.trimmed().isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    if (!m_auth) {
        ToastUtil::showError(tr_("bind_failed"));
        co_return;
    }
    QPointer<WechatBindPageModel> self(this);
    // The controller can go away during the await independently of this model, so it has its own
    // guard; the error text then falls back to bind_failed.
    QPointer<AuthController> auth = m_auth;
    setSending(true);
    const bool sent = co_await auth->sendWechatBindSms(fullPhoneNumber(countryKey, typedPhone));
    if (!self)
        co_return;
    if (sent) {
        ToastUtil::showSuccess(tr_("sms_sent"));
        startCountdown();
    } else {
        const QString error = auth ? auth->wechatErrorMessage() : QString();
        ToastUtil::showError(error.isEmpty() ? tr_("bind_failed") : error);
    }
    // Lowered after startCountdown(), so that after a sent code the button passes from sending
    // straight to counting down without being enabled in between.
    setSending(false);
}

QCoro::Task<void> WechatBindPageModel::bindAndSignIn(
    QString countryKey, QString typedPhone, QString typedCode)
{
    QString phone = fullPhoneNumber(countryKey, typedPhone);
    const QString code = typedCode.trimmed();
    // Tests the typed text, not phone, which already holds the country digits and would not be
    // empty.
    if (typedPhone.trimmed().isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    // Only the length is checked here; whether the six characters are right is left to the
    // verification.
    if (code.size() != 6) {
        ToastUtil::showWarning(tr_("verification_code_length_error"));
        co_return;
    }
    if (!m_auth) {
        ToastUtil::showError(tr_("bind_failed"));
        co_return;
    }
    QPointer<WechatBindPageModel> self(this);
    setBinding(true);
    // "8613812345678" becomes "13812345678", while "85291234567" stays whole. requestCode() sends
    // the number with the 86 kept.
    if (phone.startsWith(QLatin1String("86")))
        phone.remove(0, 2); // the account form: a +86 number goes without its country digits
    const QVariantMap result = co_await m_auth->verifyWechatBindPhone(phone, code);
    if (!self)
        co_return;
    if (result.value(QStringLiteral("success")).toBool()) {
        const QString message = result.value(QStringLiteral("message")).toString();
        ToastUtil::showSuccess(message.isEmpty() ? tr_("bind_success") : message);
        const QString bound = result.value(QStringLiteral("phoneNumber")).toString();
        // The controller replaces the home cards itself; this catches the case
        // where its refresh step failed before the phone was stored.
        const auto last = StorageService::instance().getLastLoggedInPhone();
        // True when no phone is stored or another one is. The cards are replaced before the phone
        // is saved: if that fails, the old value remains and a later attempt comes through here
        // again.
        if (!last || *last != bound) {
            // Without a device controller the cards are skipped, but the phone is still saved.
            if (m_devices) {
                const auto added = co_await m_devices->addAllDevicesToHomeCards();
                if (!self)
                    co_return;
                if (!added.ok()) {
                    ToastUtil::showError(tr_("bind_failed") + QStringLiteral(": ") + added.error());
                    setBinding(false);
                    co_return;
                }
            }
            co_await StorageService::instance().saveLastLoggedInPhone(bound);
            if (!self)
                co_return;
        }
        // Lowered before the route changes, as the page and this model may not outlast the
        // navigation.
        setBinding(false);
        Router::offAllNamed(QStringLiteral("/home"));
        co_return;
    }
    const QString message = result.value(QStringLiteral("message")).toString();
    ToastUtil::showError(message.isEmpty() ? tr_("bind_failed") : message);
    setBinding(false);
}
