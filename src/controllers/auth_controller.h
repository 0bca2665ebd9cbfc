#pragma once

#include "platform/result.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <functional>

class ApiService;
class StorageService;
struct HuaweiAuthResult;

// The account state of the running application: whether an account is signed
// in and its phone number, plus the transient state of the WeChat and Huawei
// sign-ins. It signs in with a password (also as the trial account),
// completes the WeChat and Huawei sign-ins, and signs out.
//
// Result maps of the sign-in operations: "success" (bool), "message" (a fixed
// Chinese text for a toast), "code" (the service's code, -1 after a network
// failure), plus "error" after a network failure, "phoneNumber" after a
// successful binding and "status" from the Huawei code sign-in.
//
// Every sign-out path (logout, the cleared account of the service client)
// also ends the broker session, so the old account's notices stop arriving.
class AuthController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QString userPhone READ userPhone NOTIFY userPhoneChanged)
    Q_PROPERTY(QString wechatLoginStatus READ wechatLoginStatus WRITE setWechatLoginStatus NOTIFY
            wechatLoginStatusChanged)
    Q_PROPERTY(
        QString wechatTempToken READ wechatTempToken WRITE setWechatTempToken NOTIFY wechatTempTokenChanged)
    Q_PROPERTY(
        QString wechatNickName READ wechatNickName WRITE setWechatNickName NOTIFY wechatNickNameChanged)
    Q_PROPERTY(
        QString wechatAvatarUrl READ wechatAvatarUrl WRITE setWechatAvatarUrl NOTIFY wechatAvatarUrlChanged)
    Q_PROPERTY(QString wechatErrorMessage READ wechatErrorMessage WRITE setWechatErrorMessage NOTIFY
            wechatErrorMessageChanged)
    Q_PROPERTY(
        QString wechatSafetyId READ wechatSafetyId WRITE setWechatSafetyId NOTIFY wechatSafetyIdChanged)
    Q_PROPERTY(QString huaweiLoginStatus READ huaweiLoginStatus WRITE setHuaweiLoginStatus NOTIFY
            huaweiLoginStatusChanged)
    Q_PROPERTY(QString huaweiErrorMessage READ huaweiErrorMessage WRITE setHuaweiErrorMessage NOTIFY
            huaweiErrorMessageChanged)
public:
    // Takes the StorageService and ApiService instances installed at that moment.
    AuthController();
    AuthController(StorageService& storage, ApiService& api);
    ~AuthController() override;

    // _checkLoginStatus(); the service client's cleared account ends the broker session.
    void onInit();
    void onClose() { }
    // The flag from the stored "is_logged_in", the phone from "user_phone";
    // an account whose credential entries cannot be read is not signed in
    // (decided once they have been read, when that is still to come).
    void _checkLoginStatus();

    bool isLoggedIn() const { return m_isLoggedIn; }
    QString userPhone() const { return m_userPhone; }

    // ---- password sign-in ----
    // The click captcha the sign-in needs (ApiService::getCaptchaV2).
    QCoro::Task<Result<nlohmann::json>> fetchCaptcha();
    // password: as typed, trimmed by the page; dots: [x, y] integer pairs in
    // click order. Never fails; stores nothing unless the service says 0.
    QCoro::Task<QVariantMap> loginV2(
        QString captchaId, nlohmann::json dots, QString password, QString phoneNumber);
    // loginV2 with the trial account, whose phone number and password are
    // settings: CORVANE_TRIAL_PHONE and CORVANE_TRIAL_PASSWORD.
    QCoro::Task<QVariantMap> trialLoginV2(QString captchaId, nlohmann::json dots);
    // The trial account's phone number (for the last-signed-in comparison).
    static QString trialPhoneNumber();
    void setLoginStatus(const QString& phoneNumber);

    // The follow-up of every sign-in: devices and limits reloaded, groups
    // loaded, and when the phone number differs from the stored last one (or
    // none is stored), every device on the home cards and the number stored.
    // The error says which step failed and ends the follow-up.
    QCoro::Task<Result<void>> runSignInFollowUp(QString phoneNumber);

    // ---- WeChat ----
    QCoro::Task<bool> sendWechatBindSms(QString phoneNumber);
    QCoro::Task<QVariantMap> verifyWechatBindPhone(QString phoneNumber, QString smsCode);
    // Stores the tokens (no password), signs in, runs the follow-up (whose
    // failure is only logged); yields the phone number. Fails when one of
    // "phoneNumber", "tokenString", "tokenString2" is not a text.
    QCoro::Task<Result<QString>> _processWechatLoginSuccess(nlohmann::json data);
    // The same for the QR sign-in, whose page opens "/home" only on success:
    // a failed follow-up fails it too, with the follow-up's error (the stored
    // tokens and the sign-in state stay, as after a password sign-in).
    QCoro::Task<Result<QString>> completeWechatQrSignIn(nlohmann::json data);
    // The QR sign-in's requests: the QR page and its scene id, and one poll of
    // the scene (the decoded replies; a request that fails is an error).
    QCoro::Task<Result<nlohmann::json>> getWechatQrcode();
    QCoro::Task<Result<nlohmann::json>> pollWechatQrcode(QString sceneId);
    // Asks the WeChat SDK for an authorisation; a failure ends in "error".
    void wechatLoginMobile();
    void resetWechatLoginState();

    // ---- Huawei (mobile page set; idle on the desktop) ----
    QCoro::Task<void> handleHuaweiButtonLogin(HuaweiAuthResult result);
    QCoro::Task<void> huaweiLoginMobile();
    QCoro::Task<QVariantMap> handleHuaweiCode(HuaweiAuthResult result);
    // _processHuaweiLoginSuccess, then "/home" replaces every route.
    QCoro::Task<Result<void>> _handleHuaweiLoginSuccess(nlohmann::json data);
    QCoro::Task<Result<QString>> _processHuaweiLoginSuccess(nlohmann::json data);
    void resetHuaweiLoginState();

    // ---- push alias ----
    // Binds the phone number as alias of the stored push client id; does
    // nothing while no client id is stored (always so on the desktop).
    QCoro::Task<void> bindGetuiAliasAfterLogin(QString phoneNumber);

    // ---- sign-out ----
    // Empties the store and the credentials, the account state, the device
    // registry and the groups, ends the broker session, then "/login".
    QCoro::Task<void> logout();

    // The mobile SDKs behind the WeChat sign-in and the push alias. Neither
    // exists on the desktop: without a WeChat SDK the authorisation fails,
    // without a push client the binding is dropped.
    using WechatAuthorize = std::function<Result<void>(const QString& scope, const QString& state)>;
    static void setWechatSdk(WechatAuthorize authorize);
    using PushAliasBinder = std::function<void(const QString& alias, const QString& clientId)>;
    static void setPushAliasBinder(PushAliasBinder binder);

    QString wechatLoginStatus() const { return m_wechatLoginStatus; }
    QString wechatTempToken() const { return m_wechatTempToken; }
    QString wechatNickName() const { return m_wechatNickName; }
    QString wechatAvatarUrl() const { return m_wechatAvatarUrl; }
    QString wechatErrorMessage() const { return m_wechatErrorMessage; }
    QString wechatSafetyId() const { return m_wechatSafetyId; }
    QString huaweiLoginStatus() const { return m_huaweiLoginStatus; }
    QString huaweiErrorMessage() const { return m_huaweiErrorMessage; }
    void setWechatLoginStatus(const QString& v);
    void setWechatTempToken(const QString& v);
    void setWechatNickName(const QString& v);
    void setWechatAvatarUrl(const QString& v);
    void setWechatErrorMessage(const QString& v);
    void setWechatSafetyId(const QString& v);
    void setHuaweiLoginStatus(const QString& v);
    void setHuaweiErrorMessage(const QString& v);

signals:
    void isLoggedInChanged(bool loggedIn);
    void userPhoneChanged(const QString& phone);
    void wechatLoginStatusChanged(const QString& v);
    void wechatTempTokenChanged(const QString& v);
    void wechatNickNameChanged(const QString& v);
    void wechatAvatarUrlChanged(const QString& v);
    void wechatErrorMessageChanged(const QString& v);
    void wechatSafetyIdChanged(const QString& v);
    void huaweiLoginStatusChanged(const QString& v);
    void huaweiErrorMessageChanged(const QString& v);

private:
    // The credential store could not be read: the sign-in page rather than a
    // home page whose every request would be refused.
    void _giveUpUnreadableAccount();
    QCoro::Task<void> _checkCredentialsOnceRead();
    void setSignedIn(bool loggedIn, const QString& phone);
    // The token-only completion of the WeChat and Huawei sign-ins: stores the
    // two tokens, the phone number and the sign-in state, in that order, each
    // awaited; signs in, sets the provider's status (`setStatus`) to "success",
    // binds the push alias and runs the follow-up, whose failure is only
    // logged unless `followUpMustSucceed`, when it is the result.
    // `provider` names the sign-in in the error of an incomplete answer.
    QCoro::Task<Result<QString>> completeTokenSignIn(nlohmann::json data, QString provider,
        void (AuthController::*setStatus)(const QString&), bool followUpMustSucceed = false);
    // Huawei answer handling shared by the button and the code sign-in.
    QCoro::Task<QVariantMap> huaweiSignIn(HuaweiAuthResult result, bool withProfile);
    // Ends the broker session of the account that is leaving.
    static void disconnectBroker();

    StorageService& m_storage;
    ApiService& m_api;
    bool m_isLoggedIn = false;
    QString m_userPhone;
    QString m_wechatLoginStatus;
    QString m_wechatTempToken;
    QString m_wechatNickName;
    QString m_wechatAvatarUrl;
    QString m_wechatErrorMessage;
    QString m_wechatSafetyId;
    QString m_huaweiLoginStatus;
    QString m_huaweiErrorMessage;
};
