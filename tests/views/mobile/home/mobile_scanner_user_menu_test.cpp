// The camera QR scanner opened from the device-list drawer, the tool pages,
// and the user-menu drawer, on a phone-sized host against the stand-in.
#include "mobile_home_env.h"

#include "app/navigator.h"
#include "controllers/auth_controller.h"
#include "controllers/qr_code_handler.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/device_scanners.h"
#include "support/app_look.h"
#include "support/log_capture.h"
#include "translations/app_translations.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/qr_scanner_view.h"
#include "views/mobile/home/user_menu_mobile_drawer.h"
#include "views/mobile/light_sense/light_sense_view.h"
#include "views/mobile/offline_storage/offline_storage_view.h"
#include "views/mobile/wifi_config/wifi_configuration_view.h"
#include "widgets/app_theme.h"
#include "widgets/page_app_bar.h"
#include "widgets/slide_drawer.h"

#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <cstring>

namespace mobile_scanner_user_menu_test
{

using namespace mobilehometest;
using testsupport::waitUntil;

namespace
{

// The camera as the scanner sees it: it hands over the texts the test shows it.
class LabelCamera : public QrCameraScanner::Backend
{
public:
    // Tests the camera QR scanner and the tool pages opened from the device drawer, then the
    // user-menu drawer down to its drawn pixels. The camera is a backend that registers itself on
    // construction and unregisters on destruction, so its scope decides whether a camera exists;
    // show() passes a text straight to the scanner's callback. Scanner tests swap the recording
    // router for a real page stack, so pages are truly pushed and popped. Menu tests plan the
    // user-info reply first and then open the drawer, which loads it.
    LabelCamera() { QrCameraScanner::setBackend(this); }
    // Unregisters the camera, so the scanner is never left with a pointer to a destroyed object.
    ~LabelCamera() override { QrCameraScanner::setBackend(nullptr); }
    ScannerAvailability availability() const override { return { true, QString() }; }
    // Keeps the callback for show() and counts the call. Holding a callback is what "running"
    // means here, and a second start replaces the first callback.
    bool start(std::function<void(const QString&)> onCode) override
    {
        m_onCode = std::move(onCode);
        ++starts;
        return true;
    }
    // Drops the callback, so texts shown afterwards go nowhere. The count rises even if nothing
    // was running, which lets a test notice a double stop.
    void stop() override
    {
        m_onCode = {};
        ++stops;
    }
    bool running() const { return bool(m_onCode); }
    // Delivers the text synchronously, within the caller's own stack. Without the check, calling
    // an empty std::function after a stop would throw.
    void show(const QString& text)
    {
        if (m_onCode)
            m_onCode(text);
    }
    int starts = 0;
    int stops = 0;

private:
    std::function<void(const QString&)> m_onCode;
};

// The drawer over a host, a real page stack for the pages it opens.
class MobileScanner : public MobileHomeEnv
{
protected:
    // Builds the page stack before the drawer. The routes and the backend have to be in place when
    // the stack is reset to "/home", and the drawer needs the backend for the pages it opens.
    void SetUp() override
    {
        MobileHomeEnv::SetUp();
        // A fatal failure in the base class returns only from the base SetUp(), so it has to be
        // checked for here before going on.
        if (HasFatalFailure())
            return;
        nav.setRoutes({ { "/home", [] { return new QWidget(); } } });
        Router::setBackend(&nav);
        Router::offAllNamed("/home");
        nav.resize(375, 812);
        nav.show();
        drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
    }
    void TearDown() override
    {
        // The recording router goes back in first, since the page stack is a member of this
        // fixture and the router must not point to it once it is destroyed.
        Router::setBackend(&router);
        MobileHomeEnv::TearDown();
    }
    // Opens the scanner the way a user does and checks that the drawer has closed, both as the
    // home controller's flag and as the slide. Returns null if the page on top isn't the scanner,
    // so callers assert the result.
    QRScannerView* openScanner()
    {
        home->openLeftDrawer();
        tap(drawer->toolButton("add_device"));
        EXPECT_FALSE(home->isLeftDrawerOpen());
        // A drawer that has closed may already be destroyed, so a null pointer counts as closed.
        EXPECT_TRUE(drawer.isNull() || !drawer->slide()->isOpen());
        return qobject_cast<QRScannerView*>(nav.currentPage());
    }

    Navigator nav;
    QPointer<DeviceListMobileDrawer> drawer;
};

}

// The side is 70 % of the width, rounded and held between 200 and 300. A width of 250 gives 175,
// raised to 200; 375 gives 262.5, rounded to 263; 430 gives 301, cut to 300.
TEST(QRScannerFrame, SeventyPercentOfTheScreenWithinTwoAndThreeHundred)
{
    const std::pair<int, int> cases[]
        = { { 250, 200 }, { 286, 200 }, { 375, 263 }, { 400, 280 }, { 430, 300 }, { 600, 300 } };
    for (const auto& [width, side] : cases)
        EXPECT_EQ(QRScannerView::frameSide(width), side) << width;
    // The camera is registered before the page is built, so the page has its permission from the
    // start and shows the frame instead of the retry form.
    LabelCamera camera;
    QRScannerView page;
    page.resize(400, 812);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(page.hasCameraPermission());
    EXPECT_EQ(page.scanFrame()->size(), QSize(280, 280));
    const QWidget* cameraView = page.scanFrame()->parentWidget();
    EXPECT_EQ(page.scanFrame()->geometry().center(), cameraView->rect().center());
}

// Starts without a camera and adds one while the page exists, to show that the retry button alone
// is enough to recover, with no new page.
TEST(QRScannerPermission, WithoutACameraThePermissionFormOffersARetry)
{
    QrCameraScanner::setBackend(nullptr);
    QRScannerView page;
    EXPECT_FALSE(page.hasCameraPermission());
    // The page itself is never shown, so isVisible() would be false for all of its children.
    // isVisibleTo() asks whether they would be seen if it were.
    EXPECT_TRUE(page.retryButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.torchButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.scanFrame()->isVisibleTo(&page));
    LabelCamera camera; // now there is one
    tap(page.retryButton());
    EXPECT_TRUE(page.hasCameraPermission());
    EXPECT_TRUE(page.scanFrame()->isVisibleTo(&page));
    // One start shows that building the page without a camera hasn't queued a start that would run
    // later.
    EXPECT_EQ(camera.starts, 1);
}

// Follows a valid code from the camera to the confirm dialog. The scanner page has to be off the
// stack by the time the dialog is there, and the camera stopped exactly once although two codes
// were shown.
TEST_F(MobileScanner, TheFirstCodeClosesTheScannerOnceAndTheHandlerTakesIt)
{
    LabelCamera camera;
    QRScannerView* scanner = openScanner();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(nav.routeStack(), QStringList({ "/home", "/qr_scanner" }));
    ASSERT_TRUE(camera.running());
    const auto code = QRCodeHandler::makeAddDeviceQRCode("D4A1000009", "2024-01-31", "123456");
    ASSERT_TRUE(code.ok());
    camera.show(code.value());
    camera.show(code.value()); // a second reading before the page has gone
    QDialog* confirm = waitDialog("QrAddDeviceDialog");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(nav.routeStack(), QStringList({ "/home" }));
    EXPECT_EQ(camera.stops, 1);
    EXPECT_FALSE(camera.running());
    // Declining the dialog must leave the service untouched: reading a code doesn't add the device
    // by itself.
    confirm->reject();
    EXPECT_FALSE(fake.lastRequest("/bind/add"));
}

// Goes from text that is no code at all, over one whose date is just "2024", to one with a full
// date but a last part that isn't base64. The first two share a message, the third has its own.
TEST_F(MobileScanner, RefusedCodesToastTheHandlersMessages)
{
    const struct {
        const char* text;
        const char* toast;
    } cases[] = {
        { "hello", "qr_not_share_code" },
        { "TARNADD:D4A1000001:2024", "qr_not_share_code" },
        { "TARNADD:D4A1000001:2024-01-31:not base64!", "qr_parse_failed" },
    };
    for (const auto& c : cases) {
        // A new camera for each round starts with no callback and zero counts, and leaves the
        // backend empty at the end of the round.
        LabelCamera camera;
        // Opening the scanner closes the drawer, which may destroy it, so a later round opens a
        // new one if the pointer has become null.
        if (!drawer)
            drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
        ASSERT_TRUE(openScanner()) << c.text;
        camera.show(QString::fromLatin1(c.text));
        ASSERT_TRUE(toastShown(tr_(c.toast))) << c.text;
        EXPECT_EQ(nav.routeStack(), QStringList({ "/home" }));
        // The first two rows expect the same message, so without clearing, the second would pass
        // on the first one's toast.
        toasts.toasts.clear();
    }
}

TEST_F(MobileScanner, GoingBackFromTheScannerDoesNothingFurther)
{
    LabelCamera camera;
    QRScannerView* scanner = openScanner();
    ASSERT_TRUE(scanner);
    // The toasts are compared with those from before the tap, so going back may add none, whatever
    // was shown earlier.
    const QStringList before = toasts.texts();
    tap(scanner->appBar()->backButton());
    // The opener resumes as the page is popped: by now it has decided.
    EXPECT_EQ(nav.routeStack(), QStringList({ "/home" }));
    EXPECT_EQ(toasts.texts(), before);
    EXPECT_FALSE(dialog("QrAddDeviceDialog"));
    EXPECT_FALSE(dialog("QrShareDialog"));
}

// Checks the network menu's rows, then follows both of its values and the offline storage tool to
// their pages, returning to the home page after the network ones.
TEST_F(MobileScanner, ToolEntriesOpenTheirPagesAndCloseTheDrawer)
{
    tap(drawer->toolButton("network_config"));
    QMenu* menu = drawer->networkMenu();
    ASSERT_TRUE(menu);
    // Two entries 48 high with their 13-point texts centred, a line 20 high
    // between them that cannot be chosen.
    QStringList values;
    // The divider is a disabled action, so filtering by enabled leaves the two values that can be
    // chosen.
    for (QAction* a : menu->actions())
        if (a->isEnabled())
            values << a->data().toString();
    EXPECT_EQ(values, QStringList({ "1", "2" }));
    // The menu has to be on screen before its heights and row positions are read, because it is
    // laid out when shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QList<QPushButton*> entries = menu->findChildren<QPushButton*>("networkMenuEntry");
    ASSERT_EQ(entries.size(), 2);
    for (QPushButton* e : entries) {
        EXPECT_EQ(e->height(), 48);
        EXPECT_EQ(e->font().pixelSize(), 13);
    }
    EXPECT_EQ(entries[0]->text(), tr_("bluetooth_networking"));
    QWidget* divider = menu->findChild<QWidget*>("networkMenuDivider");
    ASSERT_TRUE(divider);
    EXPECT_EQ(divider->height(), 20);
    const QList<QAction*> rows = menu->actions();
    // Three actions: entry, divider, entry. The positions compared below therefore belong to the
    // first entry and the divider.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(menu->actionGeometry(rows[1]).height(), 20);
    EXPECT_LT(menu->actionGeometry(rows[0]).y(), menu->actionGeometry(rows[1]).y());
    // Choosing an entry may delete the menu, so it is watched through a guarded pointer, and
    // either gone or hidden is accepted.
    QPointer<QMenu> shown(menu);
    tap(entries[0]);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    EXPECT_TRUE(qobject_cast<WifiConfigurationView*>(nav.currentPage()));
    EXPECT_TRUE(drawer.isNull() || !drawer->slide()->isOpen());
    Router::back();

    drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
    // Calls the handler directly with the second entry's value, which spares opening the menu
    // again.
    drawer->_openNetworkConfig("2");
    EXPECT_TRUE(qobject_cast<LightSenseView*>(nav.currentPage()));
    Router::back();
    drawer = DeviceListMobileDrawer::open(&host, PageServices::fromRegistry());
    tap(drawer->toolButton("offline_storage"));
    EXPECT_TRUE(qobject_cast<OfflineStorageView*>(nav.currentPage()));
}

namespace
{

// Adds the controllers the user menu needs to the registry. The registry owns them; the pointer
// kept here is borrowed and valid as long as the entry is.
class MobileUserMenu : public MobileHomeEnv
{
protected:
    void SetUp() override
    {
        MobileHomeEnv::SetUp();
        if (HasFatalFailure())
            return;
        Registry::instance().put(std::make_unique<UserMenuController>());
        auth = Registry::instance().put(std::make_unique<AuthController>());
        // The tests on masked numbers and on loading rest on a signed-in user, so setup fails here
        // if the phone number wasn't restored.
        ASSERT_EQ(auth->userPhone(), hometest::kPhone);
    }
    // Plans one user-info reply, so it has to be called again before each opening that needs a
    // certain state. The binding is passed as JSON and not as an int, which lets a test send the
    // text "2" as well as the number. The picture's address is on the local host at port 1, so the
    // avatar isn't fetched from a network.
    void serveUserInfo(nlohmann::ordered_json bind, const std::string& nickname)
    {
        fake.service().addFault({ .path = "/user/info-v2",
            .replyBody = nlohmann::ordered_json { { "code", 0 },
                { "data",
                    { { "PhoneNumber", hometest::kPhone.toStdString() }, { "WchatBind", bind },
                        { "NickName", nickname }, { "HeadImgUrl", "https://127.0.0.1:1/head.png" } } } },
            .times = 1 });
    }
    // Waits in two steps, for the load to be counted and for its answer to be stored, so tests can
    // read the head at once. Without a phone number no load is made and both waits end
    // immediately. Not usable for a load that fails, as the second wait would run out.
    UserMenuMobileDrawer* openMenu()
    {
        auto* menu = UserMenuMobileDrawer::open(&host, PageServices::fromRegistry());
        EXPECT_TRUE(
            waitUntil([&] { return menu->model()->userInfoLoads() > 0 || auth->userPhone().isEmpty(); }));
        EXPECT_TRUE(waitUntil([&] { return menu->model()->hasUserInfo() || auth->userPhone().isEmpty(); }));
        return menu;
    }

    AuthController* auth = nullptr;
};

}

// A state of 1 shows the row that asks for confirmation, 2 shows the nickname, and 0 shows
// neither. The text "2" also shows neither, so the type of the value matters and not just what it
// reads as.
TEST_F(MobileUserMenu, TheHeadFollowsTheBindingState)
{
    const struct {
        const char* what;
        nlohmann::ordered_json bind;
        bool nickname;
        bool confirmRow;
    } cases[] = {
        { "0", 0, false, false },
        { "1", 1, false, true },
        { "2", 2, true, false },
        { "text 2", "2", false, false },
    };
    for (const auto& c : cases) {
        serveUserInfo(c.bind, "微信用户");
        UserMenuMobileDrawer* menu = openMenu();
        // The menu sits on the right: 375 - 280 puts its left edge at 95.
        EXPECT_EQ(menu->slide()->openGeometry(), QRect(375 - 280, 0, 280, 812)) << c.what;
        EXPECT_EQ(menu->nicknameLabel()->isVisibleTo(menu), c.nickname) << c.what;
        EXPECT_EQ(menu->confirmBindRow()->isVisibleTo(menu), c.confirmRow) << c.what;
        EXPECT_EQ(menu->phoneLabel()->text(), QStringLiteral("138****0001")) << c.what;
        // The picture cannot be fetched here: the head keeps the application icon.
        EXPECT_NE(menu->avatarLabel()->property("avatarSource").toString(), "network") << c.what;
        // Closes the menu so that the next case opens one of its own and loads the reply planned
        // for it.
        menu->closeDrawer();
    }
}

TEST_F(MobileUserMenu, AFailedUserInfoLoadIsLoggedWithItsErrorAndTheHeadKeepsTheIcon)
{
    // The capture has to exist before the drawer opens, or the line written by the failing load
    // could be missed.
    LogCapture log;
    fake.service().addFault({ .path = "/user/info-v2", .status = 500, .times = 1 });
    // Opened directly instead of through openMenu(), whose wait for stored user info can't be met
    // when the load fails.
    auto* menu = UserMenuMobileDrawer::open(&host, PageServices::fromRegistry());
    ASSERT_TRUE(waitUntil([&] { return log.containsPart(QStringLiteral("加载用户信息失败: ")); }));
    EXPECT_FALSE(menu->model()->hasUserInfo());
    EXPECT_EQ(menu->avatarLabel()->property("avatarSource").toString(), "app_icon");
    // The number comes from the signed-in account, so it is shown masked even though the user info
    // never came.
    EXPECT_EQ(menu->phoneLabel()->text(), QStringLiteral("138****0001"));
    menu->closeDrawer();
}

// The cut counts characters: ten Chinese ones stay whole, while twelve become the first ten and an
// ellipsis. The same names are tried with state 2 for the nickname and with state 1 for the
// confirm row, as two different labels show them.
TEST_F(MobileUserMenu, NicknamesOfTenStayAndTwelveAreCut)
{
    const struct {
        std::string nickname;
        QString shown;
    } cases[] = {
        { "一二三四五六七八九十", QStringLiteral("一二三四五六七八九十") },
        { "一二三四五六七八九十甲乙", QStringLiteral("一二三四五六七八九十…") },
    };
    for (const auto& c : cases) {
        serveUserInfo(2, c.nickname);
        UserMenuMobileDrawer* menu = openMenu();
        EXPECT_EQ(menu->nicknameLabel()->text(), c.shown);
        menu->closeDrawer();
        serveUserInfo(1, c.nickname);
        menu = openMenu();
        EXPECT_EQ(menu->confirmBindName()->text(), c.shown);
        menu->closeDrawer();
    }
}

TEST_F(MobileUserMenu, WithoutAPhoneItSaysNotLoggedInAndAsksNothing)
{
    // Signing out comes before the count is taken, so requests made during setup or sign-out don't
    // count as the menu's.
    testsupport::runTask(auth->logout());
    const auto before = fake.requestsTo("/user/info-v2").size();
    UserMenuMobileDrawer* menu = UserMenuMobileDrawer::open(&host, PageServices::fromRegistry());
    // The load is started after the first frame: wait for a turn of the loop after it.
    bool turned = false;
    // The inner timer is set when the outer one fires, so it runs in a later turn. Both are tied
    // to the menu and would be dropped if it were destroyed.
    QTimer::singleShot(0, menu, [&] { QTimer::singleShot(0, menu, [&] { turned = true; }); });
    ASSERT_TRUE(waitUntil([&] { return turned; }));
    EXPECT_EQ(menu->phoneLabel()->text(), tr_("not_logged_in"));
    EXPECT_EQ(fake.requestsTo("/user/info-v2").size(), before);
    EXPECT_EQ(menu->model()->userInfoLoads(), 0);
}

// The version entry toggles test mode only after enough taps on the strip. Switching it off again
// needs no such taps.
TEST_F(MobileUserMenu, TestModeTapsOnTheStripThenTheVersion)
{
    auto* umc = Registry::instance().find<UserMenuController>();
    ASSERT_TRUE(umc);
    UserMenuMobileDrawer* menu = openMenu();
    // Stops one tap short, so the version entry must do nothing yet.
    for (int i = 0; i < UserMenuModel::kTestModeTaps - 1; ++i)
        QTest::mouseClick(menu->strip(), Qt::LeftButton);
    tap(menu->entry("software_version"));
    EXPECT_FALSE(umc->testMode());
    // One more tap completes the count, which shows that the early try at the version entry didn't
    // reset it.
    QTest::mouseClick(menu->strip(), Qt::LeftButton);
    tap(menu->entry("software_version"));
    EXPECT_TRUE(umc->testMode());
    EXPECT_EQ(toasts.texts().last(), tr_("switch_test_mode"));
    EXPECT_EQ(menu->stripLabel()->text(), tr_("test_mode"));
    tap(menu->entry("software_version"));
    EXPECT_FALSE(umc->testMode());
    EXPECT_EQ(toasts.texts().last(), tr_("exit_test_mode"));
    EXPECT_TRUE(menu->stripLabel()->text().isEmpty());
}

TEST_F(MobileUserMenu, EntriesCloseTheDrawerBeforeTheirPageAndSignOutConfirms)
{
    home->openRightDrawer();
    // Guarded, because choosing a page closes the menu and may destroy it; the check after the tap
    // accepts both outcomes.
    QPointer<UserMenuMobileDrawer> menu = openMenu();
    EXPECT_EQ(menu->entry("theme")->property("trailing").toString(), tr_("theme_system"));
    tap(menu->entry("system_notices"));
    EXPECT_EQ(router.pushed.last(), "/system_notices");
    EXPECT_FALSE(home->isRightDrawerOpen());
    EXPECT_TRUE(menu.isNull() || !menu->slide()->isOpen());

    menu = openMenu();
    tap(menu->entry("theme"));
    QDialog* themes = waitDialog("themeDialog");
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->findChildren<QRadioButton*>().size(), 3);
    themes->reject();
    // Replaces the function that opens links by one that reports failure, so no browser starts and
    // the error toast can be checked.
    UserMenuMobileDrawer::setUrlOpener([](const QString&) { return false; });
    tap(menu->entry("purchase_product"));
    EXPECT_EQ(toasts.texts().last(), tr_("cannot_open_link"));
    // The opener is static and would outlast this test, so it is emptied again.
    UserMenuMobileDrawer::setUrlOpener({});
    EXPECT_TRUE(menu->slide()->isOpen()); // web entries leave it open

    tap(menu->entry("logout"));
    QDialog* confirm = waitDialog("logoutDialog");
    ASSERT_TRUE(confirm);
    tap(confirm->findChild<QPushButton*>("confirm"));
    // Signing out runs on after the click, so the login page is awaited. It is searched for in the
    // whole list of pushed routes and needn't be the last.
    ASSERT_TRUE(waitUntil([&] { return router.pushed.contains("/login"); }));
    EXPECT_TRUE(auth->userPhone().isEmpty());
}

namespace
{

// Sums the differences of red, green and blue, from 0 to 765, and ignores alpha. White against
// (253, 254, 252) gives 2 + 1 + 3 = 6, the largest difference that most checks below still accept.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

}

// The drawer as drawn at 375 x 812 in both themes and the three languages:
// rows 40 high with a 20 icon, a title of 15 and a value of 13 in the text
// colour at 60 %; the groups parted by a 1-high line in black at 12 %, 15
// in from each side with 5 above and below (the first one bare); the strip
// a row of 40; the head on the header colour with the 60 x 60 icon, the
// phone number white, bold, 16; the theme dialog's title 18 in the accent
// on the card colour, its current row's mark in the accent.
TEST_F(MobileUserMenu, TheDrawerDrawsItsRowsLinesHeadAndDialogToTheirMeasures)
{
    // The entries from top to bottom. The loop measures each row against the one before it, so
    // this order has to match the drawer's.
    const QStringList order = { "language", "theme", "notification_contacts", "system_notices",
        "device_notices", "my_shared_devices", "received_shared_devices", "product_introduction",
        "purchase_product", "software_version", "change_password", "cancel_account", "logout" };
    // The rows that have a line above them. "language" is left out, as its line has no room around
    // it and is measured in its own branch.
    const QSet<QString> groupStarts = { "notification_contacts", "my_shared_devices", "product_introduction",
        "software_version", "change_password" };
    // Filled in the en_US round and read in the two others, so en_US has to stay first in the list
    // of locales.
    QHash<QString, QString> english;
    Registry::instance().put(std::make_unique<ThemeController>(storage.storage(), QStringLiteral("light")));
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + locale);
            // Theme and language are set before the menu opens, so it is built with them; the
            // theme object lives until the end of the round.
            testsupport::ThemedLook look(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));
            const AppThemeExtension& ext = AppThemeExtension::current();
            const QColor page = AppTheme::current().scaffoldBackground;
            UserMenuMobileDrawer* menu = openMenu();
            // Lets pending layout and paint events run, so the picture and the positions read
            // below belong to the same finished state.
            QApplication::processEvents();
            // Widget coordinates are used below as pixel positions in this image, which holds at a
            // device pixel ratio of 1.
            const QImage shot = menu->grab().toImage();
            const int width = menu->width();
            ASSERT_EQ(width, 280);

            // -1 means that no row has been measured yet and sends the first row to the branch for
            // the line under the head.
            int previousBottom = -1;
            for (const QString& key : order) {
                SCOPED_TRACE(key.toStdString());
                QPushButton* row = menu->entry(key);
                ASSERT_TRUE(row);
                // A row's own geometry is relative to its parent, so it is mapped to the menu, the
                // widget that was grabbed.
                const QRect r(row->mapTo(menu, QPoint(0, 0)), row->size());
                EXPECT_EQ(r.height(), 40);
                EXPECT_EQ(row->iconSize(), QSize(20, 20));
                EXPECT_EQ(QFontInfo(row->font()).pixelSize(), 15);
                EXPECT_FALSE(row->text().isEmpty());
                // The English title is stored and the Chinese ones must differ from it, which
                // catches a title left untranslated.
                if (std::strcmp(locale, "en_US") == 0)
                    english[key] = row->text();
                else
                    EXPECT_NE(row->text(), english.value(key)) << row->text().toStdString();
                if (key == "language" || key == "theme" || key == "software_version") {
                    auto* value = row->findChild<QLabel*>("trailing");
                    ASSERT_TRUE(value);
                    EXPECT_EQ(QFontInfo(value->font()).pixelSize(), 13);
                    const QColor ink = value->palette().color(QPalette::WindowText);
                    // Colour and opacity are compared separately: red, green and blue must match
                    // exactly, while alpha gets a small tolerance because it is stored in limited
                    // steps.
                    EXPECT_EQ(ink.rgb() & 0xFFFFFF, ext.textColor.rgb() & 0xFFFFFF);
                    EXPECT_NEAR(ink.alphaF(), 0.6, 0.01);
                }
                if (previousBottom >= 0) {
                    // bottom() is the last row of pixels inside a rectangle, hence the - 1: a row
                    // ending at 79 followed by one starting at 80 has a gap of 0.
                    const int gap = r.top() - previousBottom - 1;
                    if (groupStarts.contains(key)) {
                        // Five blank rows, the line and five more make 11. With the previous row
                        // ending at 79, the line is at 85 and the next row starts at 91.
                        EXPECT_EQ(gap, 11);
                        const int y = previousBottom + 1 + 5;
                        // The line is translucent black, so what reaches the screen is its mix
                        // with the page colour, which differs between the themes.
                        const QColor line = blend(page, Qt::black, 0.12);
                        // With 15 free on both sides of 280, the line covers columns 15 to 264.
                        // Those two must have the line's colour and their outer neighbours, 14 and
                        // 265, the page's; the rows just above and below must be bare.
                        EXPECT_LE(distance(shot.pixelColor(15, y), line), 6)
                            << shot.pixelColor(15, y).name().toStdString();
                        EXPECT_LE(distance(shot.pixelColor(width - 16, y), line), 6);
                        EXPECT_LE(distance(shot.pixelColor(14, y), page), 6);
                        EXPECT_LE(distance(shot.pixelColor(width - 15, y), page), 6);
                        EXPECT_LE(distance(shot.pixelColor(width / 2, y - 1), page), 6);
                        EXPECT_LE(distance(shot.pixelColor(width / 2, y + 1), page), 6);
                    } else {
                        EXPECT_EQ(gap, 0);
                    }
                } else {
                    // The first line: one pixel, no room above or below it.
                    const int headBottom = menu->avatarLabel()->parentWidget()->geometry().bottom();
                    // The single pixel between the head and the first row is the line itself.
                    EXPECT_EQ(r.top() - headBottom - 1, 1);
                    const QColor line = blend(page, Qt::black, 0.12);
                    EXPECT_LE(distance(shot.pixelColor(width / 2, headBottom + 1), line), 6);
                    EXPECT_LE(distance(shot.pixelColor(14, headBottom + 1), page), 6);
                }
                previousBottom = r.bottom();
            }
            EXPECT_EQ(menu->strip()->height(), 40);
            // The strip follows the last row directly, with no gap.
            EXPECT_EQ(menu->strip()->mapTo(menu, QPoint(0, 0)).y(), previousBottom + 1);

            QWidget* head = menu->avatarLabel()->parentWidget();
            EXPECT_LE(distance(shot.pixelColor(2, head->mapTo(menu, QPoint(0, 0)).y() + 2),
                          ext.headerBackgroundColor),
                6);
            EXPECT_EQ(menu->avatarLabel()->size(), QSize(60, 60));
            EXPECT_EQ(QFontInfo(menu->phoneLabel()->font()).pixelSize(), 16);
            EXPECT_TRUE(QFontInfo(menu->phoneLabel()->font()).bold());
            EXPECT_EQ(menu->phoneLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));

            tap(menu->entry("theme"));
            QDialog* themes = waitDialog("themeDialog");
            ASSERT_TRUE(themes);
            QApplication::processEvents();
            QLabel* title = nullptr;
            // The title is found by its translated text, so this depends on the language set for
            // the round.
            for (QLabel* l : themes->findChildren<QLabel*>())
                if (l->text() == tr_("theme"))
                    title = l;
            ASSERT_TRUE(title);
            EXPECT_EQ(QFontInfo(title->font()).pixelSize(), 18);
            EXPECT_EQ(title->palette().color(QPalette::WindowText), ext.accentColor);
            const QImage box = themes->grab().toImage();
            EXPECT_LE(
                distance(box.pixelColor(box.width() / 2, box.height() - 3), ext.cardBackgroundColor), 6);
            // The radio button's object name ends in the theme's key, so the one looked up is the
            // one that should be checked.
            auto* current = themes->findChild<QRadioButton*>("choice_" + menu->model()->currentTheme());
            ASSERT_TRUE(current) << menu->model()->currentTheme().toStdString();
            EXPECT_TRUE(current->isChecked());
            const QImage mark = current->grab().toImage();
            bool accent = false;
            // Looks through the left 30 columns, where the mark is, and stops at the first pixel
            // close to the accent. The limit is 30 instead of 6, since the smoothed edges of a
            // small mark blend with the background.
            for (int x = 0; x < std::min(mark.width(), 30) && !accent; ++x)
                for (int y = 0; y < mark.height() && !accent; ++y)
                    accent = distance(mark.pixelColor(x, y), ext.accentColor) <= 30;
            EXPECT_TRUE(accent);
            themes->reject();

            // Sign-out asks with no title: the question, then "confirm" and "cancel".
            tap(menu->entry("logout"));
            QDialog* ask = waitDialog("logoutDialog");
            ASSERT_TRUE(ask);
            // Collects the labels that can be seen and aren't empty. Being equal to a list of one
            // proves that there is no title beside the question.
            QStringList texts;
            for (QLabel* l : ask->findChildren<QLabel*>())
                if (l->isVisibleTo(ask) && !l->text().isEmpty())
                    texts << l->text();
            EXPECT_EQ(texts, QStringList { tr_("confirm_logout_message") });
            ASSERT_TRUE(ask->findChild<QPushButton*>("confirm"));
            EXPECT_EQ(ask->findChild<QPushButton*>("confirm")->text(), tr_("confirm"));
            ASSERT_TRUE(ask->findChild<QPushButton*>("cancel"));
            EXPECT_EQ(ask->findChild<QPushButton*>("cancel")->text(), tr_("cancel"));
            ask->reject();
            menu->closeDrawer();
        }
    // The language is global and the loop ends in zh_TW, so it is set back for the rest of this
    // test and for those after it.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));

    // A binding that waits: the row 40 high, its picture's circle 30 across,
    // the name white at 14, the button at least 60 x 24 with its text 12 in
    // the text colour on the page's colour; test mode on: the strip's title
    // grey at 11.
    testsupport::ThemedLook look(false);
    // State 1 makes the confirm row appear; in the loop above no such reply was planned.
    serveUserInfo(1, "微信用户");
    UserMenuMobileDrawer* menu = openMenu();
    QApplication::processEvents();
    ASSERT_TRUE(menu->confirmBindRow()->isVisibleTo(menu));
    EXPECT_EQ(menu->confirmBindRow()->height(), 40);
    EXPECT_EQ(menu->confirmBindName()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(QFontInfo(menu->confirmBindName()->font()).pixelSize(), 14);
    QPushButton* bind = menu->confirmBindButton();
    EXPECT_GE(bind->width(), 60);
    EXPECT_GE(bind->height(), 24);
    EXPECT_EQ(QFontInfo(bind->font()).pixelSize(), 12);
    EXPECT_EQ(bind->palette().color(QPalette::ButtonText), AppThemeExtension::current().textColor);
    const QImage button = bind->grab().toImage();
    // Sampled two pixels below the top edge, above the text, so the fill is measured and not a
    // letter.
    EXPECT_LE(distance(button.pixelColor(button.width() / 2, 2), AppTheme::current().scaffoldBackground), 6);
    auto* umc = Registry::instance().find<UserMenuController>();
    ASSERT_TRUE(umc);
    // Sets the mode directly, without the taps, as only the strip's look matters here. It is
    // switched off again at the end.
    umc->_applyTestMode(true);
    QApplication::processEvents();
    EXPECT_EQ(menu->stripLabel()->text(), tr_("test_mode"));
    EXPECT_EQ(QFontInfo(menu->stripLabel()->font()).pixelSize(), 11);
    const QColor grey = menu->stripLabel()->palette().color(QPalette::WindowText);
    // Equal channels make it a grey, and 0x80 to 0xA0 keeps it at medium brightness, 128 to 160,
    // without fixing one exact shade.
    EXPECT_TRUE(
        grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() >= 0x80 && grey.red() <= 0xA0)
        << grey.name().toStdString();
    umc->_applyTestMode(false);
    menu->closeDrawer();
}

} // namespace mobile_scanner_user_menu_test
