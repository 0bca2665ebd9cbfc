/*
 * Drives the app's own route table through a Navigator that the fixture sets as the Router's
 * backend. The tests act through the Router's static calls and read the outcome from the
 * navigator: which page a route builds on desktop and on phones, what the stack holds, and how
 * arguments reach a page and results come back. The backend and the mobile flag are shared by the
 * whole process, so the fixture takes both back after each test.
 */
#include "app/app.h"
#include "app/navigator.h"
#include "models/device_model.h"
#include "platform/platform_utils.h"
#include "platform/router.h"
#include "views/desktop/d9_set_conversion_rules_desktop/d9_set_conversion_rules_desktop_page.h"
#include "views/desktop/ota/ota_view_desktop.h"
#include "views/desktop/set_conversion_rules_desktop/set_conversion_rules_desktop_page.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "views/route_pages.h"
#include "widgets/page_app_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <optional>

namespace routes_test
{

namespace
{

// Makes a check on the page's run-time type. A class derived from T passes as well, and a null
// page fails. The cast needs T to be a complete type, so a page named in routeCases() must have
// its header included above.
template <class T> std::function<bool(QWidget*)> is()
{
    return [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

struct RouteCase {
    const char* route;
    std::function<bool(QWidget*)> desktop;
    std::function<bool(QWidget*)> mobile;
};

// Written out by hand, so a new route needs a row here as well as in the app: the tests that walk
// this list cannot notice a route it lacks. A row holds the route, then the check for the desktop
// page, then the one for the mobile page.
std::vector<RouteCase> routeCases()
{
    return {
        { "/", is<SplashMobilePage>(), is<SplashMobilePage>() },
        { "/login", is<LoginDesktopPage>(), is<LoginMobilePage>() },
        { "/register", is<RegisterDesktopPage>(), is<RegisterMobilePage>() },
        { "/retrieve_password", is<RetrievePasswordDesktopPage>(), is<RetrievePasswordMobilePage>() },
        { "/change_password", is<ChangePasswordDesktopPage>(), is<ChangePasswordMobilePage>() },
        { "/cancellation", is<CancellationDesktopPage>(), is<CancellationMobilePage>() },
        { "/home", is<HomeDesktopPage>(), is<HomeMobilePage>() },
        { "/measurement_panel", is<MeasurementPanelDesktopPage>(), is<MeasurementPanelMobilePage>() },
        { "/group_management", is<GroupManagementDesktopPage>(), is<GroupManagementMobilePage>() },
        { "/my_shared_devices", is<MySharedDevicesDesktopPage>(), is<MySharedDevicesPage>() },
        { "/received_shared_devices", is<ReceivedSharedDevicesDesktopPage>(),
            is<ReceivedSharedDevicesPage>() },
        { "/set_exceed_limits", is<SetExceedLimitsDesktopPage>(), is<SetExceedLimitsMobilePage>() },
        { "/set_conversion_rules", is<SetConversionRulesDesktopPage>(), is<SetConversionRulesMobilePage>() },
        { "/d9_set_conversion_rules", is<D9SetConversionRulesDesktopPage>(),
            is<D9SetConversionRulesMobilePage>() },
        { "/notification_contacts", is<NotificationContactsDesktopPage>(),
            is<NotificationContactsMobilePage>() },
        { "/device_notices", is<DeviceNoticeViewDesktop>(), is<DeviceNoticeView>() },
        { "/system_notices", is<SystemNoticeViewDesktop>(), is<SystemNoticeView>() },
        { "/ota_upgrade", is<OtaViewDesktop>(), is<OtaView>() },
        { "/wechat_bind_phone", is<WechatBindPhoneDesktopPage>(), is<WechatBindPhonePage>() },
    };
}

class RoutesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nav.setRoutes(App::routeTable());
        Router::setBackend(&nav);
    }
    void TearDown() override
    {
        // The Router holds a plain pointer to nav, which is a member and dies with the fixture. It
        // is cleared here while nav still exists.
        Router::setBackend(nullptr);
        PlatformUtils::setMobileForTesting(false);
    }
    Navigator nav;
};

TEST_F(RoutesTest, TheTableHoldsExactlyTheNineteenRoutes)
{
    const auto table = App::routeTable();
    // The two sizes and the lookup of each name work together: the lookup finds a name the table
    // lacks, and the equal counts find an entry of the table that has no name. This holds as long
    // as routeNames() has no name twice.
    EXPECT_EQ(table.size(), 19);
    for (const auto& name : App::routeNames())
        EXPECT_TRUE(table.contains(name)) << name.toStdString();
    EXPECT_EQ(App::routeNames().size(), 19);
}

TEST_F(RoutesTest, EveryRouteMakesTheDesktopPageAndTheMobilePageOnPhones)
{
    for (bool mobile : { false, true }) {
        // The table was taken in SetUp(), before the flag is set here. The choice between the two
        // pages thus has to fall when a route is opened, not when the table is made.
        PlatformUtils::setMobileForTesting(mobile);
        for (const auto& c : routeCases()) {
            // Replaces the whole stack, so each case starts without the page of the case before
            // it.
            Router::offAllNamed(c.route);
            SCOPED_TRACE(std::string(c.route) + (mobile ? " mobile" : " desktop"));
            ASSERT_NE(nav.currentPage(), nullptr);
            EXPECT_TRUE((mobile ? c.mobile : c.desktop)(nav.currentPage()));
            // The desktop set never shows a mobile page (the splash serves both).
            if (!mobile && std::string(c.route) != "/") {
                EXPECT_FALSE(c.mobile(nav.currentPage()));
            }
            EXPECT_EQ(Router::currentRoute(), c.route);
        }
    }
}

TEST_F(RoutesTest, EveryRouteOfTheMobileSetOpensABuiltPage)
{
    PlatformUtils::setMobileForTesting(true);
    for (const QString& route : App::routeNames()) {
        Router::offAllNamed(route);
        SCOPED_TRACE(route.toStdString());
        ASSERT_NE(nav.currentPage(), nullptr);
        // A placeholder is a page too and would pass the null check, so its type is ruled out
        // separately.
        EXPECT_EQ(dynamic_cast<PlaceholderPage*>(nav.currentPage()), nullptr);
    }
}

// The road of a card of the phone's home: the route with the card's device
// builds the mobile dispatcher, which shows the device's mobile panel.
TEST_F(RoutesTest, OnPhonesTheDeviceRouteOpensTheMobilePanelOfTheDevicesModel)
{
    PlatformUtils::setMobileForTesting(true);
    Router::offAllNamed("/home");
    const DeviceModel device(QStringLiteral("D4A0000001"), QStringLiteral("Bench DC"), QStringLiteral("D4"));
    Router::toNamed("/measurement_panel", QVariant::fromValue(device));
    auto* page = dynamic_cast<MeasurementPanelMobilePage*>(nav.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->panelName(), "DCCollectPanelMobilePage");
    ASSERT_NE(page->content(), nullptr);
    // panelName() is what the dispatcher says it chose, while the meta-object names the class of
    // the widget it really holds. Checking both catches a name that no longer matches the panel.
    EXPECT_STREQ(page->content()->metaObject()->className(), "DCCollectPanelMobilePage");
    Router::back();
    EXPECT_EQ(Router::currentRoute(), "/home");
}

TEST_F(RoutesTest, PagesAreMadeAnewOnEveryPush)
{
    Router::offAllNamed("/home");
    QWidget* first = nav.currentPage();
    Router::toNamed("/group_management");
    Router::back();
    Router::toNamed("/group_management");
    // back() took the first group page off, so the second push leaves two entries and not three.
    EXPECT_EQ(nav.routeStack(), (QStringList { "/home", "/group_management" }));
    EXPECT_NE(nav.currentPage(), first);
}

TEST_F(RoutesTest, DeviceRoutesWithoutADeviceShowTheErrorPageNotACrash)
{
    struct Case {
        const char* route;
        const char* title;
    } cases[] = { { "/measurement_panel", "measurement_panel" },
        { "/set_exceed_limits", "device_notification_settings" } };
    for (const auto& c : cases) {
        // No argument, one of an unrelated type, and a device's id as text. The last looks usable
        // but is no DeviceModel, and the page has to refuse it like the others.
        for (const QVariant& arg : { QVariant(), QVariant(42), QVariant(QStringLiteral("D4A0000001")) }) {
            Router::offAllNamed(c.route, arg);
            QWidget* page = nav.currentPage();
            ASSERT_NE(page, nullptr);
            // findChild() looks below the page and not at the page itself, so the error page is
            // expected inside the page the route made.
            auto* error = page->findChild<DeviceArgumentErrorPage*>();
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->titleKey(), c.title);
            auto* text = error->findChild<QLabel*>("errorText");
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->text().isEmpty());
        }
    }
}

TEST_F(RoutesTest, BackDeliversTheResultAndTheLastPageStays)
{
    Router::offAllNamed("/home");
    QVariant got;
    Router::toNamed("/group_management", {}, [&](const QVariant& r) { got = r; });
    Router::back(QStringLiteral("done"));
    // Checked with no turn of the event loop in between: a named route's callback has to run
    // within back().
    EXPECT_EQ(got.toString(), "done");
    EXPECT_EQ(Router::currentRoute(), "/home");
    // Home is now the last page, so this back() has nothing to go to and must leave it in place.
    // The unknown route below must leave the stack alone in the same way.
    Router::back();
    EXPECT_EQ(Router::currentRoute(), "/home");
    Router::toNamed("/no_such_route");
    EXPECT_EQ(Router::currentRoute(), "/home");
}

TEST_F(RoutesTest, APushedPageObjectHandsItsResultToItsOpenerOnce)
{
    Router::offAllNamed("/home");
    struct Case {
        const char* what;
        std::function<void()> leave;
        QVariant expected;
    };
    // The three ways a page can end. Each of them leaves /home alone on the stack, which is where
    // the next case starts and what the depth check at the end counts on.
    const Case cases[] = {
        { "back with a text", [] { Router::back(QStringLiteral("TARNADD:x")); },
            QStringLiteral("TARNADD:x") },
        { "back without a result", [] { Router::back(); }, QVariant() },
        { "cleared away", [] { Router::offAllNamed("/home"); }, QVariant() },
    };
    for (const Case& c : cases) {
        QPointer<QWidget> page;
        // The optional tells "no result yet" from "an empty result": two of the cases expect an
        // invalid QVariant, which a plain QVariant would already hold before the page ends.
        std::optional<QVariant> got;
        int results = 0;
        Router::pushPage("/qr_scanner", [&]() -> QObject* {
            page = new QWidget();
            return page;
        }).then([&](QVariant v) {
            got = v;
            ++results;
        });
        EXPECT_EQ(Router::currentRoute(), "/qr_scanner") << c.what;
        EXPECT_EQ(nav.currentPage(), page.data()) << c.what;
        EXPECT_FALSE(got) << c.what;
        c.leave();
        // Waits for the page's destruction as well as for the result. The count below is then
        // taken after both, so a second result sent while the page goes would show up as 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value() && page.isNull(); })) << c.what;
        EXPECT_EQ(*got, c.expected) << c.what;
        EXPECT_EQ(results, 1) << c.what;
        EXPECT_EQ(Router::currentRoute(), "/home") << c.what;
    }
    // A page that could not be made ends the wait at once, and nothing is pushed.
    std::optional<QVariant> none;
    Router::pushPage("/qr_scanner", [] { return nullptr; }).then([&](QVariant v) { none = v; });
    // No wait comes before this check: the callback must already have run when the line above
    // returns.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isValid());
    EXPECT_EQ(nav.depth(), 1);
}

TEST_F(RoutesTest, ArgumentIsReadableWhileThePageIsBuilt)
{
    QVariant seen;
    auto table = App::routeTable();
    // Builds a page that reads the arguments from inside its factory. They must be set before the
    // factory runs, since a page may need them in its constructor; the last check shows they
    // remain readable once the page is open.
    table.insert("/probe", [&]() -> QWidget* {
        seen = Router::arguments();
        return new QWidget();
    });
    nav.setRoutes(table);
    QVariantMap arg { { "deviceId", "D4A0000001" }, { "deviceName", "Bench" } };
    Router::toNamed("/probe", arg);
    EXPECT_EQ(seen.toMap(), arg);
    EXPECT_EQ(Router::arguments().toMap(), arg);
}

}

} // namespace routes_test
