// The sign-in paths of the mobile page set (Huawei ID, WeChat SDK) and the
// push-alias binding. On the desktop none of them is reached by a page, and the
// push binding finds no client id.
#include "controllers/auth_controller.h"

#include "controllers/auth_controller_answers.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "services/huawei_auth_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

using AuthAnswers::textOf;

namespace
{

AuthController::WechatAuthorize s_wechatSdk;
AuthController::PushAliasBinder s_pushBinder;

const char* const kNetworkError = "网络错误，请检查网络连接";

std::optional<QString> messageOf(const nlohmann::json& body)
{
    if (auto m = textOf(body, "message"))
        return m;
    return textOf(body, "msg");
}

// "[" + code + "] " in front when the answer has a "code".
QString withCodePrefix(const nlohmann::json& body, const QString& text)
{
    const auto it = body.find("code");
    if (it == body.end() || it->is_null())
        return text;
    const QString code = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                         : QString::fromStdString(it->dump());
    return QStringLiteral("[") + code + QStringLiteral("] ") + text;
}

QVariant codeVariant(const nlohmann::json& body)
{
    const auto it = body.find("code");
    if (it != body.end() && it->is_number_integer())
        return it->get<int>();
    return QVariant();
}

}

void AuthController::setWechatSdk(WechatAuthorize authorize)
{
    s_wechatSdk = std::move(authorize);
}
void AuthController::setPushAliasBinder(PushAliasBinder binder)
{
    s_pushBinder = std::move(binder);
}

void AuthController::wechatLoginMobile()
{
    // A state left at "error" by the last failure would not change again, and
    // the page reports a failure only on a change: every request starts clean.
    setWechatErrorMessage(QString());
    setWechatLoginStatus(QString());
    const Result<void> sent = s_wechatSdk
        ? s_wechatSdk(QStringLiteral("snsapi_userinfo"), QStringLiteral("wechat_login"))
        : Result<void>::failure(QStringLiteral("此平台没有微信SDK"));
    if (sent)
        return;
    qDebug().noquote() << "微信登录调用失败: " + sent.error();
    setWechatErrorMessage(QStringLiteral("微信登录调用失败"));
    setWechatLoginStatus(QStringLiteral("error"));
}

QCoro::Task<void> AuthController::handleHuaweiButtonLogin(HuaweiAuthResult result)
{
    co_await huaweiSignIn(std::move(result), false);
}

QCoro::Task<QVariantMap> AuthController::handleHuaweiCode(HuaweiAuthResult result)
{
    co_return co_await huaweiSignIn(std::move(result), true);
}

QCoro::Task<QVariantMap> AuthController::huaweiSignIn(HuaweiAuthResult r, bool withProfile)
{
    QPointer<AuthController> self(this);
    setHuaweiLoginStatus(QStringLiteral("loading"));
    setHuaweiErrorMessage(QString());
    // The button sends no nickname and avatar; the code sign-in sends its own.
    // Named first: GCC 12 destroys a conditional's temporary inside a co_await
    // expression twice.
    const QString nickName = withProfile ? r.nickName : QString();
    const QString avatarUrl = withProfile ? r.avatarUrl : QString();
    const ApiResult answer = co_await m_api.huaweiLogin(
        r.authorizationCode, r.idToken, r.openID, r.unionID, nickName, avatarUrl);
    if (!self)
        co_return QVariantMap();

    QString failure;
    if (answer.ok()) {
        const nlohmann::json& body = answer.value();
        const auto codeIt = body.find("code");
        const bool codeZero = codeIt != body.end() && codeIt->is_number_integer() && codeIt->get<int>() == 0;
        const nlohmann::json data = body.contains("data") ? body["data"] : nlohmann::json();
        const QString status = textOf(data, "status").value_or(QString());
        if (codeZero && status == QLatin1String("login_success")) {
            const auto done = co_await _handleHuaweiLoginSuccess(data);
            if (!self)
                co_return QVariantMap();
            if (done)
                co_return QVariantMap { { QStringLiteral("success"), true },
                    { QStringLiteral("message"), QStringLiteral("登录成功") }, { QStringLiteral("code"), 0 },
                    { QStringLiteral("status"), QStringLiteral("login_success") } };
            failure = done.error();
        } else if (codeZero && withProfile) {
            // The code sign-in reports another status without the code prefix.
            const QString text = messageOf(body).value_or(tr_("huawei_login_failed"));
            setHuaweiErrorMessage(text);
            setHuaweiLoginStatus(QStringLiteral("error"));
            co_return QVariantMap { { QStringLiteral("success"), false }, { QStringLiteral("message"), text },
                { QStringLiteral("code"), -1 }, { QStringLiteral("status"), status } };
        } else {
            const QString text
                = withCodePrefix(body, messageOf(body).value_or(QStringLiteral("华为登录失败")));
            setHuaweiErrorMessage(text);
            setHuaweiLoginStatus(QStringLiteral("error"));
            co_return QVariantMap { { QStringLiteral("success"), false }, { QStringLiteral("message"), text },
                { QStringLiteral("code"), codeVariant(body) } };
        }
    } else {
        failure = answer.error();
    }
    qDebug().noquote() << "华为一键登录处理失败: " + failure;
    setHuaweiErrorMessage(QString::fromUtf8(kNetworkError));
    setHuaweiLoginStatus(QStringLiteral("error"));
    co_return QVariantMap { { QStringLiteral("success"), false },
        { QStringLiteral("message"), QString::fromUtf8(kNetworkError) }, { QStringLiteral("code"), -1 },
        { QStringLiteral("error"), failure } };
}

QCoro::Task<void> AuthController::huaweiLoginMobile()
{
    QPointer<AuthController> self(this);
    const HuaweiLoginOutcome outcome = co_await HuaweiAuthService::loginWithHuaweiID();
    if (!self)
        co_return;
    if (const auto* result = std::get_if<HuaweiAuthResult>(&outcome)) {
        co_await handleHuaweiCode(*result);
        co_return;
    }
    const auto& e = std::get<HuaweiLoginException>(outcome);
    if (e.cancelled) {
        setHuaweiLoginStatus(QString());
        co_return;
    }
    qDebug().noquote() << "华为登录失败: " + e.code + ", " + e.message;
    setHuaweiErrorMessage(QStringLiteral("[") + e.code + QStringLiteral("] ") + e.message);
    setHuaweiLoginStatus(QStringLiteral("error"));
}

QCoro::Task<Result<void>> AuthController::_handleHuaweiLoginSuccess(nlohmann::json data)
{
    const auto phone = co_await _processHuaweiLoginSuccess(std::move(data));
    if (!phone)
        co_return Result<void>::failure(phone.error());
    Router::offAllNamed(QStringLiteral("/home"));
    co_return Result<void>::success();
}

QCoro::Task<Result<QString>> AuthController::_processHuaweiLoginSuccess(nlohmann::json data)
{
    return completeTokenSignIn(
        std::move(data), QStringLiteral("华为"), &AuthController::setHuaweiLoginStatus);
}

QCoro::Task<void> AuthController::bindGetuiAliasAfterLogin(QString phoneNumber)
{
    const auto cid = m_storage.getGetuiCid();
    if (!cid || cid->isEmpty()) {
        qDebug().noquote() << "[Getui] 未获取到CID，无法绑定别名，等待SDK回调";
        co_return;
    }
    if (m_storage.getGetuiAliasBound()) {
        qDebug().noquote() << "[Getui] 别名已绑定，跳过重复绑定";
        co_return;
    }
    qDebug().noquote() << "[Getui] 登录后绑定别名: " + phoneNumber + " -> " + *cid;
    if (s_pushBinder)
        s_pushBinder(phoneNumber, *cid);
}
