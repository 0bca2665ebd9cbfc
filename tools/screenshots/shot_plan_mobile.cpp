/*
 * Runs the phone's screenshot captures: one sign-in, then either a single named group or the full
 * sequence, repeated for each theme in m_themes. The theme is set before a capture runs, and its
 * name is passed along as well, because captures build their picture names from it. A failed
 * sign-in ends the run at once, whereas trouble inside a capture is reported through problem() and
 * the run goes on. Both paths finish by setting the light theme again.
 */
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
#include <functional>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

bool ShotPlan::runMobile()
{
    // The sign-in runs through the mobile page and its captcha.
    if (!signIn())
        return false;
    // An unset variable gives an empty string, which matches no group, so the full sequence below
    // runs. A misspelt name ends up there too.
    if (runMobileGroup(qEnvironmentVariable("CORVANE_SHOTS_ONLY")))
        return true;
    for (const QString& theme : m_themes) {
        setTheme(theme);
        captureMobileAuthPages(theme);
        captureMobileHome(theme);
        captureMobileCardMenu(theme);
        captureMobileHomeDrawers(theme);
        captureMobilePanels(theme);
        captureMobileRecords(theme);
        captureMobileTools(theme);
        captureMobileMaintenance(theme);
        captureMobileHistories(theme);
        captureMobileLimits(theme);
        captureMobileLists(theme);
    }
    setTheme(QStringLiteral("light"));
    closeDialogs();
    return true;
}

// Returns true when a group of that name was found and run, even if its captures reported
// problems; false tells runMobile to take everything.
bool ShotPlan::runMobileGroup(const QString& only)
{
    // CORVANE_SHOTS_ONLY=<name>: only that group of phone pages, in each theme.
    const std::vector<std::pair<QString, std::function<void(const QString&)>>> groups {
        { QStringLiteral("mobile_auth"), [this](const QString& theme) { captureMobileAuthPages(theme); } },
        { QStringLiteral("mobile_home_drawers"),
            [this](const QString& theme) { captureMobileHomeDrawers(theme); } },
        { QStringLiteral("mobile_home"),
            [this](const QString& theme) {
                captureMobileHome(theme);
                captureMobileCardMenu(theme);
            } },
        { QStringLiteral("mobile_panels"),
            [this](const QString& theme) {
                // The histories belong to this group too, so mobile_panels takes the same history
                // pictures as mobile_history.
                captureMobilePanels(theme);
                captureMobileHistories(theme);
            } },
        { QStringLiteral("mobile_relay"), [this](const QString& theme) { captureMobileRelay(theme); } },
        { QStringLiteral("mobile_multimeter"),
            [this](const QString& theme) { captureMobileMultimeter(theme); } },
        { QStringLiteral("mobile_bus"), [this](const QString& theme) { captureMobileBusTerminals(theme); } },
        { QStringLiteral("mobile_records"), [this](const QString& theme) { captureMobileRecords(theme); } },
        { QStringLiteral("mobile_tools"), [this](const QString& theme) { captureMobileTools(theme); } },
        { QStringLiteral("mobile_maintenance"),
            [this](const QString& theme) { captureMobileMaintenance(theme); } },
        { QStringLiteral("mobile_history"), [this](const QString& theme) { captureMobileHistories(theme); } },
        { QStringLiteral("mobile_limits"), [this](const QString& theme) { captureMobileLimits(theme); } },
        { QStringLiteral("mobile_lists"), [this](const QString& theme) { captureMobileLists(theme); } },
    };
    for (const auto& [name, capture] : groups) {
        // The whole name must match, case included: mobile_home does not also run
        // mobile_home_drawers.
        if (only != name)
            continue;
        for (const QString& theme : m_themes) {
            setTheme(theme);
            capture(theme);
        }
        setTheme(QStringLiteral("light"));
        return true;
    }
    return false;
}

// The splash, the account pages, the captcha, a toast, and the sign-in page in
// each language.
void ShotPlan::captureMobileAuthPages(const QString& theme)
{
    // The splash goes on to the home page by itself; captureSplash waits for that, so the change
    // of route does not cut into the pages opened next.
    captureSplash(QStringLiteral("mobile_splash-") + theme);
    for (const char* route : { "/login", "/register", "/retrieve_password", "/change_password",
             "/cancellation", "/wechat_bind_phone" }) {
        // Drops the leading slash: "/register" in the light theme gives mobile_register-light.
        const QString name = QString::fromLatin1(route).mid(1);
        capturePage(QString::fromLatin1(route), QStringLiteral("mobile_%1-%2").arg(name, theme));
    }
    if (theme != QLatin1String("light")) // the light one was taken while signing in
        captureCaptcha(theme);
    if (open(QStringLiteral("/login"))) {
        // Translated once, in the language now in force, so the text shown and the text waited for
        // are the same.
        const QString text = tr_("login_success");
        ToastUtil::showSuccess(text);
        if (!testsupport::waitUntil([&] { return m_app.toastLayer()->currentToastText() == text; }, 3s))
            problem(QStringLiteral("mobile_toast-%1: the toast did not show").arg(theme));
        m_shots.takeWithToast(QStringLiteral("mobile_toast-") + theme);
        testsupport::runTask(ToastUtil::cancelAllToasts());
    }
    for (const QString& language :
        { QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("en_US") }) {
        setLanguage(language);
        // The language suffix keeps these apart from the plain sign-in shot above:
        // mobile_login-light-zh_CN beside mobile_login-light.
        capturePage(QStringLiteral("/login"), QStringLiteral("mobile_login-%1-%2").arg(theme, language));
    }
    // Without this, the captures that follow would stay in en_US, the last language of the loop.
    setLanguage(m_language);
}
