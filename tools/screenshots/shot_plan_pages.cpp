// The road's plain pages: the DC panel, a route's page, the limit pages, the
// list pages with their dialogs and at the smallest window, the account pages.
#include "shot_plan.h"
#include "shot_plan_helpers.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/main_window.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/router.h"
#include "views/desktop/groups/group_management_desktop.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "views/desktop/panels/dc/dc_collect_panel_desktop_page.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "views/desktop/shared/my_shared_devices_desktop.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/limits/set_exceed_limits_page_base.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/lists/option_dialog.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/pull_to_refresh_area.h"

#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <QVariantMap>

#include <cstdio>
#include <utility>

using namespace shot_plan_helpers;
using testsupport::waitUntil;
using namespace std::chrono_literals;

void ShotPlan::capturePanel(const QString& theme)
{
    // A page that does not open ends the method here, with no picture taken.
    if (!open(QStringLiteral("/measurement_panel"), deviceArgument(QString::fromLatin1(kPanelDevice))))
        return;
    auto* page = currentPageAs<MeasurementPanelDesktopPage>();
    auto* dc = page ? qobject_cast<DCCollectPanelDesktopPage*>(page->content()) : nullptr;
    MeasuringPanelView* panel = dc ? dc->panel() : nullptr;
    // Without a panel the current page is still photographed under the usual name, so the picture
    // shows what came up instead. The sheet and dialog below need the panel and are left out.
    if (!panel) {
        problem(QStringLiteral("the live panel of %1 did not open").arg(QString::fromLatin1(kPanelDevice)));
        m_shots.take(QStringLiteral("measurement_panel-") + theme);
        return;
    }
    // Enough readings for a waveform and a filled list.
    const bool filled = waitUntil(
        [&] {
            // All three must hold: the sampling interval has arrived, the core has at least 15
            // measurements and the list at least 8 rows. The list is checked apart from the core
            // because it is a model of its own.
            return panel->core().samplingIntervalReceived() && panel->core().measurements().size() >= 15
                && panel->listModel()->rowCount() >= 8;
        },
        40s);
    // A timeout is reported but does not stop the run: the picture is taken with whatever the
    // panel holds after 40 s.
    if (!filled)
        problem(QStringLiteral("measurement_panel-%1: the panel did not fill with readings").arg(theme));
    m_shots.take(QStringLiteral("measurement_panel-") + theme);

    // A missing button is not reported here. Without the click no sheet appears, and the failed
    // wait below reports it.
    if (QPushButton* button = panel->actionButton(QStringLiteral("set_sampling_rate")))
        QTest::mouseClick(button, Qt::LeftButton);
    if (waitDialog(QStringLiteral("samplingIntervalSheet")))
        m_shots.take(QStringLiteral("sampling_interval_sheet-") + theme);
    else
        problem(QStringLiteral("the sampling interval sheet did not open"));
    // The sheet has to go before the next dialog opens, or it would be in that picture too.
    closeDialogs();

    // The one-command confirm dialog as the energy-resetting families open it.
    CommandConfirmSetup reset;
    // The dialog is built here from its setup and not through a panel's button. Nothing in this
    // method presses its confirm button.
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

// Opens one route, waits for its content and takes one picture. The name is used as given, so
// callers put the theme and any size into it. A wait that times out reports a problem and the
// picture is still taken; a route that does not open gives no picture.
void ShotPlan::capturePage(const QString& route, const QString& name)
{
    // The D9 rule page belongs to the seed's transmitter.
    const QString deviceId = route == QLatin1String("/d9_set_conversion_rules")
        ? QString::fromLatin1(kTransmitterDevice)
        : QString::fromLatin1(kPanelDevice);
    // Routes outside kDeviceRoutes get an invalid QVariant, that is, no argument. The isValid()
    // test below keeps a missing record from being unpacked.
    QVariant argument = kDeviceRoutes.contains(route) ? deviceArgument(deviceId) : QVariant();
    if (route == QLatin1String("/ota_upgrade") && argument.isValid()) {
        // The firmware page takes the texts the settings page passes, not the record.
        const auto device = argument.value<DeviceModel>();
        // A device without a stored version passes an empty string, so the key is present in
        // either case.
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

// Waits up to 10 s for the limit page's first load. On a page that is not a limit page the pointer
// stays null and the method returns at once, which is why capturePage can call it for any route.
void ShotPlan::waitForLimitLoad()
{
    // A limit page shows the stored configuration, not its loading state.
    // The route's page holds the family's; a page a panel pushed is the family's own.
    auto* dispatcher = currentPageAs<SetExceedLimitsDesktopPage>();
    // Two ways lead to the family's page: through the dispatcher's page() when the route opened
    // it, or as the current page itself when a panel pushed it. The second is the case of the E6
    // collector below.
    auto* page = dispatcher ? qobject_cast<SetExceedLimitsPageBase*>(dispatcher->page())
                            : currentPageAs<SetExceedLimitsPageBase>();
    // The page's object name goes into the message, so that a timeout can be told apart between
    // the families.
    if (page && !waitUntil([&] { return page->controller().firstLoadEnded(); }, 10s))
        problem(QStringLiteral("%1: the limit configuration did not load").arg(page->objectName()));
}

// Takes one picture per row of the table, then the two cases the table cannot express: a page
// reached through a panel's button and a page opened without a device.
void ShotPlan::captureLimitPages(const QString& theme)
{
    // The families' limit pages, the page of a model without one and the page without a device.
    const struct {
        // The device id selects the family's page, the name starts the picture's name: D3A1000001
        // gives set_exceed_limits_single_voltage- followed by the theme. A new family needs one
        // more row and a device with that id.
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
    // A device whose page does not open costs its own picture; the loop goes on with the next row.
    for (const auto& p : pages)
        if (open(QStringLiteral("/set_exceed_limits"), deviceArgument(QString::fromLatin1(p.device)))) {
            waitForLimitLoad();
            m_shots.take(QString::fromLatin1(p.name) + QLatin1Char('-') + theme);
        }
    // The temperature/humidity collector's page as its panel pushes it.
    if (open(QStringLiteral("/measurement_panel"), deviceArgument(QStringLiteral("E6A1000001")))) {
        auto* panelPage = currentPageAs<MeasurementPanelDesktopPage>();
        // The view is looked up as a child of the page, so the collector's own page class need not
        // be named here.
        auto* view = panelPage ? panelPage->findChild<MeasuringPanelView*>() : nullptr;
        QPushButton* alerts
            = view ? view->actionButton(QStringLiteral("device_notification_settings")) : nullptr;
        if (alerts) {
            // The panel pushes its limit page on this click, so the wait that follows looks at the
            // new current page.
            alerts->click();
            waitForLimitLoad();
            m_shots.take(QStringLiteral("set_exceed_limits_temperature_humidity-") + theme);
        } else {
            problem(QStringLiteral("the E6 panel offers no Device Alerts"));
        }
    }
    // No device means no stored configuration to wait for, so the picture follows at once.
    if (open(QStringLiteral("/set_exceed_limits")))
        m_shots.take(QStringLiteral("set_exceed_limits_no_device-") + theme);
}

// Waits up to 10 s until the current page shows no spinner. It looks at the page afresh on each
// poll, so a spinner that appears between polls is noticed too.
void ShotPlan::waitForLists()
{
    // The list pages load after they open: shoot their lists, not their spinners.
    auto loading = [] {
        Navigator* nav = App::globalNavigatorKey();
        QWidget* page = nav ? nav->currentPage() : nullptr;
        // No page counts as not loading, which ends the wait at once.
        if (!page)
            return false;
        // Visibility decides, not existence: a spinner can remain a child of the page after it was
        // hidden.
        for (auto* spinner : page->findChildren<LoadingSpinner*>())
            if (spinner->isVisible())
                return true;
        return false;
    };
    // After a timeout the caller carries on and its picture shows the page as it then is.
    if (!waitUntil([&] { return !loading(); }, 10s))
        problem(QStringLiteral("%1 kept loading").arg(Router::currentRoute()));
}

// Opens three list pages and works on the first row or card of each. The lists must be loaded
// before that, so waitForLists comes ahead of the emptiness tests; an empty list leaves its dialog
// out.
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
            // Emitting the signal runs what the page has connected to a click on the row, without
            // a mouse event or a position.
            emit page->shareRows().first()->clicked();
            if (waitDialog(QStringLiteral("OptionDialog")))
                m_shots.take(QStringLiteral("share_menu_dialog-") + theme);
            closeDialogs();
            // Called directly and not through the option dialog's entry, so this picture does not
            // depend on the one before. The option dialog is closed first, as both belong to the
            // same page.
            page->_showUpdateExpireDateDialog(page->entries().first());
            if (waitDialog(QStringLiteral("ShareExpiryDialog")))
                m_shots.take(QStringLiteral("share_expiry_dialog-") + theme);
            else
                problem(QStringLiteral("the expiry dialog did not open"));
        }
    }
    // This route is given a map with the device's id and name, not the device record that
    // deviceArgument supplies for other pages.
    const QVariantMap card { { QStringLiteral("deviceId"), QStringLiteral("H4A1000001") },
        { QStringLiteral("deviceName"), QStringLiteral("万用表 H4") } };
    if (open(QStringLiteral("/device_notices"), card)) {
        waitForLists();
        if (auto* page = currentPageAs<DeviceNoticeViewDesktop>()) {
            // The toggle comes before the card's click, so that the click falls into selection
            // mode. Without cards the picture shows the mode alone.
            page->selectToggle()->click();
            if (!page->cards().isEmpty())
                emit page->cards().first()->clicked();
            m_shots.take(QStringLiteral("device_notices_card_select-") + theme);
        }
    }
    // Outside the branches, so it runs whichever of the three pages opened.
    closeDialogs();
}

void ShotPlan::captureListPagesSmall(const QString& theme)
{
    // The smallest window the application allows.
    QWidget* window = m_app.window();
    // Kept so that the pictures taken after this method have the size they had before it.
    const QSize before = window->size();
    window->resize(800, 800);
    // The same six routes as in captureAccountPages. The -800- in the name keeps these pictures
    // from replacing the ones at normal size.
    for (const char* route : { "/group_management", "/my_shared_devices", "/received_shared_devices",
             "/notification_contacts", "/device_notices", "/system_notices" })
        capturePage(QString::fromLatin1(route), pageName(QString::fromLatin1(route)) + "-800-" + theme);
    window->resize(before);
}

void ShotPlan::captureAccountPages(const QString& theme)
{
    // The home page is taken first by itself, then with its dialogs; the six list pages follow,
    // and their dialogs come last.
    captureHome(QStringLiteral("home-") + theme);
    captureHomeDialogs(theme);
    for (const char* route : { "/group_management", "/my_shared_devices", "/received_shared_devices",
             "/notification_contacts", "/device_notices", "/system_notices" })
        capturePage(
            QString::fromLatin1(route), pageName(QString::fromLatin1(route)) + QLatin1Char('-') + theme);
    captureListDialogs(theme);
}
