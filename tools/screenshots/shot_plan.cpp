// The screenshot road: its order of pages and groups, and the steps every
// picture takes (a theme, a language, a route opened, the dialogs closed, a
// live panel filled).
#include "shot_plan.h"
#include "shot_plan_helpers.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/main_window.h"
#include "controllers/device_controller.h"
#include "controllers/language_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/theme_controller.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/panel/measuring_panel_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/pull_to_refresh_area.h"

#include <QScrollBar>
#include <QToolButton>

#include <cstdio>
#include <utility>
#include <vector>

using namespace shot_plan_helpers;
using testsupport::runTask;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// Walks the application from page to page and hands each finished state to m_shots. run() sets the
// language and the theme, then either takes the mobile road or signs in, fills the home page and
// takes one named group or the full walk with the language series. Pages are reached through
// open(), which clears dialogs, replaces the route and waits, while setTheme() waits for the
// switch to show. A missed wait is noted through problem() and the walk goes on. The three
// references are not owned and must outlive the plan.
ShotPlan::ShotPlan(App& app, DemoStack& stack, ShotTaker& shots)
    : m_app(app)
    , m_stack(stack)
    , m_shots(shots)
{
}

void ShotPlan::problem(const QString& text)
{
    // Kept for problems() and printed at once, so the message stands beside whatever else the run
    // logs at that moment. Noting a problem does not end the road or change run()'s result.
    m_problems << text;
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(text));
}

void ShotPlan::closeDialogs()
{
    // Rejecting one dialog can bring up another, so the sweep repeats until a round finds none
    // visible. Three rounds are the limit, which keeps a dialog that refuses to close from holding
    // the walk forever.
    for (int round = 0; round < 3; ++round) {
        bool any = false;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                d->reject();
                any = true;
            }
        if (!any)
            break;
        // Handlers waiting for the dialogs' results run here; without it the next round would miss
        // a dialog they open.
        QCoreApplication::processEvents();
    }
    deleteClosed();
}

void ShotPlan::deleteClosed()
{
    // Closed pages and dialogs are deleted later, once the event loop they
    // were closed in returns; the plan waits by processing events, never
    // returning to one, so they all stayed (thousands of widgets by the end of
    // a walk, each restyled on every theme switch).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShotPlan::setTheme(const QString& theme)
{
    auto* controller = Registry::instance().find<ThemeController>();
    runTask(controller->setThemeMode(theme), 10s);
    const bool dark = theme == QLatin1String("dark");
    // The finished task is not taken as proof; the applied theme itself is polled. Any name but
    // "dark" counts as light: "light" gives dark == false, so the wait ends once currentIsDark()
    // is false. After a miss the walk continues, and the next pictures may show the former theme
    // under the new name.
    if (!waitUntil([&] { return AppTheme::currentIsDark() == dark; }, 5s))
        problem(QStringLiteral("the %1 theme was not applied").arg(theme));
}

void ShotPlan::setLanguage(const QString& language)
{
    auto* controller = Registry::instance().find<LanguageController>();
    runTask(controller->setLanguage(language), 10s);
}

QVariant ShotPlan::deviceArgument(const QString& id) const
{
    auto* devices = Registry::instance().find<DeviceController>();
    // An unknown device or an absent controller gives an invalid QVariant, the same as open()'s
    // default argument, so callers that need the device must test isValid().
    auto rx = devices ? devices->getDeviceRx(id) : nullptr;
    return rx ? QVariant::fromValue(rx->value()) : QVariant();
}

bool ShotPlan::open(const QString& route, const QVariant& argument)
{
    closeDialogs();
    Router::offAllNamed(route, argument);
    // closeDialogs() ran before the old pages were closed, so their deletion has to be forced once
    // more here. Pointers to earlier pages or panels must not be used after open().
    deleteClosed();
    Navigator* nav = App::globalNavigatorKey();
    // The route name alone is not enough: the page must also exist and be visible, or a picture
    // could be taken too early.
    const bool shown = waitUntil(
        [&] { return nav->currentRoute() == route && nav->currentPage() && nav->currentPage()->isVisible(); },
        10s);
    if (!shown)
        problem(QStringLiteral("%1 did not open").arg(route));
    return shown;
}

bool ShotPlan::run()
{
    setLanguage(m_language);
    setTheme(QStringLiteral("light"));
    if (PlatformUtils::isMobile())
        return runMobile();
    // fillHome() runs only after a successful sign-in. Failure of either ends the road with false,
    // which main() turns into exit status 1.
    if (!signIn() || !fillHome())
        return false;
    // A name that matches no group, or an unset variable, falls through to the full walk. A
    // matching group replaces that walk, language series included.
    if (runGroup(qEnvironmentVariable("CORVANE_SHOTS_ONLY")))
        return true;
    for (const QString& theme : m_themes) {
        setTheme(theme);
        captureEveryRoute(theme);
    }
    captureLanguageSeries();
    setTheme(QStringLiteral("light"));
    closeDialogs();
    return true;
}

bool ShotPlan::runGroup(const QString& only)
{
    // CORVANE_SHOTS_ONLY=<name>: only that group of pages, in both themes (a
    // quick look at one family's pages).
    const std::vector<std::pair<QString, void (ShotPlan::*)(const QString&)>> groups {
        { QStringLiteral("cloud_history"), &ShotPlan::captureHistoryPages },
        { QStringLiteral("dc"), &ShotPlan::capturePanel },
        { QStringLiteral("dc_tools"), &ShotPlan::captureDcTools },
        { QStringLiteral("multi_channel_dc"), &ShotPlan::captureMultiChannelPanel },
        { QStringLiteral("single_voltage"), &ShotPlan::captureSingleVoltagePanel },
        { QStringLiteral("transmitter"), &ShotPlan::captureTransmitterPanel },
        { QStringLiteral("temperature"), &ShotPlan::captureTemperaturePanels },
        { QStringLiteral("single_phase_ac"), &ShotPlan::captureSinglePhasePanels },
        { QStringLiteral("relay"), &ShotPlan::captureRelayPanels },
        { QStringLiteral("signal_source"), &ShotPlan::captureSignalSourcePanel },
        { QStringLiteral("bus_terminal"), &ShotPlan::captureBusTerminals },
        { QStringLiteral("cloud_records"), &ShotPlan::captureRecordPages },
        { QStringLiteral("battery_pack"), &ShotPlan::captureBatteryPanel },
        { QStringLiteral("three_phase"), &ShotPlan::captureThreePhasePanels },
        { QStringLiteral("multimeter"), &ShotPlan::captureMultimeterPanel },
        { QStringLiteral("dialogs"), &ShotPlan::captureDialogs },
        { QStringLiteral("account_pages"), &ShotPlan::captureAccountPages },
        { QStringLiteral("limit_pages"), &ShotPlan::captureLimitPages },
        { QStringLiteral("home"), &ShotPlan::captureHomePage },
        { QStringLiteral("auth_pages"), &ShotPlan::captureAuthPages },
    };
    // Names are compared exactly, case included, and the first match ends the search after its
    // pictures are taken.
    for (const auto& [name, capture] : groups) {
        if (only != name)
            continue;
        for (const QString& theme : m_themes) {
            setTheme(theme);
            (this->*capture)(theme);
            closeDialogs();
        }
        // The loop leaves the last entry of m_themes applied, so light is restored whatever that
        // list holds.
        setTheme(QStringLiteral("light"));
        closeDialogs();
        return true;
    }
    return false;
}

void ShotPlan::captureEveryRoute(const QString& theme)
{
    for (const QString& route : App::routeNames()) {
        const QString name = pageName(route) + QLatin1Char('-') + theme;
        // These three routes need steps of their own. The panel route in particular needs a device
        // argument, so captureEveryPanel() opens it once per device and builds its own file names;
        // the name made above is unused there.
        if (route == QLatin1String("/"))
            captureSplash(name);
        else if (route == QLatin1String("/home"))
            captureHome(name);
        else if (route == QLatin1String("/measurement_panel"))
            captureEveryPanel(theme);
        else
            capturePage(route, name);
    }
    captureDialogs(theme);
    captureListPagesSmall(theme);
    captureLimitPages(theme);
    if (theme != QLatin1String("light")) // the light one was taken while signing in
        captureCaptcha(theme);
}

void ShotPlan::captureEveryPanel(const QString& theme)
{
    // The theme must already be applied by the caller: captures such as captureSinglePhasePanels()
    // use the argument only to build file names.
    capturePanel(theme);
    captureDcTools(theme);
    captureMultiChannelPanel(theme);
    captureSingleVoltagePanel(theme);
    captureTransmitterPanel(theme);
    captureBatteryPanel(theme);
    captureTemperaturePanels(theme);
    captureThreePhasePanels(theme);
    captureSinglePhasePanels(theme);
    captureRelayPanels(theme);
    captureSignalSourcePanel(theme);
    captureMultimeterPanel(theme);
    captureHistoryPages(theme);
    captureBusTerminals(theme);
    captureRecordPages(theme);
}

void ShotPlan::captureLanguageSeries()
{
    // Themes form the outer loop so that the costly restyling happens once per theme and not once
    // per language. Theme "dark" with language "en_US" would give "login-dark-en_US" and
    // "home-dark-en_US".
    for (const QString& theme : m_themes) {
        setTheme(theme);
        for (const QString& language : kLanguages) {
            setLanguage(language);
            capturePage(QStringLiteral("/login"), QStringLiteral("login-%1-%2").arg(theme, language));
            captureHome(QStringLiteral("home-%1-%2").arg(theme, language));
        }
    }
    setLanguage(m_language);
}

QDialog* ShotPlan::shownDialog(const QString& objectName)
{
    return waitDialog(objectName);
}

MeasuringPanelView* ShotPlan::openLivePanel(
    const QString& deviceId, const QString& shotName, const std::function<bool(MeasuringPanelView&)>& ready)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(deviceId))) {
        // open() has already noted that the route failed; this second entry adds which device it
        // was for.
        problem(QStringLiteral("the live panel of %1 did not open").arg(deviceId));
        return nullptr;
    }
    auto* page = currentPageAs<MeasurementPanelDesktopPage>();
    // A null at any step of this chain leaves panel null, so the single check below covers a wrong
    // host page, content of another type and a page without a panel.
    auto* family = page ? qobject_cast<MeasuringPanelPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = family ? family->panel() : nullptr;
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open").arg(deviceId));
        m_shots.take(shotName);
        return nullptr;
    }
    // All conditions must hold at the same moment: ten measurements with only five list rows keep
    // it waiting. `ready` is asked last, so it sees a panel that already has readings, and an
    // empty `ready` counts as met.
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 10
                && panel->listModel()->rowCount() >= 6 && (!ready || ready(*panel));
        },
        40s);
    // The panel is returned even when the wait ran out, so a non-null result does not promise that
    // it is filled.
    if (!filled)
        problem(QStringLiteral("%1: the panel did not fill with readings").arg(shotName));
    return panel;
}
