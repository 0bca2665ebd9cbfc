#include "controllers/auth_controller.h"

#include "controllers/auth_controller_answers.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

using AuthAnswers::textOf;

namespace
{

const char* const kNetworkError = "网络错误，请检查网络连接";

#ifndef CORVANE_DEFAULT_TRIAL_PHONE
#define CORVANE_DEFAULT_TRIAL_PHONE ""
#endif
#ifndef CORVANE_DEFAULT_TRIAL_PASSWORD
#define CORVANE_DEFAULT_TRIAL_PASSWORD ""
#endif

// The trial account is a setting: read here and nowhere else.
QString trialSetting(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

QString md5Hex(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

std::optional<int> codeOf(const nlohmann::json& body)
{
    const auto it = body.find("code");
    if (it != body.end() && it->is_number_integer())
        return it->get<int>();
    return std::nullopt;
}

QVariant codeVariant(const nlohmann::json& body)
{
    if (const auto c = codeOf(body))
        return *c;
    return QVariant();
}

// The answer's "message", else "msg", else the fallback.
QString messageOf(const nlohmann::json& body, const char* fallback)
{
    if (auto m = textOf(body, "message"))
        return *m;
    if (auto m = textOf(body, "msg"))
        return *m;
    return QString::fromUtf8(fallback);
}

nlohmann::json dataOf(const nlohmann::json& body)
{
    const auto it = body.find("data");
    return it == body.end() ? nlohmann::json() : *it;
}

QVariantMap resultMap(bool success, const QString& message, const QVariant& code)
{
    return { { QStringLiteral("success"), success }, { QStringLiteral("message"), message },
        { QStringLiteral("code"), code } };
}

// The error code of a sign-in whose credentials the store did not take.
constexpr int kStoreRefusedCode = -2;

// The credentials and the phone number of a sign-in, each write awaited in
// order (the password only for a password sign-in). A credential the store
// does not take ends it and what was written goes again, the phone number
// back to what it was: an account stored by halves would start signed in
// with every request refused. `storage` outlives the controllers.
QCoro::Task<bool> storeSignIn(
    StorageService& storage, QString token, QString token2, QString phone, std::optional<QString> password)
{
    const std::optional<QString> previousPhone = storage.getUserPhone();
    bool stored = co_await storage.saveToken(token);
    if (stored)
        stored = co_await storage.saveToken2(token2);
    if (stored) {
        co_await storage.saveUserPhone(phone);
        if (password)
            stored = co_await storage.saveUserPassword(*password);
    }
    if (stored)
        co_return true;
    co_await storage.removeCredentials();
    if (previousPhone)
        co_await storage.saveUserPhone(*previousPhone);
    else
        co_await storage.removeUserPhone();
    co_return false;
}

}

AuthController::AuthController()
    : AuthController(StorageService::instance(), ApiService::instance())
{
}

AuthController::AuthController(StorageService& storage, ApiService& api)
    : m_storage(storage)
    , m_api(api)
{
}

AuthController::~AuthController() = default;

void AuthController::onInit()
{
    _checkLoginStatus();
    // The service client gave the stored account up: its broker session ends
    // with it, while the in-memory state stays until the next start.
    connect(&m_api, &ApiService::accountCleared, this, [] { disconnectBroker(); });
}

void AuthController::_checkLoginStatus()
{
    bool loggedIn = m_storage.getLoginStatus();
    QString phone = m_userPhone;
    if (const auto stored = m_storage.getUserPhone())
        phone = *stored;
    if (loggedIn && m_storage.credentialsReady() && !m_storage.credentialError().isEmpty()) {
        _giveUpUnreadableAccount();
        loggedIn = false;
    }
    setSignedIn(loggedIn, phone);
    if (loggedIn && !m_storage.credentialsReady()) {
        auto later = _checkCredentialsOnceRead();
        Q_UNUSED(later);
    }
}

void AuthController::_giveUpUnreadableAccount()
{
    // The account's tokens are in a credential store that cannot be read
    // now: said once here. The stored account stays for a start at which the
    // store answers again.
    qDebug().noquote() << "凭据不可读，未恢复登录状态: " + m_storage.credentialError();
    ToastUtil::showError(tr_("credential_store_unreadable"));
}

QCoro::Task<void> AuthController::_checkCredentialsOnceRead()
{
    QPointer<AuthController> self(this);
    const bool credentialsRead = co_await m_storage.credentialsLoaded();
    if (!credentialsRead || !self || !m_isLoggedIn || m_storage.credentialError().isEmpty())
        co_return;
    _giveUpUnreadableAccount();
    setSignedIn(false, m_userPhone);
}

QString AuthController::trialPhoneNumber()
{
    return trialSetting("CORVANE_TRIAL_PHONE", CORVANE_DEFAULT_TRIAL_PHONE);
}

QCoro::Task<QVariantMap> AuthController::trialLoginV2(QString captchaId, nlohmann::json dots)
{
    co_return co_await loginV2(std::move(captchaId), std::move(dots),
        trialSetting("CORVANE_TRIAL_PASSWORD", CORVANE_DEFAULT_TRIAL_PASSWORD), trialPhoneNumber());
}

QCoro::Task<Result<nlohmann::json>> AuthController::fetchCaptcha()
{
    return m_api.getCaptchaV2();
}

QCoro::Task<QVariantMap> AuthController::loginV2(
    QString captchaId, nlohmann::json dots, QString password, QString phoneNumber)
{
    QPointer<AuthController> self(this);
    const QString hashed = md5Hex(password);
    const ApiResult result = co_await m_api.loginV2(captchaId, dots, hashed, phoneNumber);
    if (!self)
        co_return QVariantMap();

    auto networkFailure = [](const QString& error) {
        QVariantMap m = resultMap(false, QString::fromUtf8(kNetworkError), -1);
        m.insert(QStringLiteral("error"), error);
        return m;
    };
    if (!result.ok())
        co_return networkFailure(result.error());

    const nlohmann::json& body = result.value();
    const auto code = codeOf(body);
    if (code == 0) {
        const nlohmann::json data = dataOf(body);
        const auto token = textOf(data, "tokenString");
        const auto token2 = textOf(data, "tokenString2");
        if (!token || !token2)
            co_return networkFailure(QStringLiteral("登录应答缺少 tokenString 或 tokenString2"));
        // The broker signs in with the password.
        StorageService& storage = m_storage;
        const bool stored = co_await storeSignIn(storage, QStringLiteral("Bearer ") + *token,
            QStringLiteral("Bearer ") + *token2, phoneNumber, password);
        if (!self)
            co_return QVariantMap();
        if (!stored) {
            QVariantMap m = resultMap(false, tr_("credential_store_not_saved"), -1);
            m.insert(QStringLiteral("error"), storage.credentialError());
            co_return m;
        }
        co_await m_storage.saveLoginStatus();
        if (!self)
            co_return QVariantMap();
        setSignedIn(true, phoneNumber);
        bindGetuiAliasAfterLogin(phoneNumber); // alongside, not awaited
        co_return resultMap(true, QStringLiteral("登录成功"), 0);
    }
    if (code == 5005)
        co_return resultMap(false, QStringLiteral("验证码错误"), 5005);
    if (code == 5006)
        co_return resultMap(false, QStringLiteral("密码错误"), 5006);
    co_return resultMap(false, messageOf(body, "登录失败，请重试"), codeVariant(body));
}

void AuthController::setLoginStatus(const QString& phoneNumber)
{
    setSignedIn(true, phoneNumber);
}

QCoro::Task<Result<void>> AuthController::runSignInFollowUp(QString phoneNumber)
{
    QPointer<AuthController> self(this);
    auto* devices = Registry::instance().find<DeviceController>();
    if (!devices)
        co_return Result<void>::failure(QStringLiteral("DeviceController 未注册"));
    co_await devices->refreshDevices();
    if (!self)
        co_return Result<void>::failure(QStringLiteral("AuthController 已释放"));

    auto* groups = Registry::instance().find<GroupController>();
    if (!groups)
        co_return Result<void>::failure(QStringLiteral("GroupController 未注册"));
    co_await groups->loadGroups();
    if (!self)
        co_return Result<void>::failure(QStringLiteral("AuthController 已释放"));

    const auto last = m_storage.getLastLoggedInPhone();
    if (!last || *last != phoneNumber) {
        devices = Registry::instance().find<DeviceController>();
        if (!devices)
            co_return Result<void>::failure(QStringLiteral("DeviceController 未注册"));
        const auto cards = co_await devices->addAllDevicesToHomeCards();
        if (!self)
            co_return Result<void>::failure(QStringLiteral("AuthController 已释放"));
        if (!cards)
            co_return Result<void>::failure(cards.error());
        co_await m_storage.saveLastLoggedInPhone(phoneNumber);
    }
    co_return Result<void>::success();
}

QCoro::Task<bool> AuthController::sendWechatBindSms(QString phoneNumber)
{
    if (m_wechatTempToken.isEmpty()) {
        setWechatErrorMessage(QStringLiteral("临时Token无效"));
        co_return false;
    }
    QPointer<AuthController> self(this);
    setWechatLoginStatus(QStringLiteral("bindphone_sms_sent"));
    const ApiResult result = co_await m_api.wechatBindPhoneSms(phoneNumber, m_wechatTempToken);
    if (!self)
        co_return false;
    if (result.ok() && codeOf(result.value()) == 0) {
        if (const auto id = textOf(dataOf(result.value()), "safetyId")) {
            setWechatSafetyId(*id);
            co_return true;
        }
    } else if (result.ok()) {
        setWechatErrorMessage(messageOf(result.value(), "发送验证码失败"));
        setWechatLoginStatus(QStringLiteral("need_bind_phone"));
        co_return false;
    }
    // No answer, or a success without its safety id.
    setWechatErrorMessage(QString::fromUtf8(kNetworkError));
    setWechatLoginStatus(QStringLiteral("need_bind_phone"));
    co_return false;
}

QCoro::Task<QVariantMap> AuthController::verifyWechatBindPhone(QString phoneNumber, QString smsCode)
{
    if (m_wechatTempToken.isEmpty() || m_wechatSafetyId.isEmpty())
        co_return QVariantMap { { QStringLiteral("success"), false },
            { QStringLiteral("message"), QStringLiteral("临时Token或验证码ID无效") } };
    QPointer<AuthController> self(this);
    setWechatLoginStatus(QStringLiteral("bindphone_verifying"));
    const ApiResult result
        = co_await m_api.wechatBindPhoneVerify(phoneNumber, m_wechatSafetyId, smsCode, m_wechatTempToken);
    if (!self)
        co_return QVariantMap();
    if (result.ok() && codeOf(result.value()) != 0) {
        const QString message = messageOf(result.value(), "验证码错误");
        setWechatLoginStatus(QStringLiteral("need_bind_phone"));
        setWechatErrorMessage(message);
        co_return resultMap(false, message, codeVariant(result.value()));
    }
    if (result.ok()) {
        const auto phone = co_await _processWechatLoginSuccess(dataOf(result.value()));
        if (!self)
            co_return QVariantMap();
        if (phone) {
            QVariantMap m = resultMap(true, QStringLiteral("绑定成功"), 0);
            m.insert(QStringLiteral("phoneNumber"), phone.value());
            co_return m;
        }
        if (phone.code() == kStoreRefusedCode) {
            setWechatLoginStatus(QStringLiteral("need_bind_phone"));
            setWechatErrorMessage(phone.error());
            co_return resultMap(false, phone.error(), -1);
        }
    }
    setWechatLoginStatus(QStringLiteral("need_bind_phone"));
    setWechatErrorMessage(QString::fromUtf8(kNetworkError));
    co_return resultMap(false, QString::fromUtf8(kNetworkError), -1);
}

QCoro::Task<Result<QString>> AuthController::completeTokenSignIn(nlohmann::json data, QString provider,
    void (AuthController::*setStatus)(const QString&), bool followUpMustSucceed)
{
    const auto phone = textOf(data, "phoneNumber");
    const auto token = textOf(data, "tokenString");
    const auto token2 = textOf(data, "tokenString2");
    if (!phone || !token || !token2)
        co_return Result<QString>::failure(
            provider + QStringLiteral("登录应答缺少 phoneNumber、tokenString 或 tokenString2"));
    QPointer<AuthController> self(this);
    StorageService& storage = m_storage; // outlives this controller
    // No password: the broker then signs in with the phone number.
    const bool stored = co_await storeSignIn(storage, QStringLiteral("Bearer ") + *token,
        QStringLiteral("Bearer ") + *token2, *phone, std::nullopt);
    if (!stored) {
        qDebug().noquote() << provider + QStringLiteral("登录凭据未保存: ") + storage.credentialError();
        co_return Result<QString>::failure(tr_("credential_store_not_saved"), kStoreRefusedCode);
    }
    co_await storage.saveLoginStatus();
    if (!self)
        co_return Result<QString>::failure(QStringLiteral("AuthController 已释放"));
    setSignedIn(true, *phone);
    (this->*setStatus)(QStringLiteral("success"));
    bindGetuiAliasAfterLogin(*phone); // alongside, not awaited
    const auto followUp = co_await runSignInFollowUp(*phone);
    if (self && !followUp) {
        qDebug().noquote() << "刷新设备列表失败: " + followUp.error();
        if (followUpMustSucceed)
            co_return Result<QString>::failure(followUp.error());
    }
    co_return Result<QString>::success(*phone);
}

QCoro::Task<Result<QString>> AuthController::_processWechatLoginSuccess(nlohmann::json data)
{
    return completeTokenSignIn(
        std::move(data), QStringLiteral("微信"), &AuthController::setWechatLoginStatus);
}

QCoro::Task<Result<QString>> AuthController::completeWechatQrSignIn(nlohmann::json data)
{
    return completeTokenSignIn(
        std::move(data), QStringLiteral("微信"), &AuthController::setWechatLoginStatus, true);
}

QCoro::Task<Result<nlohmann::json>> AuthController::getWechatQrcode()
{
    co_return co_await m_api.getWechatQrcode();
}

QCoro::Task<Result<nlohmann::json>> AuthController::pollWechatQrcode(QString sceneId)
{
    co_return co_await m_api.pollWechatQrcode(sceneId);
}

void AuthController::resetWechatLoginState()
{
    setWechatLoginStatus(QString());
    setWechatTempToken(QString());
    setWechatNickName(QString());
    setWechatAvatarUrl(QString());
    setWechatErrorMessage(QString());
    setWechatSafetyId(QString());
}

void AuthController::resetHuaweiLoginState()
{
    setHuaweiLoginStatus(QString());
    setHuaweiErrorMessage(QString());
}

QCoro::Task<void> AuthController::logout()
{
    QPointer<AuthController> self(this);
    co_await m_storage.clearAll();
    if (!self)
        co_return;
    setSignedIn(false, QString());
    resetWechatLoginState();
    resetHuaweiLoginState();

    QStringList errors;
    try {
        if (auto* devices = Registry::instance().find<DeviceController>())
            devices->clearDevices();
        else
            errors << QStringLiteral("DeviceController 未注册");
        if (auto* groups = Registry::instance().find<GroupController>())
            groups->clearGroups();
        else
            errors << QStringLiteral("GroupController 未注册");
    } catch (const std::exception& e) {
        errors << QString::fromUtf8(e.what());
    }
    if (!errors.isEmpty())
        qDebug().noquote() << "清空设备列表和分组列表失败: " + errors.join(QStringLiteral(", "));
    disconnectBroker();
    Router::offAllNamed(QStringLiteral("/login"));
}

void AuthController::disconnectBroker()
{
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->disconnect();
}

void AuthController::setSignedIn(bool loggedIn, const QString& phone)
{
    if (m_isLoggedIn != loggedIn) {
        m_isLoggedIn = loggedIn;
        emit isLoggedInChanged(loggedIn);
    }
    if (m_userPhone != phone) {
        m_userPhone = phone;
        emit userPhoneChanged(phone);
    }
}

#define CORVANE_AUTH_SETTER(Setter, member, signal)                                                          \
    void AuthController::Setter(const QString& v)                                                            \
    {                                                                                                        \
        if (member == v)                                                                                     \
            return;                                                                                          \
        member = v;                                                                                          \
        emit signal(v);                                                                                      \
    }

CORVANE_AUTH_SETTER(setWechatLoginStatus, m_wechatLoginStatus, wechatLoginStatusChanged)
CORVANE_AUTH_SETTER(setWechatTempToken, m_wechatTempToken, wechatTempTokenChanged)
CORVANE_AUTH_SETTER(setWechatNickName, m_wechatNickName, wechatNickNameChanged)
CORVANE_AUTH_SETTER(setWechatAvatarUrl, m_wechatAvatarUrl, wechatAvatarUrlChanged)
CORVANE_AUTH_SETTER(setWechatErrorMessage, m_wechatErrorMessage, wechatErrorMessageChanged)
CORVANE_AUTH_SETTER(setWechatSafetyId, m_wechatSafetyId, wechatSafetyIdChanged)
CORVANE_AUTH_SETTER(setHuaweiLoginStatus, m_huaweiLoginStatus, huaweiLoginStatusChanged)
CORVANE_AUTH_SETTER(setHuaweiErrorMessage, m_huaweiErrorMessage, huaweiErrorMessageChanged)

#undef CORVANE_AUTH_SETTER
