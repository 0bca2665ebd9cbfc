#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class AuthController;
struct HuaweiAuthResult;
struct HuaweiLoginException;

// What a confirmed click captcha hands to the sign-in request.
struct CaptchaResult {
    QString captchaId;
    QList<QPoint> dots; // in click order, in pixels of the master picture
};

// The sign-in page's logic, shared by the desktop and the mobile page: the
// phone a sign-in sends, the checks before the captcha, the captcha step, the
// busy flag, the request and the post-sign-in sequence that ends in "/home".
// The mobile page also has it watch the WeChat and Huawei sign-in states.
class SignInPageModel : public QObject
{
    Q_OBJECT
public:
    // Shows the click captcha; none when the user cancels.
    using CaptchaStep = std::function<QCoro::Task<std::optional<CaptchaResult>>()>;

    SignInPageModel(AuthController* auth, CaptchaStep captcha, QObject* parent = nullptr);
    ~SignInPageModel() override;

    // The phone number a sign-in sends: the typed entry alone for +86, else the
    // country digits followed by it.
    static QString composePhone(const QString& countryKey, const QString& typed);

    bool isBusy() const { return m_busy; }

    // The password sign-in of what was typed: refused with a warning before
    // the captcha when the entry is empty or the trimmed password is shorter
    // than 6.
    QCoro::Task<void> signIn(QString countryKey, QString typedPhone, QString typedPassword);
    // The trial account's sign-in.
    QCoro::Task<void> trialSignIn();

    // ---- mobile page set ----
    // Watches the account's WeChat and Huawei states from now on: a WeChat
    // "need_bind_phone" opens "/wechat_bind_phone" while "/login" is the
    // current route (so at most one binding page exists); an "error" of
    // either shows its non-empty error text as an error toast.
    void watchMobileSignIns();
    // Whether a WeChat or Huawei sign-in request runs (the page is covered).
    bool isCovered() const;
    // The WeChat button: asks the WeChat SDK for an authorisation.
    void requestWechatSignIn();
    // The Huawei button's handlers.
    void huaweiButtonSucceeded(const HuaweiAuthResult& result);
    void huaweiButtonFailed(const HuaweiLoginException& error);

signals:
    void busyChanged(bool busy);
    void coveredChanged(bool covered);

private:
    using Request = std::function<QCoro::Task<QVariantMap>(AuthController&, QString, nlohmann::json)>;
    QCoro::Task<void> signInThroughCaptcha(QString phone, Request request);
    QCoro::Task<void> finishSignIn(QVariantMap result, QString phone);
    void setBusy(bool busy);

    QPointer<AuthController> m_auth;
    CaptchaStep m_captcha;
    bool m_busy = false;
    bool m_covered = false;
};
