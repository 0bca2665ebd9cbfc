#include "shot_plan.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/navigator.h"
#include "captcha_images.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/language_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/theme_controller.h"
#include "models/device_model.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "support/coro.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/groups/group_management_desktop.h"
#include "views/desktop/home/device_actions.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "views/desktop/shared/my_shared_devices_desktop.h"
#include "views/mobile/auth/login_mobile_page.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"
#include "widgets/limits/set_exceed_limits_page_base.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/lists/option_dialog.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/measuring_panel_page.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/pull_to_refresh_area.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <QVariantMap>

#include <cstdio>
#include <utility>
#include <vector>

using testsupport::runTask;
using testsupport::waitUntil;
using namespace std::chrono_literals;

namespace
{
// Pages that take a device record as their argument get the live panel's device.
const QStringList kDeviceRoutes = { "/measurement_panel", "/set_exceed_limits", "/set_conversion_rules",
    "/d9_set_conversion_rules", "/ota_upgrade" };
const QStringList kLanguages = { QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("en_US") };

// "/home" -> "home", "/" -> "splash".
QString pageName(const QString& route)
{
    if (route == QLatin1String("/"))
        return QStringLiteral("splash");
    return route.mid(1);
}

template <class T> T* currentPageAs()
{
    Navigator* nav = App::globalNavigatorKey();
    return nav ? qobject_cast<T*>(nav->currentPage()) : nullptr;
}

QDialog* visibleDialog(const QString& objectName)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == objectName)
            return d;
    return nullptr;
}

QDialog* waitDialog(const QString& objectName, std::chrono::milliseconds bound = 10s)
{
    QDialog* d = nullptr;
    waitUntil([&] { return (d = visibleDialog(objectName)) != nullptr; }, bound);
    return d;
}

// Clicks the thumb's characters in order, where a user would click them.
void clickCaptchaTargets(ClickCaptchaDialog* dialog)
{
    QWidget* area = dialog->masterArea();
    const double sx = area->width() / double(dialog->imageSize().width());
    const double sy = area->height() / double(dialog->imageSize().height());
    for (const fake::CaptchaPoint& p : fake::kCaptchaTargets)
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(int(p.x * sx), int(p.y * sy)));
}

bool isLive(const DeviceModel& d, const QDateTime& since)
{
    return d.lastMeasurement && d.lastUpdateTime && *d.lastUpdateTime >= since;
}
}

ShotPlan::ShotPlan(App& app, DemoStack& stack, ShotTaker& shots)
    : m_app(app)
    , m_stack(stack)
    , m_shots(shots)
{
}

void ShotPlan::problem(const QString& text)
{
    m_problems << text;
    std::fprintf(stderr, "screenshots: %s\n", qPrintable(text));
}

void ShotPlan::closeDialogs()
{
    for (int round = 0; round < 3; ++round) {
        bool any = false;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                d->reject();
                any = true;
            }
        if (!any)
            break;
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
    auto rx = devices ? devices->getDeviceRx(id) : nullptr;
    return rx ? QVariant::fromValue(rx->value()) : QVariant();
}

bool ShotPlan::open(const QString& route, const QVariant& argument)
{
    closeDialogs();
    Router::offAllNamed(route, argument);
    deleteClosed();
    Navigator* nav = App::globalNavigatorKey();
    const bool shown = waitUntil(
        [&] { return nav->currentRoute() == route && nav->currentPage() && nav->currentPage()->isVisible(); },
        10s);
    if (!shown)
        problem(QStringLiteral("%1 did not open").arg(route));
    return shown;
}

bool ShotPlan::signIn()
{
    // The start-up shows the splash page, then the sign-in page (no account
    // yet) of the page set in force.
    Navigator* nav = App::globalNavigatorKey();
    AccountForm::PhoneRow* phone = nullptr;
    AccountForm::PasswordField* password = nullptr;
    QPushButton* button = nullptr;
    if (!waitUntil(
            [&] {
                if (nav->currentRoute() != QLatin1String("/login"))
                    return false;
                if (auto* page = currentPageAs<LoginDesktopPage>()) {
                    phone = page->loginPhoneRow();
                    password = page->loginPasswordField();
                    button = page->loginButton();
                } else if (auto* mobile = currentPageAs<LoginMobilePage>()) {
                    phone = mobile->loginPhoneRow();
                    password = mobile->loginPasswordField();
                    button = mobile->loginButton();
                }
                return button != nullptr;
            },
            20s)) {
        problem(QStringLiteral("the sign-in page did not appear after the splash"));
        return false;
    }
    QTest::keyClicks(phone->field(), m_stack.phone());
    QTest::keyClicks(password, m_stack.password());
    QTest::mouseClick(button, Qt::LeftButton);

    auto* captcha = qobject_cast<ClickCaptchaDialog*>(waitDialog(QStringLiteral("clickCaptchaDialog")));
    if (!captcha || !waitUntil([&] { return !captcha->isLoading(); }, 10s) || !captcha->hasMasterPicture()) {
        problem(QStringLiteral("the click captcha did not load"));
        return false;
    }
    clickCaptchaTargets(captcha);
    m_shots.take(QStringLiteral("click_captcha-light"));
    QTest::mouseClick(captcha->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);

    auto* auth = Registry::instance().find<AuthController>();
    if (!waitUntil(
            [&] { return auth->isLoggedIn() && nav->currentRoute() == QLatin1String("/home"); }, 30s)) {
        problem(QStringLiteral("the sign-in did not reach the home page"));
        return false;
    }
    return true;
}

bool ShotPlan::fillHome()
{
    // A new installation starts with an empty home page: put every device on it,
    // as the device list's "add to home" does.
    auto* devices = Registry::instance().find<DeviceController>();
    if (!waitUntil([&] { return !devices->getDevicesForView().isEmpty(); }, 15s)) {
        problem(QStringLiteral("the device list stayed empty"));
        return false;
    }
    if (devices->homeCards().isEmpty() && !runTask(devices->addAllDevicesToHomeCards(), 15s).ok()) {
        problem(QStringLiteral("the devices could not be put on the home page"));
        return false;
    }
    // Live: the online devices report measurements from the simulator (a few
    // families, the serial bridge for one, send none).
    const QDateTime since = QDateTime::currentDateTime().addSecs(-2);
    const bool live = waitUntil(
        [&] {
            int online = 0, fresh = 0;
            for (const DeviceModel& d : devices->getHomeCardDevices()) {
                if (!d.deviceOnline)
                    continue;
                ++online;
                fresh += isLive(d, since) ? 1 : 0;
            }
            return online > 0 && fresh * 4 >= online * 3;
        },
        30s);
    if (!live)
        problem(QStringLiteral("fewer than three in four online devices reported live values"));
    return true;
}

void ShotPlan::captureSplash(const QString& name)
{
    if (!open(QStringLiteral("/")))
        return;
    auto* splash = currentPageAs<SplashMobilePage>();
    waitUntil([&] { return splash && !splash->isLoading(); }, 5s);
    m_shots.take(name);
    // The splash hands over to the home page by itself.
    Navigator* nav = App::globalNavigatorKey();
    if (!waitUntil([&] { return nav->currentRoute() == QLatin1String("/home"); }, 10s))
        problem(QStringLiteral("the splash page did not go on to the home page"));
}

void ShotPlan::captureHome(const QString& name)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* devices = Registry::instance().find<DeviceController>();
    auto* page = currentPageAs<HomeDesktopPage>();
    const int expected = int(devices->homeCards().size());
    const bool ready = waitUntil(
        [&] {
            // Every home card has its cell; those in view are built.
            const auto cards = page->builtCards();
            if (page->shownDeviceIds().size() != expected || cards.isEmpty())
                return false;
            int online = 0, shown = 0;
            for (DeviceCardDesktop* card : cards) {
                online += card->record().deviceOnline ? 1 : 0;
                shown += card->record().deviceOnline && card->record().lastMeasurement ? 1 : 0;
            }
            return shown * 4 >= online * 3;
        },
        15s);
    if (!ready)
        problem(QStringLiteral("%1: the home cards did not show live values").arg(name));
    // The first row of cards belongs at the top of the card area; when the
    // page puts it lower, show it (and say so) rather than an empty area.
    const auto cards = page->builtCards();
    if (!cards.isEmpty()) {
        const QPoint top = cards.first()->mapTo(page->refreshArea()->widget(), QPoint(0, 0));
        if (top.y() > 32) {
            problem(QStringLiteral("%1: the first card row lies %2 px down the card area; scrolled to it")
                        .arg(name)
                        .arg(top.y()));
            page->refreshArea()->verticalScrollBar()->setValue(top.y() - 16);
        }
    }
    m_shots.take(name);
}

void ShotPlan::capturePanel(const QString& theme)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kPanelDevice))))
        return;
    auto* page = currentPageAs<MeasurementPanelDesktopPage>();
    auto* dc = page ? qobject_cast<DCCollectPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = dc ? dc->panel() : nullptr;
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open").arg(QString::fromLatin1(kPanelDevice)));
        m_shots.take(QStringLiteral("measurement_panel-") + theme);
        return;
    }
    // Enough readings for a waveform and a filled list.
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 15
                && panel->listModel()->rowCount() >= 8;
        },
        40s);
    if (!filled)
        problem(QStringLiteral("measurement_panel-%1: the panel did not fill with readings").arg(theme));
    m_shots.take(QStringLiteral("measurement_panel-") + theme);

    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (waitDialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("sampling_interval_sheet-") + theme);
    else
        problem(QStringLiteral("the sampling interval sheet did not open"));
    closeDialogs();

    // The one-command confirm dialog as the energy-resetting families open it.
    CommandConfirmSetup reset;
    reset.titleKey = QStringLiteral("reset_total_energy");
    reset.messageKey = QStringLiteral("reset_total_energy_warning");
    reset.confirmKey = QStringLiteral("confirm_reset");
    reset.command = 0x0A07;
    reset.replyTypes = { QStringLiteral("zeroConfirmResult") };
    (new CommandConfirmDialog(QString::fromLatin1(kPanelDevice), reset, panel->window()))->open();
    if (waitDialog(QStringLiteral("commandConfirmDialog")))
        m_shots.take(QStringLiteral("command_confirm_dialog-") + theme);
    else
        problem(QStringLiteral("the command confirm dialog did not open"));
    closeDialogs();
}

void ShotPlan::captureHomeDialogs(const QString& theme)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* page = currentPageAs<HomeDesktopPage>();
    const QVariant device = deviceArgument(QString::fromLatin1(kPanelDevice));
    if (!page || !device.isValid())
        return;
    DeviceActions::showShareDialog(page, PageServices::fromRegistry(), device.value<DeviceModel>());
    QDialog* share = waitDialog(QStringLiteral("shareDialog"));
    if (!share) {
        problem(QStringLiteral("the share dialog did not open"));
        return;
    }
    m_shots.take(QStringLiteral("share_dialog-") + theme);
    share->accept();
    if (waitDialog(QStringLiteral("shareResultDialog"), 15s))
        m_shots.take(QStringLiteral("share_result_dialog-") + theme);
    else
        problem(QStringLiteral("the share result did not appear"));
    closeDialogs();
}

void ShotPlan::captureCaptcha(const QString& theme)
{
    if (!open(QStringLiteral("/login")))
        return;
    auto* dialog
        = new ClickCaptchaDialog([] { return ApiService::instance().getCaptchaV2(); }, m_app.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    if (waitUntil([&] { return !dialog->isLoading(); }, 10s) && dialog->hasMasterPicture()) {
        clickCaptchaTargets(dialog);
        m_shots.take(QStringLiteral("click_captcha-") + theme);
    } else {
        problem(QStringLiteral("click_captcha-%1: the captcha did not load").arg(theme));
    }
    dialog->reject();
}

void ShotPlan::capturePage(const QString& route, const QString& name)
{
    // The D9 rule page belongs to the seed's transmitter.
    const QString deviceId = route == QLatin1String("/d9_set_conversion_rules")
        ? QString::fromLatin1(kTransmitterDevice)
        : QString::fromLatin1(kPanelDevice);
    QVariant argument = kDeviceRoutes.contains(route) ? deviceArgument(deviceId) : QVariant();
    if (route == QLatin1String("/ota_upgrade") && argument.isValid()) {
        // The firmware page takes the texts the settings page passes, not the record.
        const auto device = argument.value<DeviceModel>();
        argument = QVariantMap { { QStringLiteral("deviceId"), device.deviceId },
            { QStringLiteral("deviceName"), device.deviceName },
            { QStringLiteral("deviceVersion"), device.deviceVersion.value_or(QString()) } };
    }
    if (open(route, argument)) {
        waitForLists();
        waitForLimitLoad();
        m_shots.take(name);
    }
}

void ShotPlan::waitForLimitLoad()
{
    // A limit page shows the stored configuration, not its loading state.
    // The route's page holds the family's; a page a panel pushed is the family's own.
    auto* dispatcher = currentPageAs<SetExceedLimitsDesktopPage>();
    auto* page = dispatcher ? qobject_cast<SetExceedLimitsPageBase*>(dispatcher->page())
                            : currentPageAs<SetExceedLimitsPageBase>();
    if (page && !waitUntil([&] { return page->controller().firstLoadEnded(); }, 10s))
        problem(QStringLiteral("%1: the limit configuration did not load").arg(page->objectName()));
}

void ShotPlan::captureLimitPages(const QString& theme)
{
    // The families' limit pages, the page of a model without one and the page without a device.
    const struct {
        const char* device;
        const char* name;
    } pages[] = { { "D3A1000001", "set_exceed_limits_single_voltage" },
        { "D9A1000001", "set_exceed_limits_d9" }, { "D8B1000001", "set_exceed_limits_battery_pack" },
        { "D7A1000001", "set_exceed_limits_multi_channel_dc" },
        { "A6A1000001", "set_exceed_limits_single_phase_ac" },
        { "A8A1000001", "set_exceed_limits_three_phase_ac" },
        { "A9A1000001", "set_exceed_limits_three_phase_ac_a9" },
        { "H5A1000001", "set_exceed_limits_multimeter_colour_screen" },
        { "H4A1000001", "set_exceed_limits_multimeter_no_lcd" },
        { "E5A1000001", "set_exceed_limits_temperature_two_channel" },
        { "R5A1000001", "set_exceed_limits_other" } };
    for (const auto& p : pages)
        if (open(QStringLiteral("/set_exceed_limits"), deviceArgument(QString::fromLatin1(p.device)))) {
            waitForLimitLoad();
            m_shots.take(QString::fromLatin1(p.name) + QLatin1Char('-') + theme);
        }
    // The temperature/humidity collector's page as its panel pushes it.
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QStringLiteral("E6A1000001")))) {
        auto* panelPage = currentPageAs<MeasurementPanelDesktopPage>();
        auto* view = panelPage ? panelPage->findChild<MeasuringPanelView*>() : nullptr;
        QPushButton* alerts
            = view ? view->actionButton(QStringLiteral("device_notification_settings")) : nullptr;
        if (alerts) {
            alerts->click();
            waitForLimitLoad();
            m_shots.take(QStringLiteral("set_exceed_limits_temperature_humidity-") + theme);
        } else {
            problem(QStringLiteral("the E6 panel offers no Device Alerts"));
        }
    }
    if (open(QStringLiteral("/set_exceed_limits")))
        m_shots.take(QStringLiteral("set_exceed_limits_no_device-") + theme);
}

void ShotPlan::waitForLists()
{
    // The list pages load after they open: shoot their lists, not their spinners.
    auto loading = [] {
        Navigator* nav = App::globalNavigatorKey();
        QWidget* page = nav ? nav->currentPage() : nullptr;
        if (!page)
            return false;
        for (auto* spinner : page->findChildren<LoadingSpinner*>())
            if (spinner->isVisible())
                return true;
        return false;
    };
    if (!waitUntil([&] { return !loading(); }, 10s))
        problem(QStringLiteral("%1 kept loading").arg(Router::currentRoute()));
}

void ShotPlan::captureListDialogs(const QString& theme)
{
    if (open(QStringLiteral("/group_management"))) {
        waitForLists();
        auto* page = currentPageAs<GroupManagementDesktopPage>();
        if (page && !page->groupCards().isEmpty()) {
            page->groupCards().first()->assignButton()->click();
            if (waitDialog(QStringLiteral("AssignDeviceDialog")))
                m_shots.take(QStringLiteral("group_assign_dialog-") + theme);
            else
                problem(QStringLiteral("the group assignment dialog did not open"));
        }
    }
    if (open(QStringLiteral("/my_shared_devices"))) {
        waitForLists();
        auto* page = currentPageAs<MySharedDevicesDesktopPage>();
        if (page && !page->shareRows().isEmpty()) {
            emit page->shareRows().first()->clicked();
            if (waitDialog(QStringLiteral("OptionDialog")))
                m_shots.take(QStringLiteral("share_menu_dialog-") + theme);
            closeDialogs();
            page->_showUpdateExpireDateDialog(page->entries().first());
            if (waitDialog(QStringLiteral("ShareExpiryDialog")))
                m_shots.take(QStringLiteral("share_expiry_dialog-") + theme);
            else
                problem(QStringLiteral("the expiry dialog did not open"));
        }
    }
    const QVariantMap card { { QStringLiteral("deviceId"), QStringLiteral("H4A1000001") },
        { QStringLiteral("deviceName"), QStringLiteral("万用表 H4") } };
    if (open(QStringLiteral("/device_notices"), card)) {
        waitForLists();
        if (auto* page = currentPageAs<DeviceNoticeViewDesktop>()) {
            page->selectToggle()->click();
            if (!page->cards().isEmpty())
                emit page->cards().first()->clicked();
            m_shots.take(QStringLiteral("device_notices_card_select-") + theme);
        }
    }
    closeDialogs();
}

void ShotPlan::captureListPagesSmall(const QString& theme)
{
    // The smallest window the application allows.
    QWidget* window = m_app.window();
    const QSize before = window->size();
    window->resize(800, 800);
    for (const char* route : { "/group_management", "/my_shared_devices", "/received_shared_devices",
             "/notification_contacts", "/device_notices", "/system_notices" })
        capturePage(QString::fromLatin1(route), pageName(QString::fromLatin1(route)) + "-800-" + theme);
    window->resize(before);
}

// The home page alone, to compare its cards before and after a change.
void ShotPlan::captureHomePage(const QString& theme)
{
    captureHome(QStringLiteral("home-") + theme);
}

void ShotPlan::captureAccountPages(const QString& theme)
{
    captureHome(QStringLiteral("home-") + theme);
    captureHomeDialogs(theme);
    for (const char* route : { "/group_management", "/my_shared_devices", "/received_shared_devices",
             "/notification_contacts", "/device_notices", "/system_notices" })
        capturePage(
            QString::fromLatin1(route), pageName(QString::fromLatin1(route)) + QLatin1Char('-') + theme);
    captureListDialogs(theme);
}

bool ShotPlan::run()
{
    // CORVANE_SHOTS_LANGUAGE renders the pages in another language (zh_CN).
    setLanguage(qEnvironmentVariable("CORVANE_SHOTS_LANGUAGE", QStringLiteral("en_US")));
    setTheme(QStringLiteral("light"));
    if (PlatformUtils::isMobile())
        return runMobile();
    if (!signIn() || !fillHome())
        return false;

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
    const QString only = qEnvironmentVariable("CORVANE_SHOTS_ONLY");
    for (const auto& [name, capture] : groups) {
        if (only != name)
            continue;
        for (const QString& theme : m_themes) {
            setTheme(theme);
            (this->*capture)(theme);
            closeDialogs();
        }
        setTheme(QStringLiteral("light"));
        closeDialogs();
        return true;
    }
    for (const QString& theme : m_themes) {
        setTheme(theme);
        for (const QString& route : App::routeNames()) {
            const QString name = pageName(route) + QLatin1Char('-') + theme;
            if (route == QLatin1String("/"))
                captureSplash(name);
            else if (route == QLatin1String("/home"))
                captureHome(name);
            else if (route == QLatin1String("/measurement_panel")) {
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
            } else
                capturePage(route, name);
        }
        captureDialogs(theme);
        captureListPagesSmall(theme);
        captureLimitPages(theme);
        if (theme != QLatin1String("light")) // the light one was taken while signing in
            captureCaptcha(theme);
    }

    for (const QString& theme : m_themes) {
        setTheme(theme);
        for (const QString& language : kLanguages) {
            setLanguage(language);
            capturePage(QStringLiteral("/login"), QStringLiteral("login-%1-%2").arg(theme, language));
            captureHome(QStringLiteral("home-%1-%2").arg(theme, language));
        }
    }
    setLanguage(QStringLiteral("en_US"));
    setTheme(QStringLiteral("light"));
    closeDialogs();
    return true;
}

QDialog* ShotPlan::shownDialog(const QString& objectName)
{
    return waitDialog(objectName);
}

MeasuringPanelView* ShotPlan::openLivePanel(
    const QString& deviceId, const QString& shotName, const std::function<bool(MeasuringPanelView&)>& ready)
{
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(deviceId))) {
        problem(QStringLiteral("the live panel of %1 did not open").arg(deviceId));
        return nullptr;
    }
    auto* page = currentPageAs<MeasurementPanelDesktopPage>();
    auto* family = page ? qobject_cast<MeasuringPanelPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = family ? family->panel() : nullptr;
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open").arg(deviceId));
        m_shots.take(shotName);
        return nullptr;
    }
    const bool filled = waitUntil(
        [&] {
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 10
                && panel->listModel()->rowCount() >= 6 && (!ready || ready(*panel));
        },
        40s);
    if (!filled)
        problem(QStringLiteral("%1: the panel did not fill with readings").arg(shotName));
    return panel;
}
