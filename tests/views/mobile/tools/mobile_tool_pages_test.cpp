// The screen-flash provisioning page and the two Bluetooth pages, phone-sized
// and offscreen, over their controllers and the fake Bluetooth client.
#include "app/navigator.h"
#include "controllers/tools/light_sense_controller.h"
#include "controllers/tools/offline_storage_controller.h"
#include "controllers/tools/wifi_configuration_controller.h"
#include "platform/fake_ble_client.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "support/app_look.h"
#include "support/coro.h"
#include "support/log_capture.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"
#include "views/mobile/light_sense/light_sense_view.h"
#include "views/mobile/offline_storage/offline_storage_view.h"
#include "views/mobile/wifi_config/wifi_configuration_view.h"
#include "widgets/app_theme.h"
#include "widgets/learn_more_button.h"
#include "widgets/page_app_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace std::chrono_literals;

namespace mobile_tool_pages_test
{
namespace
{

using Kind = ToastUtil::Kind;
using Toast = QPair<ToastUtil::Kind, QString>;
using testsupport::waitUntil;

// These two devices feed the fake client's scan results. The addresses differ so that the rows
// count as two devices, and the names are what the pages' titles are compared with.
const BleDevice kAlpha { "AA:00:00:00:00:01", "Alpha" };
const BleDevice kBeta { "AA:00:00:00:00:02", "Beta" };

// A phone-sized page stack whose first page is a blank home.
class ToolPages : public ::testing::Test
{
protected:
    // The order matters: locale, screen size and Bluetooth client are global state and are set
    // before the first page is built, and the backend is in place before the Router is asked to
    // show "/home". The fixed en_US locale is what lets the tests compare English literals.
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        BleClient::setInstance(&ble);
        nav.setRoutes({ { "/home", [] { return new QWidget(); } } });
        Router::setBackend(&nav);
        Router::offAllNamed("/home");
        nav.resize(375, 812);
        nav.show();
    }
    // Runs while the fixture's members still exist, so the global pointers to nav and ble are
    // cleared before the objects behind them are destroyed. The locale is given up too, so that a
    // later test does not inherit this one's.
    void TearDown() override
    {
        Router::setBackend(nullptr);
        BleClient::setInstance(nullptr);
        AppTranslations::setLocale(std::nullopt);
    }

    // Pushes a new Page through a factory and hands back whatever page is then on top. The route
    // is just the name the stack keeps for it; "/home" is the one route registered by name. The
    // result is null when the top page is of another type, which is why most callers assert it
    // first.
    template <class Page> Page* open(const char* route)
    {
        Router::pushPage(route, []() -> QObject* { return new Page(); });
        return qobject_cast<Page*>(nav.currentPage());
    }
    // A null button fails the test but the assertion returns from this helper alone, so the
    // calling test goes on to its next line. The click is delivered before the helper returns, so
    // the button's immediate effects can be checked straight after.
    static void tap(QAbstractButton* b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Brings either Bluetooth page to a live connection with Alpha, the device in row 0. It relies
    // on both views offering controller(), actionRow() and deviceList() under the same names. Its
    // assertions leave this helper and not the test that called it.
    template <class View> void connectFirstRow(View* page)
    {
        // A 30 ms scan keeps the test quick; the 5 s limits below are upper bounds for a slow
        // machine, not times that are waited out.
        page->controller()->setScanWindowMs(30);
        ble.results = { kAlpha, kBeta };
        tap(page->actionRow()->searchButton());
        ASSERT_TRUE(waitUntil([&] { return page->deviceList()->rowCount() == 2; }, 5s));
        // Rows may arrive while the scan is still running, so the end of the search is awaited
        // separately before a row is pressed.
        ASSERT_TRUE(waitUntil([&] { return !page->controller()->isSearching(); }, 5s));
        tap(page->deviceList()->connectButton(0));
        ASSERT_TRUE(waitUntil([&] { return page->controller()->isConnected(); }, 5s));
        // Drops the toasts from searching and connecting, so that the callers can compare the
        // whole list with what their own steps cause.
        toasts.toasts.clear();
    }

    // Members are destroyed in reverse order of declaration: nav goes first, while the fake client
    // and the toast recorder are still there. Keep nav last.
    testsupport::ToastRecorder toasts;
    FakeBleClient ble;
    Navigator nav;
};

TEST_F(ToolPages, TheWifiPageListsWhatTheSearchFoundAndShowsTheConnection)
{
    auto* page = open<WifiConfigurationView>("/wifi_configuration");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password) << "the password is never shown";
    EXPECT_FALSE(page->findChild<QLabel*>("adapterNote")->isVisible());
    // The label is looked up once and read again after connecting, so the page has to change this
    // label's text in place and not replace the label.
    auto* name = page->findChild<QLabel*>("connectionName");
    EXPECT_EQ(name->text(), "Not Connected");

    page->controller()->setScanWindowMs(30);
    ble.results = { kAlpha, kBeta };
    tap(page->actionRow()->searchButton());
    // Checked before the test waits for anything, so the cover must come up within the click
    // itself and not on a later turn of the event loop.
    EXPECT_TRUE(page->findChild<QWidget*>("searchCover")->isVisible()) << "the search covers the page";
    ASSERT_TRUE(waitUntil([&] { return !page->controller()->isSearching(); }, 5s));
    EXPECT_FALSE(page->findChild<QWidget*>("searchCover")->isVisible());
    ASSERT_EQ(page->deviceList()->rowCount(), 2);
    EXPECT_EQ(page->deviceList()->findChildren<QLabel*>("deviceTitle").first()->text(), "Alpha");

    // Row 1 is pressed on purpose: a page that took the first row whatever was pressed would show
    // "Alpha" below.
    tap(page->deviceList()->connectButton(1));
    ASSERT_TRUE(waitUntil([&] { return page->controller()->isConnected(); }, 5s));
    EXPECT_EQ(name->text(), "Beta");
    EXPECT_FALSE(page->deviceList()->connectButton(0)->isEnabled()) << "rows show their disabled look";

    // The field is given the focus first, because the later check that it has lost it would
    // otherwise prove nothing.
    page->nameField()->setFocus();
    QTest::keyClicks(page->nameField(), "office");
    tap(page->connectWifiButton());
    EXPECT_FALSE(page->nameField()->hasFocus()) << "each button closes the keyboard first";
    // The connection stands, yet the fake device offers no TX characteristic, so the attempt ends
    // in this error. Just the last toast is compared, since the steps before it may have left
    // toasts of their own.
    EXPECT_EQ(toasts.toasts.last(), Toast(Kind::Error, "TX characteristic not found"));
}

TEST_F(ToolPages, LeavingTheWifiPageLetsTheConnectedDeviceGo)
{
    auto* page = open<WifiConfigurationView>("/wifi_configuration");
    connectFirstRow(page);
    // Set after connecting and before leaving: the disconnect is asked for but stays pending until
    // finishDisconnects(), which opens a gap in which the toast must not yet be there.
    ble.holdDisconnects = true;
    // Turns null by itself when the page is destroyed, so the wait below can ask about the page
    // without touching freed memory.
    QPointer<WifiConfigurationView> watch(page);
    tap(page->backButton());
    EXPECT_EQ(nav.currentRoute(), "/home");
    // The page goes as its stack lets it go; its close lets the device go.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Objects given to deleteLater() are not removed by merely processing events inside a
            // test's own wait, so their deferred deletions are delivered by hand. The null
            // receiver means those of every object.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watch.isNull();
        },
        5s));
    // The page is gone and one disconnect has been asked for, but the device has not answered; the
    // toast thus has to outlive the page that caused it.
    EXPECT_EQ(ble.disconnects, 1);
    EXPECT_TRUE(toasts.toasts.isEmpty()) << "the toast waits for the device";
    ble.finishDisconnects();
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Bluetooth disconnected" } }));
}

TEST_F(ToolPages, WithoutAnAdapterThePagesSaySo)
{
    // Has to be set before the first page is opened, since the note is expected as soon as each
    // page is up.
    ble.adapter = BleClient::AdapterState::Unavailable;
    auto* wifi = open<WifiConfigurationView>("/wifi_configuration");
    // isHidden() asks about the label's own flag, whereas isVisible() would also need every parent
    // to be on screen.
    EXPECT_FALSE(wifi->findChild<QLabel*>("adapterNote")->isHidden());
    EXPECT_EQ(wifi->findChild<QLabel*>("adapterNote")->text(), tr_("bluetooth_adapter_unavailable"));
    // Returns to the home page so that the second page does not stand on top of the first.
    Router::back();
    auto* offline = open<OfflineStorageView>("/offline_storage");
    EXPECT_FALSE(offline->findChild<QLabel*>("adapterNote")->isHidden());
    tap(offline->actionRow()->searchButton());
    // The whole list is compared, so this also proves that neither page raised a toast on opening;
    // the error comes from the press on search.
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "Search device failed: no Bluetooth adapter" } }));
}

TEST_F(ToolPages, TheOfflinePageShowsItsRowsTimeAndInterval)
{
    auto* page = open<OfflineStorageView>("/offline_storage");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->appBar()->title(), "Offline Storage Device");
    // The title stands in the bar's middle, right of the back arrow.
    QLabel* title = nullptr;
    // The title label is found by its text, as the bar may hold other labels. A missing title
    // leaves the pointer null, and the assertion below stops the test before it is used.
    for (auto* l : page->appBar()->findChildren<QLabel*>())
        if (l->text() == "Offline Storage Device")
            title = l;
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    // Measured in the bar's own coordinates. On a 375 wide bar the middle is 375 / 2 = 187, and a
    // centre from 185 to 189 passes, which leaves room for integer rounding but not for a shift by
    // the back arrow's width.
    EXPECT_NEAR(title->geometry().center().x(), page->appBar()->width() / 2, 2);
    auto* empty = page->deviceList()->findChild<QLabel*>("emptyText");
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->text(), "No devices found");
    EXPECT_EQ(page->deviceTimeValue()->text(), "Not calibrated");
    EXPECT_EQ(page->intervalValue()->text(), "--");
    // Each card's header carries its icon; the operations theirs, "Set" its label alone.
    EXPECT_EQ(page->findChildren<QLabel*>("sectionIcon").size(), 2);
    for (auto* icon : page->findChildren<QLabel*>("sectionIcon"))
        EXPECT_FALSE(icon->pixmap().isNull());
    for (const char* key : { "query_device_time", "calibrate_time", "query_interval" })
        EXPECT_FALSE(page->operationButton(key)->icon().isNull()) << key;
    EXPECT_TRUE(page->operationButton("set_interval")->icon().isNull());
    EXPECT_EQ(page->operationButton("set_interval")->text(), "Set");

    for (const char* key : { "query_device_time", "calibrate_time", "query_interval", "set_interval" }) {
        // Emptied in each round: all four operations give the same text, so a leftover toast could
        // not be told from a new one.
        toasts.toasts.clear();
        tap(page->operationButton(key));
        EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Please connect Bluetooth device first" } }))
            << key;
    }

    connectFirstRow(page);
    EXPECT_TRUE(empty->isHidden());
    // The scan reported plain "Alpha"; this page puts "TARN-" before the name it shows, while the
    // Wi-Fi page shows the name as it came.
    EXPECT_EQ(page->deviceList()->findChildren<QLabel*>("deviceTitle").first()->text(), "TARN-Alpha");
    // The same button now gets past the connection check and fails one step later, on the
    // characteristic the fake device lacks.
    tap(page->operationButton("set_interval"));
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "Interval characteristic not found" } }));
}

TEST_F(ToolPages, TheOfflineBackArrowClosesAtOnceAndTheToastFollowsTheDisconnect)
{
    auto* page = open<OfflineStorageView>("/offline_storage");
    connectFirstRow(page);
    // With the disconnect held back, a page that waited for the device before closing would still
    // be on top at the route check below.
    ble.holdDisconnects = true;
    tap(page->appBar()->backButton());
    EXPECT_EQ(nav.currentRoute(), "/home") << "closed without waiting";
    QPointer<OfflineStorageView> watch(page);
    ASSERT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watch.isNull();
        },
        5s));
    EXPECT_EQ(ble.disconnects, 1) << "the arrow's and the close's disconnects are one";
    // Just now does the device let go. Exactly one toast may follow, although both the arrow and
    // the closing page have asked for the disconnect.
    ble.finishDisconnects();
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Bluetooth disconnected" } }));
}

TEST_F(ToolPages, TheLightSensePageFlashesFromItsControllerAndHidesThePassword)
{
    auto* page = open<LightSenseView>("/light_sense");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->tabs()->count(), 4);
    EXPECT_EQ(page->tabs()->tabText(3), QString::fromUtf8("其他"));
    // At the phone's frame: the flashing area 220 high, the video button 140 × 20.
    EXPECT_EQ(page->area()->height(), 220);
    EXPECT_EQ(page->videoButton(0)->size(), QSize(140, 20));
    // Collects each colour the flashing area reports, in order, so that last() is the colour it
    // shows at the moment.
    QList<QColor> painted;
    page->area()->setPaintObserver([&](const QColor& c) { painted << c; });

    // With no network name the start is refused: a warning appears and the controller stays idle.
    tap(page->startButton());
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Warning, QString::fromUtf8("WIFI名称不能为空") } }));
    EXPECT_FALSE(page->controller()->isRunning());

    // The password is left empty, which shows that a name alone is enough to start.
    QTest::keyClicks(page->ssidField(), "abc");
    tap(page->startButton());
    ASSERT_TRUE(page->controller()->isRunning());
    // The empty check comes first because last() must not be called on an empty list.
    EXPECT_TRUE(waitUntil([&] { return !painted.isEmpty() && painted.last() == QColor(Qt::white); }, 5s));
    tap(page->stopButton());
    EXPECT_FALSE(page->controller()->isRunning());
    // Black is expected without any wait, so stopping has to repaint the area before the click
    // returns.
    EXPECT_EQ(painted.last(), QColor(Qt::black));
}

// The countdown's white patch is white wherever the status is not written:
// the yellow 15-unit text stands on the flashed colour itself.
TEST_F(ToolPages, TheCountdownWritesItsYellowStatusOnThePatchItself)
{
    auto* page = open<LightSenseView>("/light_sense");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->area()->width(), 375);
    QTest::keyClicks(page->ssidField(), "abc");
    tap(page->startButton());
    ASSERT_TRUE(page->controller()->isRunning());
    // The status must already be the countdown here, since the picture is taken at once and the
    // pixel checks below are about its text.
    ASSERT_TRUE(page->controller()->statusText().startsWith(QString::fromUtf8("倒计时: ")));
    const QImage img = page->area()->grab().toImage();
    const qreal dpr = img.devicePixelRatio();
    // The bounds start the wrong way round, top past the end and bottom at -1. If no pixel differs
    // from white they stay so, and the check that bottom is at least top fails instead of passing
    // on an empty patch.
    int dark = 0, notYellow = 0, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Adds 1 for each dark pixel. Lightness is the mean of the largest and smallest
            // channel: pure yellow (255, 255, 0) gives 127 and passes, black gives 0 and is
            // counted.
            dark += c.lightness() < 110;
            if (c != QColor(Qt::white)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                // Yellow ink over white: red and green stay high, blue gives way.
                notYellow += c.red() < 200 || c.green() < 190;
            }
        }
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(notYellow, 0);
    ASSERT_GE(bottom, top);
    // Both rows belong to the text, hence the + 1, and the picture is in device pixels, hence the
    // division. At a ratio of 2, rows 100 to 129 make 30 / 2 = 15 units, within the limit of 16.
    EXPECT_LE((bottom - top + 1) / dpr, 16) << "the status is 15 high";
    tap(page->stopButton());
}

TEST_F(ToolPages, AVideoWithoutAnAddressCannotBeOpened)
{
    // One address is removed and the other set before the page is opened, so a value from the
    // machine's own environment cannot decide the outcome.
    qunsetenv("CORVANE_LIGHT_SENSE_VIDEO_U4A");
    qputenv("CORVANE_LIGHT_SENSE_VIDEO_H5A", "https://videos.example.org/h5a.mp4");
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts. Returning true reports the link as
    // opened, which is why the first tap must leave no toast.
    LearnMoreButton::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    auto* page = open<LightSenseView>("/light_sense");
    page->tabs()->setCurrentIndex(1);
    tap(page->videoButton(1));
    EXPECT_EQ(opened, QList<QUrl>({ QUrl("https://videos.example.org/h5a.mp4") }));
    page->tabs()->setCurrentIndex(2);
    tap(page->videoButton(2));
    // The list holds this one error, so the earlier successful tap added nothing to it.
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "Cannot open link" } }));
    // The opener is shared by the whole program and refers to the local list above, so it is taken
    // out before that list goes out of scope.
    LearnMoreButton::setUrlOpener({});
    qunsetenv("CORVANE_LIGHT_SENSE_VIDEO_H5A");
}

// The three tool pages as drawn at 375 x 812 in both themes and the three
// languages: the screen-flash page without a title bar, its instructions
// 280 high under a centred white heading, its three buttons 200 wide with
// fully curved ends, each press and release written to the debug console;
// the Bluetooth lists 130 and 140 high with a 48 x 48 target on each row;
// the translated texts in Chinese.
TEST_F(ToolPages, TheToolPagesDrawTheirBlocksAndButtonsToTheirMeasures)
{
    // Six rounds, two themes by three languages. The trace names the round, as a failing line
    // alone would not tell which one it was.
    for (const bool dark : { false, true })
        for (const char* locale : { "en_US", "zh_CN", "zh_TW" }) {
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + locale);
            testsupport::ThemedLook look(dark);
            AppTranslations::setLocale(QLocale(QString::fromLatin1(locale)));

            auto* flash = open<LightSenseView>("/light_sense");
            ASSERT_TRUE(flash);
            // Lets pending layout work finish, because sizes and positions are measured next.
            QApplication::processEvents();
            EXPECT_EQ(flash->findChild<PageAppBar*>(), nullptr);
            auto* block = flash->findChild<QWidget*>(QStringLiteral("instructionBlock"));
            ASSERT_TRUE(block);
            EXPECT_EQ(block->height(), ScreenUtil::hPx(280));
            auto* heading = flash->findChild<QLabel*>(QStringLiteral("instructionHeading"));
            ASSERT_TRUE(heading);
            // The same Chinese text is expected in all three locales, en_US included: this page's
            // wording does not follow the language setting.
            EXPECT_EQ(heading->text(), QString::fromUtf8("请按照设备类型选择操作说明："));
            EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_TRUE(heading->alignment() & Qt::AlignHCenter);
            EXPECT_EQ(flash->tabs()->tabText(0), QString::fromUtf8("无屏万用表H4A"));
            for (QPushButton* b : { flash->startButton(), flash->stopButton(), flash->backButton() }) {
                SCOPED_TRACE(b->text().toStdString());
                EXPECT_EQ(b->width(), ScreenUtil::wPx(200));
                EXPECT_NEAR(b->mapTo(flash, QPoint(b->width() / 2, 0)).x(), 375 / 2, 1);
                // The page is grabbed and not the button alone, so whatever the curved ends leave
                // free shows the page behind them.
                const QImage shot = flash->grab(QRect(b->mapTo(flash, QPoint(0, 0)), b->size())).toImage();
                const int h = shot.height();
                const QColor face = shot.pixelColor(shot.width() / 2, 2);
                const QColor corner = shot.pixelColor(1, 1);
                EXPECT_NE(corner.rgba(), face.rgba()) << "the ends are curved";
                // With a radius of half the height, the curve meets the straight top edge at x = h
                // / 2. For a button 40 high that is x = 20: the pixel there is already the face,
                // while the one at (1, 1) is not.
                EXPECT_EQ(shot.pixelColor(h / 2, 1).rgb(), face.rgb()) << "fully: from half the height in";
            }
            // A tap on the flashing area or the steps closes the keyboard.
            for (QWidget* free : { static_cast<QWidget*>(flash->area()),
                     static_cast<QWidget*>(flash->findChild<QLabel*>(QStringLiteral("steps"))) }) {
                flash->ssidField()->setFocus();
                // The focus must really be on the field before the click, or the check after it
                // would hold without the page doing anything.
                ASSERT_EQ(QApplication::focusWidget(), flash->ssidField());
                QTest::mouseClick(free, Qt::LeftButton, {}, QPoint(20, 20));
                EXPECT_NE(QApplication::focusWidget(), flash->ssidField())
                    << free->objectName().toStdString();
            }
            {
                // The capture lasts for this block, and press and release are sent separately
                // because each is expected to write its own line.
                LogCapture log;
                QTest::mousePress(flash->stopButton(), Qt::LeftButton);
                QTest::mouseRelease(flash->stopButton(), Qt::LeftButton);
                EXPECT_TRUE(log.contains(QStringLiteral("true")));
                EXPECT_TRUE(log.contains(QStringLiteral("false")));
            }
            Router::back();

            auto* wifi = open<WifiConfigurationView>("/wifi_configuration");
            ASSERT_TRUE(wifi);
            auto* frame = wifi->deviceList()->findChild<QWidget*>(QStringLiteral("deviceListFrame"));
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->height(), ScreenUtil::hPx(130));
            // Not connected: "Disconnect" at half strength over the page,
            // "Search" in full.
            {
                QApplication::processEvents();
                // Reads a button's face from a grab of the page, so a see-through button is seen
                // mixed with what lies under it. Row 3 of the middle column is near the top edge,
                // clear of the centred text.
                const auto face = [&](QWidget* b) {
                    const QImage shot = wifi->grab(QRect(b->mapTo(wifi, QPoint(0, 0)), b->size())).toImage();
                    return shot.pixelColor(shot.width() / 2, 3);
                };
                BleToolParts::ActionRow* row = wifi->actionRow();
                const QImage strip = wifi->grab(QRect(row->mapTo(wifi, QPoint(0, 0)), row->size())).toImage();
                const QColor under = strip.pixelColor(strip.width() / 2, 1);
                const QColor full = face(row->searchButton());
                // The expected colour is worked out, not fixed, so the check holds in both themes.
                // With a channel at 255 beneath and 55 in the full face, half strength gives 155.
                const QColor half = blend(under, full, 0.5);
                const QColor dimmed = face(row->disconnectButton());
                // The three channel differences are added up, so 9 allows about 3 per channel for
                // rounding in the painting.
                EXPECT_LE(std::abs(dimmed.red() - half.red()) + std::abs(dimmed.green() - half.green())
                        + std::abs(dimmed.blue() - half.blue()),
                    9)
                    << dimmed.name().toStdString() << " for " << half.name().toStdString();
                // The button is dimmed but still takes clicks; its look says "not connected", not
                // that it is disabled.
                EXPECT_TRUE(row->disconnectButton()->isEnabled());
            }
            wifi->controller()->setScanWindowMs(30);
            ble.results = { kAlpha };
            tap(wifi->actionRow()->searchButton());
            ASSERT_TRUE(waitUntil([&] { return !wifi->controller()->isSearching(); }, 5s));
            ASSERT_EQ(wifi->deviceList()->rowCount(), 1);
            EXPECT_EQ(wifi->deviceList()->connectButton(0)->size(), QSize(48, 48));
            // For the Chinese locales it is enough that the English words are gone; the exact
            // wording is not fixed here.
            if (std::strcmp(locale, "en_US") != 0) {
                EXPECT_NE(wifi->actionRow()->searchButton()->text(), QStringLiteral("Search"));
                EXPECT_NE(
                    wifi->findChild<QLabel*>("connectionName")->text(), QStringLiteral("Not Connected"));
            }
            Router::back();

            auto* offline = open<OfflineStorageView>("/offline_storage");
            ASSERT_TRUE(offline);
            frame = offline->deviceList()->findChild<QWidget*>(QStringLiteral("deviceListFrame"));
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->height(), ScreenUtil::hPx(140));
            auto* empty = offline->deviceList()->findChild<QLabel*>(QStringLiteral("emptyText"));
            ASSERT_TRUE(empty);
            EXPECT_EQ(empty->text(), tr_("no_devices_found"));
            // The device time "not calibrated" bold in red, the interval's "--" bold.
            EXPECT_EQ(offline->deviceTimeValue()->text(), tr_("device_not_calibrated"));
            // QFontInfo tells which font is really used, whereas the font itself would tell what
            // was asked for.
            EXPECT_TRUE(QFontInfo(offline->deviceTimeValue()->font()).bold());
            const QColor red = offline->deviceTimeValue()->palette().color(QPalette::WindowText);
            // A range and not one exact colour, as the check has to hold for the red of either
            // theme.
            EXPECT_TRUE(red.red() > 180 && red.green() < 90 && red.blue() < 90) << red.name().toStdString();
            EXPECT_EQ(offline->intervalValue()->text(), "--");
            EXPECT_TRUE(QFontInfo(offline->intervalValue()->font()).bold());
            // The text's rectangle is moved into the frame's coordinates first, as the label need
            // not be a direct child of the frame.
            const QRect e(empty->mapTo(frame, QPoint(0, 0)), empty->size());
            EXPECT_NEAR(e.center().x(), frame->width() / 2, 2);
            EXPECT_NEAR(e.center().y(), frame->height() / 2, 2);
            Router::back();
        }
    // The last round leaves zh_TW set, so the fixture's usual language is put back.
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
}

} // namespace
} // namespace mobile_tool_pages_test
