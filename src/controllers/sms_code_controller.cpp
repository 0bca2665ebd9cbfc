/*
 * Drives forms confirmed by an SMS code: it awaits the code request, keeps the returned safety id,
 * blocks repeats with a countdown and judges the submit's answer. requestCode and submit take a
 * request task from the caller and turn its outcome into toasts and the loading flag, reading the
 * JSON through answerCode and refusalMessage. PasswordFormController adds the phone, country and
 * password fields, with mayRequestCode as the check before a code request and firstFormError as
 * the check before a submit. The order matters, since firstFormError wants the safety id that a
 * successful code request stores.
 */
#include "controllers/sms_code_controller.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace
{

// Gives -1 when "code" is missing or not an integer, so a malformed answer is never taken for
// success; the text "0" also gives -1.
int answerCode(const nlohmann::json& body)
{
    const auto it = body.find("code");
    return it != body.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// The answer's "message" when it is text, else the failure key's text.
QString refusalMessage(const nlohmann::json& body, const QString& failureKey)
{
    const auto it = body.find("message");
    // The type is tested first because get<std::string>() throws on a value that is not text.
    if (it != body.end() && it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return tr_(failureKey);
}

}

SmsCodeController::SmsCodeController(std::chrono::milliseconds tick, QObject* parent)
    : QObject(parent)
    , m_tick(tick)
{
}

SmsCodeController::~SmsCodeController() = default;

void SmsCodeController::setVerificationCode(const QString& code)
{
    if (m_verificationCode == code)
        return;
    m_verificationCode = code;
    emit verificationCodeChanged(code);
}

void SmsCodeController::setSafetyId(const QString& id)
{
    if (m_safetyId == id)
        return;
    m_safetyId = id;
    emit safetyIdChanged(id);
}

void SmsCodeController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(loading);
}

void SmsCodeController::setCountdown(int seconds)
{
    if (m_countdown == seconds)
        return;
    m_countdown = seconds;
    emit countdownChanged(seconds);
}

void SmsCodeController::startCountdown()
{
    // Restarting while the count still stands at 60 emits nothing, as the setter signals only a
    // change.
    setCountdown(kCountdownStart);
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
    }
    m_timer = new QTimer(this);
    m_timer->setInterval(m_tick);
    connect(m_timer, &QTimer::timeout, this, &SmsCodeController::tickCountdown);
    m_timer->start();
}

void SmsCodeController::tickCountdown()
{
    // From 60, the first 59 ticks bring the count down to 1 and the 60th ends it at 0.
    if (m_countdown > 1) {
        setCountdown(m_countdown - 1);
        return;
    }
    if (m_timer) {
        m_timer->stop();
        // This slot runs inside the timer's own timeout signal, so deleting the timer at once
        // would destroy the sender while it is still emitting.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Comes after the timer is dropped: a listener that reacts to 0 by calling startCountdown gets
    // a fresh timer that nothing here stops afterwards.
    setCountdown(0);
}

// Only the timer goes; the count keeps its last value and no signal is emitted.
void SmsCodeController::onClose()
{
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
}

QString SmsCodeController::md5Hex(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QCoro::Task<void> SmsCodeController::requestCode(
    QCoro::Task<Result<nlohmann::json>> request, QString failureKey)
{
    QPointer<SmsCodeController> self(this);
    setLoading(true);
    const Result<nlohmann::json> result = co_await std::move(request);
    // The controller may have been destroyed during the wait; its members, the loading flag
    // included, must not be touched then.
    if (!self)
        co_return;
    QString failure;
    if (!result.ok()) {
        failure = result.error();
    } else if (answerCode(result.value()) == 0) {
        const auto& body = result.value();
        const auto data = body.find("data");
        // The key is checked before it is read because the const operator[] of the JSON library
        // must not be used with a missing key.
        if (data != body.end() && data->is_object() && data->contains("SafetyID")
            && (*data)["SafetyID"].is_string()) {
            setSafetyId(QString::fromStdString((*data)["SafetyID"].get<std::string>()));
            startCountdown();
            ToastUtil::showSuccess(tr_("get_verification_code"));
            setLoading(false);
            co_return;
        }
        // Code 0 without a text id counts as a failure: a submit could not be confirmed without
        // the id. No countdown starts, so the user can ask again at once.
        failure = QStringLiteral("SafetyID 缺失");
    } else {
        ToastUtil::showError(refusalMessage(result.value(), failureKey));
        setLoading(false);
        co_return;
    }
    // Reached by a failed request and by a missing id; a refusal with another code has already
    // returned with its own text.
    ToastUtil::showError(tr_(failureKey) + QStringLiteral(": ") + failure);
    setLoading(false);
}

QCoro::Task<bool> SmsCodeController::submit(QCoro::Task<Result<nlohmann::json>> request, SubmitTexts texts)
{
    QPointer<SmsCodeController> self(this);
    setLoading(true);
    const Result<nlohmann::json> result = co_await std::move(request);
    if (!self)
        co_return false;
    // Cleared before the verdict, so the caller's success steps run with the loading flag off.
    setLoading(false);
    if (!result.ok()) {
        ToastUtil::showError(tr_(texts.failureKey) + QStringLiteral(": ") + result.error());
        co_return false;
    }
    const int code = answerCode(result.value());
    if (code == 0)
        co_return true;
    // A known code takes its own translated text even when the answer carries a message; the first
    // matching pair wins. A malformed answer arrives here as -1.
    for (const auto& [known, key] : texts.knownCodes) {
        if (known == code) {
            ToastUtil::showError(tr_(key));
            co_return false;
        }
    }
    ToastUtil::showError(refusalMessage(result.value(), texts.failureKey));
    co_return false;
}

// ---- PasswordFormController ----

const QList<QPair<QString, QString>>& PasswordFormController::countryCodes()
{
    // Built once on first use and kept for the whole run, which is why a reference to it can be
    // returned.
    static const QList<QPair<QString, QString>> codes = {
        { QStringLiteral("country_code_86"), QStringLiteral("+86") },
        { QStringLiteral("country_code_852"), QStringLiteral("+852") },
        { QStringLiteral("country_code_853"), QStringLiteral("+853") },
        { QStringLiteral("country_code_886"), QStringLiteral("+886") },
    };
    return codes;
}

void PasswordFormController::setPhoneNumber(const QString& phone)
{
    if (m_phoneNumber == phone)
        return;
    m_phoneNumber = phone;
    emit phoneNumberChanged(phone);
}

void PasswordFormController::setPassword(const QString& password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged(password);
}

void PasswordFormController::setConfirmPassword(const QString& password)
{
    if (m_confirmPassword == password)
        return;
    m_confirmPassword = password;
    emit confirmPasswordChanged(password);
}

void PasswordFormController::setPasswordVisible(bool visible)
{
    if (m_passwordVisible == visible)
        return;
    m_passwordVisible = visible;
    emit isPasswordVisibleChanged(visible);
}

void PasswordFormController::setConfirmPasswordVisible(bool visible)
{
    if (m_confirmVisible == visible)
        return;
    m_confirmVisible = visible;
    emit isConfirmPasswordVisibleChanged(visible);
}

// The key is stored unchecked; one that is not in countryCodes() is later dialled as 86.
void PasswordFormController::setSelectedCountryCode(const QString& key)
{
    if (m_selectedCountryCode == key)
        return;
    m_selectedCountryCode = key;
    emit selectedCountryCodeChanged(key);
}

QString PasswordFormController::countryDigits() const
{
    return dialDigits(m_selectedCountryCode);
}

QString PasswordFormController::dialDigits(const QString& countryKey)
{
    // The start value is the fallback: it stays when no key in the table matches.
    QString dialling = QStringLiteral("+86");
    for (const auto& [key, code] : countryCodes())
        if (key == countryKey)
            dialling = code;
    // Keeps the ASCII digits only, so "+852" becomes "852".
    QString digits;
    for (const QChar c : dialling)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// For "country_code_86" and "1234" this gives "861234", while accountPhone gives "1234"; for the
// other listed countries the two agree.
QString PasswordFormController::internationalPhone() const
{
    return countryDigits() + m_phoneNumber.trimmed();
}

QString PasswordFormController::accountPhone() const
{
    const QString digits = countryDigits();
    return digits == QLatin1String("86") ? m_phoneNumber.trimmed() : digits + m_phoneNumber.trimmed();
}

bool PasswordFormController::mayRequestCode() const
{
    if (countdown() > 0)
        return false;
    if (m_phoneNumber.trimmed().isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        return false;
    }
    return true;
}

// Returns the key without showing it, unlike mayRequestCode, which raises its own toast. The
// checks stop at the first failure, so their order decides what the user sees.
std::optional<QString> PasswordFormController::firstFormError() const
{
    const QString password = m_password.trimmed();
    if (m_phoneNumber.trimmed().isEmpty())
        return QStringLiteral("phone_empty");
    if (password.size() < 6)
        return QStringLiteral("password_length_error");
    // Both sides are trimmed, so "abcdef " and "abcdef" match.
    if (m_confirmPassword.trimmed() != password)
        return QStringLiteral("password_not_match");
    if (verificationCode().trimmed().size() != 6)
        return QStringLiteral("verification_code_length_error");
    // Six typed characters are not enough: without a stored safety id the code belongs to no
    // request.
    if (safetyId().isEmpty())
        return QStringLiteral("verification_code_not_fetched");
    return std::nullopt;
}
