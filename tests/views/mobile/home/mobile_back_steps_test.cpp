// The phone's back step as a user gives it (Escape at the window, wherever
// taps left the focus) in the real route stack, against the service stand-in:
// from the home, every way in walks back the same way, one layer a step.
#include "mobile_home_env.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/device_controller.h"
#include "platform/platform_utils.h"
#include "views/mobile/home/device_action_sheet.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/home_mobile_page.h"
#include "views/mobile/home/user_menu_mobile_drawer.h"
#include "widgets/bottom_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/slide_drawer.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mobile_back_steps_test
{

using namespace mobilehometest;
using testsupport::waitUntil;

namespace
{

// A way in: the taps from the home, what the window then shows, and what it
// shows after each back step, the last one on the bare home.
struct WayIn {
    // Goes into SCOPED_TRACE, so a failed check in the shared loop says which way in it came from.
    const char* name;
    // Given both the home page and the window: the drawers open from the home's own buttons, while
    // panel pages are tapped wherever they turn up in the window. Assertions inside it end the
    // lambda alone, so the test asks HasFatalFailure() after calling it.
    std::function<void(HomeMobilePage&, QWidget& window)> open;
    // Written as shown() writes it: the route, then the layers over it, joined with " > ", as in
    // "/measurement_panel > sheet".
    QString opened;
    // One entry for each back step, so its length sets how many steps the test takes. The last
    // entry has to be "/home", since the test then takes one more step and expects no change.
    QStringList shownAfterEachStep;
};

// Passes over hidden buttons of the same name, so null means there is none that a user could tap
// yet.
QAbstractButton* buttonNamed(QWidget* in, const QString& name)
{
    for (auto* b : in->findChildren<QAbstractButton*>(name))
        if (b->isVisible())
            return b;
    return nullptr;
}

// Looks the button up afresh on each poll and keeps the one found, so a control that is built or
// shown late is still caught. A timeout ends this helper alone; the caller runs on until the test
// looks at HasFatalFailure().
void tapNamed(QWidget* in, const QString& name)
{
    // The panel's controls show once its settings are read.
    QAbstractButton* b = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (b = buttonNamed(in, name)) != nullptr; })) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// As the device's card opens it.
void openPanel(const QString& id)
{
    const auto* devices = Registry::instance().find<DeviceController>();
    const auto it = std::find_if(devices->getDevicesForView().begin(), devices->getDevicesForView().end(),
        [&](const DeviceModel& d) { return d.deviceId == id; });
    // Guards the dereference below: an id that the account doesn't hold fails here by name.
    ASSERT_NE(it, devices->getDevicesForView().end()) << id.toStdString();
    // The whole record travels as the route's argument, wrapped in a QVariant, and not just its
    // id.
    Router::toNamed(QStringLiteral("/measurement_panel"), QVariant::fromValue(*it));
    ASSERT_EQ(Router::currentRoute(), "/measurement_panel");
}

// The panel's "Other" page, then one of its entries.
void openOther(QWidget& window, const QString& entry)
{
    tapNamed(&window, QStringLiteral("other_settings"));
    MobileOtherSettingsPage* other = nullptr;
    // The page is found by its type and waited for, because it need not exist yet when the tap
    // returns.
    ASSERT_TRUE(waitUntil([&] { return (other = window.findChild<MobileOtherSettingsPage*>()) != nullptr; }));
    // An empty entry stops on the "Other" page itself, as the "E6 other" way does.
    if (!entry.isEmpty()) {
        ASSERT_TRUE(other->rowButton(entry)) << entry.toStdString();
        QTest::mouseClick(other->rowButton(entry), Qt::LeftButton);
    }
}

// The table the walk runs through. Its closures are called after this function has returned, so
// they capture by value; the const char* they keep point to string literals, which last as long as
// the program.
std::vector<WayIn> waysIn()
{
    // Turns a step taken inside the panel into a full way in: open the panel for this device, then
    // run the step on the window. An empty function would leave the bare panel.
    const auto panelThen = [](const char* id, std::function<void(QWidget&)> then) {
        return [id, then](HomeMobilePage&, QWidget& window) {
            openPanel(QString::fromLatin1(id));
            if (then)
                then(window);
        };
    };
    const auto other = [](const char* entry) {
        return [entry](QWidget& window) { openOther(window, QString::fromLatin1(entry)); };
    };
    const auto tap = [](const char* name) {
        return [name](QWidget& window) { tapNamed(&window, QString::fromLatin1(name)); };
    };
    const QString panel = QStringLiteral("/measurement_panel");
    const QString home = QStringLiteral("/home");
    const QString otherPage = panel + " > mobileOtherSettingsPage";
    // A route of its own rather than a page inside the panel, so it's expected without the panel's
    // prefix, and one step back shows the panel again.
    const QString limits = QStringLiteral("/set_exceed_limits");
    // Adds one layer to an expected text: over(panel, "sheet") gives "/measurement_panel > sheet".
    const auto over = [](const QString& under, const char* layer) { return under + " > " + layer; };
    return {
        { "D4 offset", panelThen("D4A1000001", other("set_measure_offset")), over(panel, "measureOffsetPage"),
            { otherPage, panel, home } },
        { "A9 transformer", panelThen("A9A1000001", other("set_current_transformer")),
            over(panel, "currentTransformerMobilePage"), { otherPage, panel, home } },
        { "D8 series", panelThen("D8B1000001", other("set_series_count")),
            over(panel, "BattSeriesSettingsMobilePage"), { otherPage, panel, home } },
        { "E6 other", panelThen("E6A1000001", other("")), otherPage, { panel, home } },
        { "D4 cloud data", panelThen("D4A1000001", tap("cloudData")),
            over(panel, "DCCollectCloudDataMobilePage"), { panel, home } },
        { "A9 cloud data", panelThen("A9A1000001", tap("cloudData")),
            over(panel, "ThreePhaseACA9CloudDataMobilePage"), { panel, home } },
        { "E6 cloud data", panelThen("E6A1000001", tap("cloudData")),
            over(panel, "TempHumidityCloudDataMobilePage"), { panel, home } },
        { "D4 device alerts", panelThen("D4A1000001", tap("device_notification_settings")), limits,
            { panel, home } },
        { "A9 device alerts", panelThen("A9A1000001", tap("device_notification_settings")), limits,
            { panel, home } },
        { "D4 file sheet", panelThen("D4A1000001", tap("file_list")), over(panel, "sheet"), { panel, home } },
        { "device list drawer",
            [](HomeMobilePage& home, QWidget&) {
                // Here home is the page handed to the lambda; it hides the route string of the
                // same name above.
                QTest::mouseClick(home.deviceListButton(), Qt::LeftButton);
            },
            over(home, "leftDrawer"), { home } },
        { "user menu drawer",
            [](HomeMobilePage& home, QWidget&) { QTest::mouseClick(home.userMenuButton(), Qt::LeftButton); },
            over(home, "rightDrawer"), { home } },
        { "device sheet over the drawer",
            [](HomeMobilePage& home, QWidget&) {
                QTest::mouseClick(home.deviceListButton(), Qt::LeftButton);
                auto* drawer = home.findChild<DeviceListMobileDrawer*>();
                ASSERT_TRUE(drawer);
                // Calls the drawer's own method instead of tapping a row. Which device it is
                // doesn't matter, so the first is taken, and the list must not be empty.
                drawer->_showDeviceMenu(
                    Registry::instance().find<DeviceController>()->getDevicesForView().first());
            },
            over(home, "leftDrawer > sheet"), { over(home, "leftDrawer"), home } },
    };
}

class MobileBackSteps : public MobileHomeEnv
{
protected:
    void SetUp() override
    {
        // Comes first because the steps below build on the host that the base provides.
        MobileHomeEnv::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it's asked for
        // here before anything is built on it.
        if (HasFatalFailure())
            return;
        // A process-wide switch that outlives the fixture; TearDown has to set it back or later
        // tests would run as a phone.
        PlatformUtils::setMobileForTesting(true);
        // A share code left on the clipboard would be offered in a dialog.
        QGuiApplication::clipboard()->clear();
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        nav = new Navigator(&host);
        column->addWidget(nav);
        // The routes and the backend have to be in place before the Router is asked for "/home".
        nav->setRoutes(App::routeTable());
        Router::setBackend(nav);
        Router::offAllNamed(QStringLiteral("/home"));
        host.activateWindow();
    }
    void TearDown() override
    {
        // Cleared before the navigator is deleted, so that the static Router doesn't keep a
        // pointer to a dead object.
        Router::setBackend(nullptr);
        // The host is its parent, yet it's deleted here while the environment still stands. A
        // deleted QObject leaves its parent's list, so the host won't delete it again; and null,
        // after a failed SetUp, is harmless.
        delete nav;
        PlatformUtils::setMobileForTesting(false);
        MobileHomeEnv::TearDown();
    }

    // Null while another kind of page is on top, or none.
    HomeMobilePage* homePage() const { return qobject_cast<HomeMobilePage*>(nav->currentPage()); }

    // The route shown, then each layer over its page: a page opened inside
    // it, an open drawer, an open sheet.
    std::string shown() const
    {
        QStringList layers { nav->currentRoute() };
        QWidget* page = nav->currentPage();
        if (!page)
            return layers.join(" > ").toStdString();
        // Names just the page on top of the stack. The offset page opened from the "Other" page
        // reads "/measurement_panel > measureOffsetPage", and a step back brings
        // "mobileOtherSettingsPage" into its place.
        for (SubPageStack* s : page->findChildren<SubPageStack*>())
            if (s->isVisible() && s->currentSubPage())
                layers << s->currentSubPage()->objectName();
        for (SlideDrawer* d : page->findChildren<SlideDrawer*>())
            if (d->isOpen())
                layers << d->objectName();
        // Sheets are searched from the host, not from the page, so one parented outside the page
        // counts as well. They come last in the text, whatever the real stacking: "/home >
        // leftDrawer > sheet".
        for (BottomSheet* b : host.findChildren<BottomSheet*>())
            if (b->isOpen())
                layers << QStringLiteral("sheet");
        return layers.join(" > ").toStdString();
    }

    // Escape as the window gets it: to whatever holds the focus.
    void backStep()
    {
        // A modal dialog would keep the key from the host's window, and the step would then test
        // nothing.
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        // Sent to the QWindow, so Qt picks the receiver by focus; a key sent to a widget would go
        // straight to that widget.
        QTest::keyClick(host.windowHandle(), Qt::Key_Escape);
        // Deferred deletes wait for an event loop that the test body doesn't return to. Sending
        // them here removes a layer closed with deleteLater() before shown() looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Navigator* nav = nullptr;
};

TEST_F(MobileBackSteps, EveryWayInWalksBackOneLayerAStep)
{
    for (const WayIn& way : waysIn()) {
        SCOPED_TRACE(way.name);
        // Each way must start from the bare home; a layer left by the one before would spoil the
        // expected texts.
        ASSERT_EQ(shown(), "/home");
        HomeMobilePage* home = homePage();
        ASSERT_TRUE(home);
        way.open(*home, host);
        if (HasFatalFailure())
            return;
        // Fatal, since steps back from the wrong place would say nothing; the steps themselves use
        // EXPECT, so one wrong layer still lets the rest be reported.
        ASSERT_EQ(shown(), way.opened.toStdString());
        for (const QString& expected : way.shownAfterEachStep) {
            backStep();
            EXPECT_EQ(shown(), expected.toStdString());
        }
        // The bare home stays.
        backStep();
        EXPECT_EQ(shown(), "/home");
        // Starts the next way from a newly requested home. The page pointer is fetched again at
        // the top of the loop, as the old page may not outlive this.
        Router::offAllNamed(QStringLiteral("/home"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}

// A dialog opened over a drawer takes the first back step alone: the drawer
// under it stays open for the next.
TEST_F(MobileBackSteps, ADialogOverADrawerClosesAloneOnTheFirstStep)
{
    const struct {
        const char* name;
        std::function<void(HomeMobilePage&)> open;
        // The object name that waitDialog() looks for; the next field is the layer that must still
        // be open once that dialog has closed.
        const char* dialogName;
        const char* drawer;
    } cases[] = {
        { "rename from the device sheet",
            [](HomeMobilePage& home) {
                QTest::mouseClick(home.deviceListButton(), Qt::LeftButton);
                auto* drawer = home.findChild<DeviceListMobileDrawer*>();
                ASSERT_TRUE(drawer);
                drawer->_showDeviceMenu(
                    Registry::instance().find<DeviceController>()->getDevicesForView().first());
                // The entry is reached through the sheet, so the sheet has to exist first.
                ASSERT_TRUE(drawer->actionSheet());
                drawer->actionSheet()->entry("edit_name")->click();
            },
            "editNameDialog", "leftDrawer" },
        { "theme from the user menu",
            [](HomeMobilePage& home) {
                QTest::mouseClick(home.userMenuButton(), Qt::LeftButton);
                auto* menu = home.findChild<UserMenuMobileDrawer*>();
                ASSERT_TRUE(menu);
                menu->entry("theme")->click();
            },
            "themeDialog", "rightDrawer" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shown(), "/home");
        c.open(*homePage());
        if (HasFatalFailure())
            return;
        QDialog* d = waitDialog(c.dialogName);
        ASSERT_TRUE(d);
        // The dialog may be deleted when it closes, which would leave d dangling; the guarded
        // pointer turns null instead.
        QPointer<QDialog> open = d;
        // Escape as the dialog's window gets it, to whatever holds its focus.
        d->activateWindow();
        // Without the active window the dialog has no focus widget to receive the key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The exact text also shows that the device sheet is gone: with it open, " > sheet" would
        // follow the drawer.
        EXPECT_EQ(shown(), "/home > " + std::string(c.drawer));
        backStep();
        EXPECT_EQ(shown(), "/home");
        Router::offAllNamed(QStringLiteral("/home"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}
