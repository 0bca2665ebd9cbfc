#include "app/startup.h"

#include "platform/local_time_zone.h"

#include "app/app.h"
#include "app/main_window.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/exe_update.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/desktop_notifier.h"
#include "platform/frame_callbacks.h"
#include "platform/orientation.h"
#include "platform/phone_frame.h"
#include "platform/platform_utils.h"
#include "platform/program_pages.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "platform/window_manager_wrapper.h"
#include "services/api_service.h"
#include "services/image_service.h"
#include "services/mqtt_message_service.h"
#include "services/notification_service.h"
#include "services/storage_service.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "widgets/exe_update_dialogs.h"
#include "widgets/platform_appearance.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace
{
constexpr int kCredentialsLatestMs = 1000;

// Runs the post-frame callbacks once the window has painted its first frame.
class FirstFrameWatcher : public QObject
{
public:
    FirstFrameWatcher(App* app, QObject* parent)
        : QObject(parent)
        , m_app(app)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // The start-up time as a person sees it: from main() to the window's first frame.
            qInfo().noquote() << QStringLiteral("启动到窗口首帧: %1 ms").arg(App::msSinceStart());
            QPointer<App> app(m_app);
            QTimer::singleShot(0, this, [app] {
                if (!app)
                    return;
                app->markFirstFrame();
                FrameCallbacks::runPending();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    App* m_app;
    bool m_done = false;
};
}

QCoro::Task<void> Startup::_initWindow()
{
    co_await WindowManagerWrapper::ensureInitialized();
    const auto options = WindowOptionsWrapper::startup().toWindowOptions();
    co_await WindowManagerWrapper::waitUntilReadyToShow(options, []() -> QCoro::Task<void> {
        co_await WindowManagerWrapper::show();
        co_await WindowManagerWrapper::focus();
    });
    // The desktop operations do nothing in the mobile set: the phone frame shows itself.
    co_await PhoneFrame::present(QString::fromLatin1(App::kTitle));
}

QCoro::Task<std::unique_ptr<App>> Startup::run()
{
    // 1. The toolkit binding exists: QApplication was made by main().
    // 2. The preference store. The stored credentials are read once the
    // window has painted its first frame (the credential store's first answer
    // takes longer than everything else before that frame); what sends the
    // token or the password waits for them.
    StorageService& storage = StorageService::instance();
    storage.openPreferences();

    // 3. The service API client: reads the stored test-mode flag and picks its base address.
    ApiService::instance().init();

    auto& registry = Registry::instance();

    // 4. The user menu restores the test mode (and queues the broker reconnection for step 5's service).
    registry.put(std::make_unique<UserMenuController>(storage));

    // 5. The broker service, before the device registry that looks it up.
    auto* mqtt = registry.put(std::make_unique<MqttMessageService>());

    // 6. Carousel and splash images are refreshed in the background: started,
    // never awaited, and every failure of it is only logged.
    ImageService::instance().checkAndUpdateCarouselImages();

    // 7. Desktop notifications; when they cannot be set up the start-up goes on.
    auto notifications = std::make_unique<NotificationService>();
    co_await notifications->init();
    registry.put(std::move(notifications));
    // Device notice frames raise a desktop notification.
    mqtt->setNotifier([](const QString& title, const QString& body, const QString& tag) {
        if (auto* n = Registry::instance().find<NotificationService>())
            n->show(title, body, tag);
    });

    // 8–9. Theme and language.
    registry.put(std::make_unique<ThemeController>(storage, QStringLiteral("light")));
    // The carousel images follow the theme mode in force, read when they are
    // asked for, and under "system" the platform's appearance.
    ImageService::setThemeModeProvider(&ThemeController::registeredThemeMode);
    ImageService::setSystemDarkProvider(&PlatformAppearance::isDark);
    registry.put(std::make_unique<LanguageController>(storage, QStringLiteral("system")));

    // 10–13. Account, device registry, home (version text, self-update check) and groups.
    registry.put(std::make_unique<AuthController>());
    registry.put(std::make_unique<DeviceController>());
    registry.put(std::make_unique<HomeController>());
    registry.put(std::make_unique<GroupController>());

    // The splash page shows the downloaded splash image when there is one
    // (a provider installed before the start-up is kept).
    if (!SplashMobilePage::hasImagePathProvider())
        SplashMobilePage::setImagePathProvider([]() -> QCoro::Task<QString> {
            co_return co_await ImageService::instance().getSplashImagePath();
        });
    // The splash page asks whether an account is signed in.
    SplashMobilePage::setLoggedInCheck([] {
        auto* auth = Registry::instance().find<AuthController>();
        return auth && auth->isLoggedIn();
    });

    // 14. The window: options applied once it is ready, then shown and focused.
    auto app = std::make_unique<App>();
    // The self-update (started by the home controller) offers its dialogs over the main window.
    ExeUpdateDialogs::install(app->window());
    auto* watcher = new FirstFrameWatcher(app.get(), app.get());
    app->window()->installEventFilter(watcher);
    co_await _initWindow();

    // 15. Phones keep to portrait up and down.
    if (PlatformUtils::isMobile())
        co_await Orientation::lockPortrait();
    // 16. The root object.
    app->start();

    // 17. The toast layer needs the navigator's context, which exists after the first frame.
    FrameCallbacks::addPostFrameCallback([] { ToastUtil::init(); });
    // The credentials after the first frame, or after a second at the latest
    // should no frame come (a second call joins the first).
    const auto readCredentials = [] {
        auto reading = StorageService::instance().loadCredentials();
        Q_UNUSED(reading);
    };
    FrameCallbacks::addPostFrameCallback(readCredentials);
    QTimer::singleShot(kCredentialsLatestMs, app.get(), readCredentials);
    co_return app;
}

int Startup::exec(int argc, char** argv, const std::function<void(QApplication&)>& started)
{
    LocalTimeZone::readOnce();
    App::prepareToolkit();
    program_pages::releaseLoaderPages();
    QApplication qapp(argc, argv);
    App::nameApplication();
    PlatformUtils::decidePageSet(qapp.arguments());
    if (started)
        started(qapp);

    std::unique_ptr<App> app;
    run().then([&app](std::unique_ptr<App> done) { app = std::move(done); });
    const int rc = qapp.exec();
    // The self-update's dialogs lived on the window that goes now.
    ExeUpdate::setUi(nullptr);
    app.reset();
    App::releaseServices();
    return rc;
}
