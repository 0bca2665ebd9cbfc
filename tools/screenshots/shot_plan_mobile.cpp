#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "support/coro.h"
#include "translations/app_translations.h"
#include "widgets/toast_layer.h"

#include <chrono>

using namespace std::chrono_literals;

bool ShotPlan::runMobile()
{
    // The sign-in runs through the mobile page and its captcha.
    if (!signIn())
        return false;
    const QString only = qEnvironmentVariable("CORVANE_SHOTS_ONLY");
    if (only == QLatin1String("mobile_home_drawers") || only == QLatin1String("mobile_home")
        || only == QLatin1String("mobile_panels") || only == QLatin1String("mobile_relay")
        || only == QLatin1String("mobile_multimeter") || only == QLatin1String("mobile_bus")
        || only == QLatin1String("mobile_history") || only == QLatin1String("mobile_records")) {
        for (const QString& theme : m_themes) {
            setTheme(theme);
            if (only == QLatin1String("mobile_panels")) {
                captureMobilePanels(theme);
                captureMobileHistories(theme);
            } else if (only == QLatin1String("mobile_relay")) {
                captureMobileRelay(theme);
            } else if (only == QLatin1String("mobile_multimeter")) {
                captureMobileMultimeter(theme);
            } else if (only == QLatin1String("mobile_history")) {
                captureMobileHistories(theme);
            } else if (only == QLatin1String("mobile_bus")) {
                captureMobileBusTerminals(theme);
            } else if (only == QLatin1String("mobile_records")) {
                captureMobileRecords(theme);
            } else if (only == QLatin1String("mobile_home")) {
                captureMobileHome(theme);
                captureMobileCardMenu(theme);
            } else {
                captureMobileHomeDrawers(theme);
            }
        }
        setTheme(QStringLiteral("light"));
        return true;
    }
    const QStringList languages
        = { QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("en_US") };
    for (const QString& theme : m_themes) {
        setTheme(theme);
        captureSplash(QStringLiteral("mobile_splash-") + theme);
        for (const char* route : { "/login", "/register", "/retrieve_password", "/change_password",
                 "/cancellation", "/wechat_bind_phone" }) {
            const QString name = QString::fromLatin1(route).mid(1);
            capturePage(QString::fromLatin1(route), QStringLiteral("mobile_%1-%2").arg(name, theme));
        }
        if (theme != QLatin1String("light")) // the light one was taken while signing in
            captureCaptcha(theme);
        if (open(QStringLiteral("/login"))) {
            const QString text = tr_("login_success");
            ToastUtil::showSuccess(text);
            if (!testsupport::waitUntil([&] { return m_app.toastLayer()->currentToastText() == text; }, 3s))
                problem(QStringLiteral("mobile_toast-%1: the toast did not show").arg(theme));
            m_shots.takeWithToast(QStringLiteral("mobile_toast-") + theme);
            testsupport::runTask(ToastUtil::cancelAllToasts());
        }
        for (const QString& language : languages) {
            setLanguage(language);
            capturePage(QStringLiteral("/login"), QStringLiteral("mobile_login-%1-%2").arg(theme, language));
        }
        setLanguage(QStringLiteral("en_US"));
        captureMobileHome(theme);
        captureMobileCardMenu(theme);
        captureMobileHomeDrawers(theme);
        captureMobilePanels(theme);
        captureMobileHistories(theme);
        captureMobileRecords(theme);
    }
    setTheme(QStringLiteral("light"));
    closeDialogs();
    return true;
}
