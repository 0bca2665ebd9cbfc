#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <variant>

// The result of a Huawei sign-in on the device; every text empty when absent.
struct HuaweiAuthResult {
    QString authorizationCode;
    QString openID;
    QString unionID;
    QString nickName;
    QString avatarUrl;
    QString idToken;
};

// The error of a Huawei sign-in.
struct HuaweiLoginException {
    QString code;
    QString message;
    bool cancelled = false;

    // "HuaweiLoginException(" + code + ", " + message + ")"
    QString toString() const;
};

using HuaweiLoginOutcome = std::variant<HuaweiAuthResult, HuaweiLoginException>;

// The bridge to the Huawei ID sign-in of the mobile page set. The sign-in
// button is a native view that reports through a method channel of its own,
// "com.corvane.tarnapp/huawei_login_button_<view id>". No such view exists on
// the desktop, so nothing ever calls in there.
class HuaweiAuthService
{
public:
    using ErrorCallback = std::function<void(const HuaweiLoginException&)>;
    using SuccessCallback = std::function<void(const HuaweiAuthResult&)>;

    static QString channelName(int viewId);

    // Listens on the button's channel: "onLoginSuccess" builds a result from
    // "authorizationCode", "openID", "unionID", "idToken" (nickname and avatar
    // empty); "onLoginError" an exception from "code" (empty), "message"
    // ("华为账号登录失败") and "cancelled" (false). Other methods are ignored.
    static void attachButtonHandler(int viewId, ErrorCallback onError, SuccessCallback onSuccess);
    static void detachButtonHandler(int viewId);

    // The native side's entry: a method call on a channel. arguments may be
    // null (no argument map). False when no handler listens on that channel.
    static bool deliverMethodCall(
        const QString& channel, const QString& method, const QVariantMap* arguments);

    // The HarmonyOS account sign-in; on this platform it always fails at once
    // with code "UNSUPPORTED".
    static QCoro::Task<HuaweiLoginOutcome> loginWithHuaweiID();
};
