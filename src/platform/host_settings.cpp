/*
 * Looks up each host or help address afresh at every call: an environment variable with more than
 * whitespace wins, otherwise the compiled-in default or an address built on webHost() applies.
 */
#include "platform/host_settings.h"

#include <QtGlobal>

namespace
{
QString fromEnv(const char* name, const char* fallback)
{
    // Trimming makes unset, empty and blank variables equal, so all three give the fallback.
    const QString v = qEnvironmentVariable(name).trimmed();
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}
}

namespace HostSettings
{
QString serviceHost()
{
    return fromEnv("CORVANE_SERVICE_HOST", CORVANE_DEFAULT_SERVICE_HOST);
}
QString brokerHost()
{
    return fromEnv("CORVANE_BROKER_HOST", CORVANE_DEFAULT_BROKER_HOST);
}
QString testHost()
{
    return fromEnv("CORVANE_TEST_HOST", CORVANE_DEFAULT_TEST_HOST);
}
QString webHost()
{
    return fromEnv("CORVANE_WEB_HOST", CORVANE_DEFAULT_WEB_HOST);
}
QString notificationHelpUrl()
{
    const QString v = qEnvironmentVariable("CORVANE_NOTIFICATION_HELP_URL").trimmed();
    // Since webHost() is asked here, setting CORVANE_WEB_HOST alone also moves this help page.
    return v.isEmpty() ? QStringLiteral("https://%1/help/notification").arg(webHost()) : v;
}
QString wechatHelpUrl()
{
    const QString v = qEnvironmentVariable("CORVANE_WECHAT_HELP_URL").trimmed();
    return v.isEmpty() ? QStringLiteral("https://%1/help/wechat").arg(webHost()) : v;
}
QString cloudHelpUrl()
{
    const QString v = qEnvironmentVariable("CORVANE_CLOUD_HELP_URL").trimmed();
    return v.isEmpty() ? QStringLiteral("https://%1/help/cloud").arg(webHost()) : v;
}
}
