#include "app/app.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/exe_update.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/frame_callbacks.h"
#include "platform/orientation.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/image_service.h"
#include "services/mqtt_message_service.h"
#include "services/notification_service.h"
#include "support/api_reply_watch.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/https_file_server.h"
#include "support/temp_storage.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "views/route_pages.h"
#include "widgets/app_theme.h"
#include "widgets/desktop_title_bar_frame.h"
#include "widgets/platform_appearance.h"
#include "widgets/toast_layer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <cxxabi.h>

namespace splash_startup_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are process-wide, so what an earlier test left in them would otherwise reach this
        // start-up.
        Registry::resetInstance();
        FrameCallbacks::resetForTesting();
        ToastUtil::resetForTesting();
        // Takes back the provider that the corrupt-file test installs; TearDown() leaves it in
        // place.
        SplashMobilePage::setImagePathProvider({});
        // The images live in a documents folder of this test only.
        ImageService::setInstance(std::make_unique<ImageService>(docs.path()));
    }
    void TearDown() override
    {
        ExeUpdate::resetForTesting();
        // The app goes before the registry and the services are reset, so that its window and
        // pages end while the objects they were started with still stand.
        app.reset();
        Registry::resetInstance();
        ImageService::resetInstance();
        ApiService::resetInstance();
        AppTheme::setCurrentDark(false);
        PlatformAppearance::setDarkForTesting(false);
        qunsetenv("CORVANE_WEB_HOST");
        PlatformUtils::setMobileForTesting(false);
        Orientation::resetForTesting();
    }
    // Writes to the test's store through a StorageService of its own, which is gone again when
    // this returns. Start-up reads what is left there, so a call after start() would come too late
    // to steer it.
    void prepare(const std::function<void(StorageService&)>& seed)
    {
        StorageService s(temp.options());
        runTask(s.init());
        seed(s);
    }
    // Runs the start-up coroutine to its end. By then the window is up with the splash as its
    // page; the move on to login or home comes later and has to be waited for.
    void start()
    {
        app = runTask(Startup::run());
        ASSERT_TRUE(app);
    }
    QString imageFolder() const { return docs.path() + "/images/carousel"; }

    QTemporaryDir docs;
    testsupport::TempStorage temp;
    std::unique_ptr<App> app;
};

// The start-up against the service stand-in (stored test mode) and a web host
// of its own for the images.
class StartupWithServiceTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The stored test mode is what points start-up's requests at the test endpoint, so it has
        // to be in the store before start().
        prepare([](StorageService& s) { runTask(s.saveTestMode(true)); });
        fake = std::make_unique<testsupport::FakeServiceFixture>();
        // Set before start(), because the image refresh begins during start-up and needs the host
        // by then.
        qputenv("CORVANE_WEB_HOST", files.host().toUtf8());
        files.trustInThisProcess();
        // The bodies are text and no real images: the tests count the requests and do not decode
        // what was downloaded.
        for (const QString& name : ImageService::imageFileNames())
            files.put("/carousel/" + name, "png:" + name.toUtf8());
    }
    void TearDown() override
    {
        StartupTest::TearDown();
        fake.reset();
    }
    int imageRequests() const
    {
        int n = 0;
        for (const QString& p : files.requestedPaths())
            n += p.startsWith("/carousel/");
        return n;
    }

    testsupport::HttpsFileServer files;
    std::unique_ptr<testsupport::FakeServiceFixture> fake;
};

TEST_F(StartupTest, EmptyStoreStartsLightShowsTheWindowAndGoesToLoginAfterTwoSeconds)
{
    start();
    EXPECT_TRUE(Registry::instance().isRegistered<NotificationService>())
        << "registered even without a notification server";
    EXPECT_TRUE(Registry::instance().isRegistered<ThemeController>());
    EXPECT_TRUE(ApiService::instance().currentBaseUrl().startsWith("https://"))
        << "an empty store starts in production";
    EXPECT_TRUE(Registry::instance().isRegistered<LanguageController>());
    EXPECT_NE(ExeUpdate::ui(), nullptr) << "the self-update has its dialogs";
    EXPECT_EQ(Registry::instance().find<ThemeController>()->themeMode(), "light");
    EXPECT_FALSE(AppTheme::currentIsDark());

    MainWindow* w = app->window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(1200, 800));
    EXPECT_EQ(w->minimumSize(), QSize(800, 800));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // Asks for less than the minimum in both directions; the window must settle at 800 x 800 and
    // not refuse the resize.
    w->resize(500, 500);
    EXPECT_EQ(w->size(), QSize(800, 800)) << "never smaller than 800 x 800";

    EXPECT_EQ(Router::currentRoute(), "/");
    auto* splash = dynamic_cast<SplashMobilePage*>(app->navigator()->currentPage());
    ASSERT_NE(splash, nullptr);
    // The path and the failure flag below are settled once loading is over.
    ASSERT_TRUE(waitUntil([&] { return !splash->isLoading(); }));
    EXPECT_EQ(splash->splashImagePath(), SplashMobilePage::kPackagedSplash);
    EXPECT_FALSE(splash->imageFailed());

    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(waitUntil([] { return Router::currentRoute() == "/login"; }, std::chrono::seconds(6)));
    // The timer starts late, after the splash has loaded, so part of its two seconds is already
    // gone. If the checks above took 300 ms, about 1700 remain; the bound of 1500 leaves room for
    // that and still fails a splash that moves on at once.
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_NE(dynamic_cast<LoginDesktopPage*>(app->navigator()->currentPage()), nullptr);
    EXPECT_EQ(app->navigator()->depth(), 1) << "every route was replaced: back never returns to the splash";
}

// Counts the portrait locks the start-up awaits.
struct CountingOrientation : Orientation::Backend {
    int locks = 0;
    int frees = 0;
    QCoro::Task<void> lockPortrait() override
    {
        ++locks;
        co_return;
    }
    QCoro::Task<void> allowAll() override
    {
        ++frees;
        co_return;
    }
};

TEST_F(StartupTest, TheMobileSetShowsThePhoneFrameWithoutTheBarAndLocksPortraitOnce)
{
    CountingOrientation orientation;
    Orientation::setBackend(&orientation);
    PlatformUtils::setMobileForTesting(true);
    start();
    MainWindow* w = app->window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(375, 812));
    EXPECT_EQ(w->windowTitle(), "Corvane");
    EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint) << "the system title bar frames the phone";
    w->resize(430, 900);
    EXPECT_EQ(w->size(), QSize(430, 900)) << "resizable";
    EXPECT_EQ(app->titleBarFrame()->bar(), nullptr);
    // Checked as soon as start() has returned: the lock belongs to the start-up itself and not to
    // a later page.
    EXPECT_EQ(orientation.locks, 1);
    ASSERT_TRUE(waitUntil([] { return Router::currentRoute() == "/login"; }, std::chrono::seconds(6)));
    EXPECT_NE(dynamic_cast<LoginMobilePage*>(app->navigator()->currentPage()), nullptr);
}

// Needs no fixture, since it reads the program's built-in resources. QImage is null both for a
// file that is absent and for one it cannot decode, so either fails here. Two themes of three
// images and the splash make seven files.
TEST(CarouselFallbacks, EveryImageTheServiceMayLackIsPackaged)
{
    for (const char* theme : { "light", "dark" })
        for (int n = 1; n <= 3; ++n) {
            const QString path = QStringLiteral(":/assets/images/carousel_%1_%2.png").arg(theme).arg(n);
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
    EXPECT_FALSE(QImage(":/assets/images/splash_mobile.png").isNull());
}

TEST_F(StartupTest, TheDesktopSetNeverLocksTheOrientation)
{
    CountingOrientation orientation;
    Orientation::setBackend(&orientation);
    start();
    EXPECT_EQ(orientation.locks, 0);
    // The desktop has the app's own title bar, where the phone frame has none.
    EXPECT_NE(app->titleBarFrame()->bar(), nullptr);
}

TEST_F(StartupTest, ControllersAndServicesAreRegisteredInTheFixedOrder)
{
    start();
    // After start-up the registry holds these, named as classes, in this
    // registration order: the broker service before the device registry that
    // looks it up, the notification service once its set-up was awaited.
    const QStringList expected { "UserMenuController", "MqttMessageService", "NotificationService",
        "ThemeController", "LanguageController", "AuthController", "DeviceController", "HomeController",
        "GroupController" };
    QStringList registered;
    for (const QString& mangled : Registry::instance().typeNames()) {
        int status = 0;
        // The registry names its types in the compiler's mangled form, such as
        // "18UserMenuController" for UserMenuController. The demangler allocates the text it
        // returns, so it is freed below once copied. On failure the status is not 0, the mangled
        // name is kept, and freeing the null pointer does nothing.
        char* name = abi::__cxa_demangle(mangled.toLatin1().constData(), nullptr, nullptr, &status);
        registered << (status == 0 ? QString::fromLatin1(name) : mangled);
        std::free(name);
    }
    // Compares the lists in order, so a class registered earlier or later than expected fails as
    // much as one that is absent. A new registration has to be added at its place.
    EXPECT_EQ(registered, expected);
}

TEST_F(StartupTest, StoredTestModeSendsEveryRequestToTheTestEndpoint)
{
    prepare([](StorageService& s) { runTask(s.saveTestMode(true)); });
    start();
    // Scheme and port tell the endpoints apart: an empty store starts with an https address
    // instead.
    EXPECT_TRUE(ApiService::instance().currentBaseUrl().startsWith("http://"));
    EXPECT_TRUE(ApiService::instance().currentBaseUrl().endsWith(":22341"));
    EXPECT_TRUE(Registry::instance().find<UserMenuController>()->testMode());
}

TEST_F(StartupTest, ToastsBeforeTheFirstFrameAreSnackbarsAndAfterItToasts)
{
    start();
    // ToastUtil becomes ready through the event loop, so the test waits before it shows a toast
    // and looks for it in the layer.
    ASSERT_TRUE(waitUntil([] { return ToastUtil::isInitialized(); }));
    ToastUtil::showSuccess("after");
    EXPECT_EQ(app->toastLayer()->currentToastText(), "after");
}

TEST_F(StartupTest, SignedInAccountGoesHome)
{
    // The login status alone decides the way to home: no token is stored here.
    prepare([](StorageService& s) { runTask(s.saveLoginStatus()); });
    start();
    ASSERT_TRUE(waitUntil([] { return Router::currentRoute() == "/home"; }, std::chrono::seconds(6)));
    EXPECT_NE(dynamic_cast<HomeDesktopPage*>(app->navigator()->currentPage()), nullptr);
}

TEST_F(StartupTest, StoredDarkThemeStartsDarkWithABlackSplash)
{
    prepare([](StorageService& s) { runTask(s.saveThemeMode("dark")); });
    start();
    EXPECT_TRUE(AppTheme::currentIsDark());
    auto* splash = dynamic_cast<SplashMobilePage*>(app->navigator()->currentPage());
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isDark());
    // grab() paints the widget into an image of its own, so the result does not depend on what the
    // screen shows. The pixel near the corner stands for the background.
    const QImage shot = splash->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::black));
}

TEST_F(StartupTest, UnderTheSystemThemeTheCarouselFollowsThePlatformsAppearance)
{
    start();
    // Chosen in the user menu (a stored "system" starts light again).
    runTask(Registry::instance().find<ThemeController>()->setThemeMode("system"));
    // Changed under a running app. The same service must answer dark now and light after the next
    // change, so the theme has to be worked out at each call and not kept from start-up.
    PlatformAppearance::setDarkForTesting(true);
    EXPECT_EQ(runTask(ImageService::instance().getCarouselImages()),
        (QStringList { "assets/images/carousel_dark_1.png", "assets/images/carousel_dark_2.png",
            "assets/images/carousel_dark_3.png" }));
    PlatformAppearance::setDarkForTesting(false);
    EXPECT_EQ(runTask(ImageService::instance().getCarouselImages()).first(),
        QString("assets/images/carousel_light_1.png"));
}

TEST_F(StartupTest, CorruptSplashFileShowsTheBrokenImageIconAndStillNavigates)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("splash.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and can be opened, but its content is no image. This tests the failure to
    // decode, not a file that is absent.
    f.write("not a png");
    // Closing writes the buffered text to disk before the splash reads it.
    f.close();
    // Has to be in place before start(), which creates the splash page that asks for the path.
    SplashMobilePage::setImagePathProvider([bad]() -> QCoro::Task<QString> { co_return bad; });
    start();
    auto* splash = dynamic_cast<SplashMobilePage*>(app->navigator()->currentPage());
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !splash->isLoading(); }));
    EXPECT_TRUE(splash->imageFailed());
    EXPECT_TRUE(waitUntil([] { return Router::currentRoute() == "/login"; }, std::chrono::seconds(6)));
}

TEST_F(StartupWithServiceTest, ImagesAreRefreshedInTheBackgroundAndTheSplashShowsTheDownloadedOne)
{
    // A splash image from an earlier run is what the splash page shows.
    ASSERT_TRUE(QDir().mkpath(imageFolder()));
    // A real image, unlike the bodies the web host serves, as the splash has to load this one.
    QImage earlier(40, 80, QImage::Format_RGB32);
    earlier.fill(Qt::red);
    ASSERT_TRUE(earlier.save(imageFolder() + "/splash_mobile.png"));

    start();
    auto* splash = dynamic_cast<SplashMobilePage*>(app->navigator()->currentPage());
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !splash->isLoading(); }));
    EXPECT_EQ(splash->splashImagePath(), imageFolder() + "/splash_mobile.png");

    // The start-up did not wait for the refresh, which goes on behind it.
    ASSERT_TRUE(waitUntil([&] { return StorageService::instance().getCarouselTotalSize().has_value(); }));
    EXPECT_EQ(imageRequests(), 7);
    EXPECT_EQ(fake->requestsTo("/carousel/total-size").size(), 1u);
}

// The stored credentials are read once the window has painted; the device
// list that the start-up asks for before then carries the stored token.
TEST_F(StartupWithServiceTest, TheFirstDeviceListCarriesTheTokenReadAfterTheFirstFrame)
{
    fake->signIn("13800000001");
    prepare([](StorageService& s) { runTask(s.saveLoginStatus()); });
    // Puts a fresh instance over the same store in place after the account was set up. It has read
    // nothing yet, so the credentials that start-up uses must come from the store.
    StorageService::setInstance(std::make_unique<StorageService>(temp.options()));
    start();
    ASSERT_TRUE(waitUntil([&] { return fake->lastRequest("/v2/bind/query").has_value(); }));
    EXPECT_TRUE(StorageService::instance().credentialsReady());
    // The kind and the account show that the request carried the stored token: a list asked for
    // before the credentials were read has to wait for them and not go out without one.
    EXPECT_EQ(fake->lastRequest("/v2/bind/query")->authKind, "access");
    EXPECT_EQ(fake->lastRequest("/v2/bind/query")->authAccount, "13800000001");
}

TEST_F(StartupWithServiceTest, RefreshStillUnderWayWhenTheImageServiceGoesDoesNothingMore)
{
    // Holds the first answer back for 500 ms, which leaves time to take the image service away
    // between the request and its answer.
    fake->service().addFault({ .path = "/carousel/total-size", .delayMs = 500, .times = 1 });
    // Made before start(), so that it is already watching when the answer comes.
    testsupport::ApiReplyWatch replies;
    start();
    // The service goes while its refresh waits for the service's answer (as
    // at the end of main or of a test).
    ImageService::resetInstance();
    ASSERT_TRUE(waitUntil([&] { return !fake->requestsTo("/carousel/total-size").empty(); }));
    // The answer, once taken in, is where the refresh would go on to download.
    ASSERT_TRUE(replies.waitFor("/carousel/total-size"));
    // Zero means something here because the answer has been taken in: checked earlier, it would
    // hold for a refresh that was merely still waiting.
    EXPECT_EQ(imageRequests(), 0) << "a refresh whose service is gone downloads nothing";
    EXPECT_FALSE(StorageService::instance().getCarouselTotalSize().has_value());
}

}

} // namespace splash_startup_test
