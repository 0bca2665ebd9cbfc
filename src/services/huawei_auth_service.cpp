#include "services/huawei_auth_service.h"

#include <QHash>

namespace
{

struct Handlers {
    HuaweiAuthService::ErrorCallback onError;
    HuaweiAuthService::SuccessCallback onSuccess;
};

QHash<QString, Handlers>& handlers()
{
    static QHash<QString, Handlers> h;
    return h;
}

QString textArg(const QVariantMap& args, const char* key, const QString& def = QString())
{
    const auto it = args.constFind(QLatin1String(key));
    return it == args.constEnd() || it->isNull() ? def : it->toString();
}

}

QString HuaweiLoginException::toString() const
{
    return QStringLiteral("HuaweiLoginException(") + code + QStringLiteral(", ") + message
        + QStringLiteral(")");
}

QString HuaweiAuthService::channelName(int viewId)
{
    return QStringLiteral("com.corvane.tarnapp/huawei_login_button_") + QString::number(viewId);
}

void HuaweiAuthService::attachButtonHandler(int viewId, ErrorCallback onError, SuccessCallback onSuccess)
{
    handlers().insert(channelName(viewId), Handlers { std::move(onError), std::move(onSuccess) });
}

void HuaweiAuthService::detachButtonHandler(int viewId)
{
    handlers().remove(channelName(viewId));
}

bool HuaweiAuthService::deliverMethodCall(
    const QString& channel, const QString& method, const QVariantMap* arguments)
{
    const auto it = handlers().constFind(channel);
    if (it == handlers().constEnd())
        return false;
    const Handlers h = *it; // a callback may detach its own handler
    const QVariantMap args = arguments ? *arguments : QVariantMap();
    if (method == QLatin1String("onLoginSuccess")) {
        HuaweiAuthResult r;
        r.authorizationCode = textArg(args, "authorizationCode");
        r.openID = textArg(args, "openID");
        r.unionID = textArg(args, "unionID");
        r.idToken = textArg(args, "idToken");
        if (h.onSuccess)
            h.onSuccess(r);
    } else if (method == QLatin1String("onLoginError")) {
        HuaweiLoginException e;
        e.code = textArg(args, "code");
        e.message = textArg(args, "message", QStringLiteral("华为账号登录失败"));
        const auto cancelled = args.constFind(QStringLiteral("cancelled"));
        e.cancelled = cancelled != args.constEnd() && !cancelled->isNull() && cancelled->toBool();
        if (h.onError)
            h.onError(e);
    }
    return true;
}

QCoro::Task<HuaweiLoginOutcome> HuaweiAuthService::loginWithHuaweiID()
{
    co_return HuaweiLoginException { QStringLiteral("UNSUPPORTED"),
        QStringLiteral("华为登录仅支持鸿蒙系统端"), false };
}
