/*
 * Builds the application's window and connects the static front ends for routes, dialogs, toasts
 * and QR scanning to it. The route table maps each path to a factory that chooses the desktop or
 * mobile page when the route opens and takes controllers and services from the registry at that
 * moment. The constructor looks up the theme and language controllers too, so they have to be
 * registered before an App is made. start() then opens the first route, and the destructor
 * detaches the toast, scanner and router front ends before it deletes the window. Static functions
 * beside these time the start-up, name the application and release the shared services.
 */
#include "app/app.h"

#include "app/main_window.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/language_controller.h"
#include "controllers/ota_controller.h"
#include "controllers/page_services.h"
#include "controllers/register_controller.h"
#include "controllers/retrieve_password_controller.h"
#include "controllers/theme_controller.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/image_service.h"
#include "translations/app_translations.h"
#include "views/desktop/d9_set_conversion_rules_desktop/d9_set_conversion_rules_desktop_page.h"
#include "views/desktop/ota/ota_view_desktop.h"
#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/camera_qr_backend.h"
#include "widgets/desktop_title_bar_frame.h"
#include "widgets/dialog_host.h"
#include "widgets/network_image_cache.h"
#include "widgets/platform_appearance.h"
#include "widgets/toast_layer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <type_traits>

namespace
{
// A QPointer turns null when the navigator is deleted, so globalNavigatorKey() gives null after
// that, as it does before an App is constructed.
QPointer<Navigator> s_navigator;

// A route's page for the platform; a page that reaches services gets the
// ones the registry holds when the route opens.
template <class Desktop, class Mobile> Navigator::PageFactory byPlatform()
{
    // Nothing is constructed while the table is built; platform and services are looked up on each
    // opening.
    return []() -> QWidget* {
        if (PlatformUtils::isMobile()) {
            if constexpr (std::is_constructible_v<Mobile, PageServices>)
                return new Mobile(PageServices::fromRegistry());
            else
                return new Mobile();
        }
        // if constexpr drops the unused branch, so a page without a PageServices constructor still
        // compiles. A page that requires other arguments fits neither branch and needs its own
        // factory, as /login has.
        if constexpr (std::is_constructible_v<Desktop, PageServices>)
            return new Desktop(PageServices::fromRegistry());
        else
            return new Desktop();
    };
}

// The upgrade page runs a controller of its own per opening.
QWidget* otaUpgradePage()
{
    if (PlatformUtils::isMobile())
        return new OtaView();
    // The page receives the controller by unique_ptr; it is not put in the registry, unlike the
    // login card's two form controllers.
    return new OtaViewDesktop(std::make_unique<OtaController>());
}

bool darkFor(ThemeController::Mode mode)
{
    // System mode asks the platform at each call; a mode that is neither Dark nor System gives
    // light.
    return mode == ThemeController::Mode::Dark
        || (mode == ThemeController::Mode::System && PlatformAppearance::isDark());
}

void retranslateAll()
{
    // sendEvent() delivers at once, so every listed widget has handled the change on return. The
    // list holds plain pointers taken beforehand: a LanguageChange handler must not delete other
    // widgets directly.
    for (QWidget* w : QApplication::allWidgets()) {
        QEvent e(QEvent::LanguageChange);
        QCoreApplication::sendEvent(w, &e);
    }
}
}

QHash<QString, Navigator::PageFactory> App::routeTable()
{
    QHash<QString, Navigator::PageFactory> r;
    r.insert(QStringLiteral("/"),
        []() -> QWidget* { return new SplashMobilePage(Registry::instance().find<ThemeController>()); });
    r.insert(QStringLiteral("/login"), []() -> QWidget* {
        auto& registry = Registry::instance();
        auto* auth = registry.find<AuthController>();
        if (PlatformUtils::isMobile())
            return new LoginMobilePage(auth);
        // The card's registration and retrieval forms each have their controller.
        return new LoginDesktopPage(auth, registry.put(std::make_unique<RegisterController>()),
            registry.put(std::make_unique<RetrievePasswordController>()));
    });
    r.insert(QStringLiteral("/register"), byPlatform<RegisterDesktopPage, RegisterMobilePage>());
    r.insert(QStringLiteral("/retrieve_password"),
        byPlatform<RetrievePasswordDesktopPage, RetrievePasswordMobilePage>());
    r.insert(QStringLiteral("/change_password"), []() -> QWidget* {
        auto* auth = Registry::instance().find<AuthController>();
        if (PlatformUtils::isMobile())
            return new ChangePasswordMobilePage(auth);
        return new ChangePasswordDesktopPage(auth);
    });
    r.insert(QStringLiteral("/cancellation"), byPlatform<CancellationDesktopPage, CancellationMobilePage>());
    r.insert(QStringLiteral("/home"), byPlatform<HomeDesktopPage, HomeMobilePage>());
    r.insert(QStringLiteral("/measurement_panel"),
        byPlatform<MeasurementPanelDesktopPage, MeasurementPanelMobilePage>());
    r.insert(QStringLiteral("/group_management"),
        byPlatform<GroupManagementDesktopPage, GroupManagementMobilePage>());
    r.insert(
        QStringLiteral("/my_shared_devices"), byPlatform<MySharedDevicesDesktopPage, MySharedDevicesPage>());
    r.insert(QStringLiteral("/received_shared_devices"),
        byPlatform<ReceivedSharedDevicesDesktopPage, ReceivedSharedDevicesPage>());
    r.insert(QStringLiteral("/set_exceed_limits"),
        byPlatform<SetExceedLimitsDesktopPage, SetExceedLimitsMobilePage>());
    r.insert(QStringLiteral("/set_conversion_rules"),
        byPlatform<SetConversionRulesDesktopPage, SetConversionRulesMobilePage>());
    r.insert(QStringLiteral("/d9_set_conversion_rules"),
        byPlatform<D9SetConversionRulesDesktopPage, D9SetConversionRulesMobilePage>());
    r.insert(QStringLiteral("/notification_contacts"),
        byPlatform<NotificationContactsDesktopPage, NotificationContactsMobilePage>());
    r.insert(QStringLiteral("/device_notices"), byPlatform<DeviceNoticeViewDesktop, DeviceNoticeView>());
    r.insert(QStringLiteral("/system_notices"), byPlatform<SystemNoticeViewDesktop, SystemNoticeView>());
    r.insert(QStringLiteral("/ota_upgrade"), otaUpgradePage);
    r.insert(QStringLiteral("/wechat_bind_phone"), []() -> QWidget* {
        auto& registry = Registry::instance();
        auto* auth = registry.find<AuthController>();
        auto* devices = registry.find<DeviceController>();
        if (PlatformUtils::isMobile())
            return new WechatBindPhonePage(auth, devices);
        return new WechatBindPhoneDesktopPage(auth, devices);
    });
    return r;
}

QStringList App::routeNames()
{
    // Kept by hand beside routeTable(), whose keys are the same 19 paths; a route added or renamed
    // there must change here too.
    return { "/", "/login", "/register", "/retrieve_password", "/change_password", "/cancellation", "/home",
        "/measurement_panel", "/group_management", "/my_shared_devices", "/received_shared_devices",
        "/set_exceed_limits", "/set_conversion_rules", "/d9_set_conversion_rules", "/notification_contacts",
        "/device_notices", "/system_notices", "/ota_upgrade", "/wechat_bind_phone" };
}

Navigator* App::globalNavigatorKey()
{
    return s_navigator;
}

QLocale App::startLocale(const QString& language)
{
    // "system" keeps the device locale unchanged; unknown texts give Chinese, China.
    return LanguageController::localeFor(language);
}

void App::applyTheme(bool dark)
{
    // Must come first, as current() below returns the theme chosen here. Without a QApplication
    // this choice is all that happens.
    AppTheme::setCurrentDark(dark);
    const AppTheme& t = AppTheme::current();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setPalette(t.palette());
        app->setFont(t.font(QApplication::font()));
        app->setStyleSheet(t.styleSheet());
        // Requests a repaint of widgets that draw with theme colours themselves, which a new
        // palette or style sheet need not trigger.
        for (QWidget* w : QApplication::allWidgets())
            w->update();
    }
}

App::App(QObject* parent)
    : QObject(parent)
{
    // Runs before applyTheme() replaces the application's palette, font and style sheet, so that
    // what is read here is still the platform's.
    PlatformAppearance::capture();
    m_window = new MainWindow();
    m_navigator = new Navigator();
    m_navigator->setRoutes(routeTable());
    // Each layer wraps the one made before it: the navigator sits in the toast layer, that in the
    // title bar frame, and the frame in the window. The destructor deletes only m_window, so a new
    // layer has to hang from it as well.
    m_toasts = new ToastLayer(m_navigator);
    m_frame = new DesktopTitleBarFrame(m_toasts);
    m_window->setContent(m_frame);
    s_navigator = m_navigator;
    DialogHost::setRoot(m_navigator);
    Router::setBackend(m_navigator);
    ToastUtil::setSink(m_toasts);
    // Owned by this App as its QObject parent, so it outlives the destructor's body, where the
    // scanner is detached from it.
    m_camera = new CameraQrBackend(this);
    QrCameraScanner::setBackend(m_camera);

    auto* theme = Registry::instance().find<ThemeController>();
    // Theme and locale are set before start() opens a page, so the first page is built with both.
    // With no theme controller the light theme applies.
    applyTheme(theme ? darkFor(theme->themeModeValue()) : false);
    if (auto* lang = Registry::instance().find<LanguageController>())
        AppTranslations::setLocale(startLocale(lang->language()));
    followControllers();

    connect(m_window, &MainWindow::resized, this, [](QSize s) { ScreenUtil::setScreenSize(s); });
}

App::~App()
{
    // The front ends are detached while their targets still exist; in the other order, a toast or
    // route change during the window's deletion could reach a deleted widget.
    ToastUtil::setSink(nullptr);
    QrCameraScanner::setBackend(nullptr);
    Router::setBackend(nullptr);
    delete m_window;
}

void App::followControllers()
{
    // Uses the mode the signal carries, with System resolved anew on each emission.
    if (auto* theme = Registry::instance().find<ThemeController>())
        connect(theme, &ThemeController::themeModeApplied, this,
            [](ThemeController::Mode mode) { applyTheme(darkFor(mode)); });
    // Only asks the widgets to retranslate; it sets no locale, so the new one has to be in place
    // when localeApplied is emitted.
    if (auto* lang = Registry::instance().find<LanguageController>())
        connect(lang, &LanguageController::localeApplied, this, [] { retranslateAll(); });
}

void App::start()
{
    // The page's factory reads the registry during this call, so whatever the first page needs
    // must be registered by now.
    m_navigator->replaceAll(QString::fromLatin1(kInitialRoute), {});
}

void App::markFirstFrame()
{
    m_toasts->setHasContext(true);
}

namespace
{
QElapsedTimer& startClock()
{
    // Created on first use and invalid until prepareToolkit() starts it, which is why
    // msSinceStart() can answer -1. A second prepareToolkit() would restart the count.
    static QElapsedTimer clock;
    return clock;
}
}

void App::prepareToolkit()
{
    startClock().start();
}

qint64 App::msSinceStart()
{
    return startClock().isValid() ? startClock().elapsed() : -1;
}

void App::releaseServices()
{
    // The registry goes first, so the controllers it owns are gone before the image and API
    // services are reset.
    Registry::resetInstance();
    // A carousel refresh still under way has its downloads aborted.
    ImageService::resetInstance();
    NetworkImageCache::resetInstance();
    ApiService::resetInstance();
}

void App::nameApplication()
{
    // Qt derives the default QSettings location and the application data paths from these names:
    // set them before either is used, and expect stored settings to be looked for elsewhere if
    // they change.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
}
