/*
 * Drives the phone layout through the serial terminal, the list pages behind the two drawers, the
 * scanner, the tools and finally the sign-out. Nearly all legs begin on the home page, which they
 * check by casting currentPage(), and go back there, so they can be chained with a plain && that
 * stops at the first failure. openMobileListPage and leaveMobileListPage form the frame for the
 * list legs, and slidIn tells when a drawer has come to rest and can be used. Two legs break the
 * pattern: openMobileDeviceList leaves its drawer open, which scanFromMobileDrawer relies on, and
 * mobileSignOut ends on the sign-in page.
 */
#include "road_walker.h"
#include "road_walker_parts.h"

#include "app/app.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "controllers/cloud_history/batt_collect_cloud_data_controller.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_records/cloud_can_data_controller.h"
#include "controllers/cloud_records/cloud_serial_data_controller.h"
#include "controllers/d9_conversion_rule.h"
#include "controllers/device_controller.h"
#include "controllers/ota_controller.h"
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/terminal/can_terminal.h"
#include "controllers/terminal/uart_terminal.h"
#include "controllers/tools/light_sense_controller.h"
#include "models/conversion_rules.h"
#include "models/device_model.h"
#include "platform/phone_services.h"
#include "platform/platform_utils.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/desktop_page_set.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/home/user_menu_desktop_drawer.h"
#include "views/mobile/auth/login_mobile_page.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"
#include "views/mobile/cloud_history/batt_cell_mobile_views.h"
#include "views/mobile/cloud_history/batt_collect_cloud_data_mobile_page.h"
#include "views/mobile/cloud_records/cloud_can_data_mobile_page.h"
#include "views/mobile/cloud_records/cloud_serial_data_mobile_page.h"
#include "views/mobile/d9_set_conversion_rules_mobile/d9_set_conversion_rules_mobile_page.h"
#include "views/mobile/home/device_card_mobile.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/home_mobile_page.h"
#include "views/mobile/home/qr_scanner_view.h"
#include "views/mobile/home/user_menu_mobile_drawer.h"
#include "views/mobile/light_sense/light_sense_view.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/ota/ota_view.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/battery_pack/batt_collect_mobile_cards.h"
#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"
#include "views/mobile/panels/bus_terminal/can_panel_mobile_page.h"
#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"
#include "views/mobile/panels/mobile_panel_page.h"
#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"
#include "views/mobile/panels/multimeter/multimeter_gear_mobile_sheet.h"
#include "views/mobile/panels/multimeter/multimeter_pwm_mobile_tab.h"
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "views/mobile/panels/signal_source/signal_source_step_mobile_sheet.h"
#include "views/mobile/set_conversion_rules_mobile/set_conversion_rules_mobile_page.h"
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "views/route_pages.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/auth/click_captcha_dialog.h"
#include "widgets/bottom_sheet.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/cloud_history_mobile_page.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_query_card.h"
#include "widgets/cloud_records/mobile_record_frame.h"
#include "widgets/confirm_dialog.h"
#include "widgets/conversion_rules_page_body.h"
#include "widgets/d9_conversion_rules_page_body.h"
#include "widgets/limits/limit_live_rows.h"
#include "widgets/limits/limit_mobile_region.h"
#include "widgets/limits/set_exceed_limits_mobile_page_base.h"
#include "widgets/lists/option_sheet.h"
#include "widgets/ota_page_body.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_sampling_sheet.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/panel_export.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/pull_to_refresh_area.h"
#include "widgets/relay/relay_dialogs.h"
#include "widgets/reorderable_grid.h"
#include "widgets/slide_drawer.h"
#include "widgets/speech_bubble.h"
#include "widgets/terminal/can_frame_table_model.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using road_walker_parts::click;
using road_walker_parts::findVisible;
using road_walker_parts::visibleChild;

// Sends a line and waits for its echo, folds the controls, opens the send list and the settings,
// then hands over to openMobileRecordPage for the stored records. Whatever is opened on the way is
// closed again before the next step, since the record page expects an empty sub-page stack.
bool RoadWalker::walkMobileBusTerminals()
{
    if (!tapMobileCardOf(QStringLiteral("UartRs485PanelMobilePage")))
        return false;
    UartRs485PanelMobilePage* uart = nullptr;
    if (!waitFor(
            [&] {
                // The terminal is a child of the route's page and not the page itself, hence
                // findChild. The device id is compared as well, so a terminal that belongs to
                // another device does not count as opened by this tap.
                QWidget* route = currentPage();
                uart = route ? route->findChild<UartRs485PanelMobilePage*>() : nullptr;
                return Router::currentRoute() == QLatin1String("/measurement_panel") && uart
                    && uart->isVisible() && uart->terminal().deviceId() == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its serial terminal").arg(m_deviceId)))
        return false;
    // The id is kept in a local and written back to m_deviceId before the record page. The later
    // messages and screenshot names therefore speak of this device, whatever the member holds by
    // then.
    const QString u4 = m_deviceId;
    QTest::keyClicks(uart->sendField(), QStringLiteral("Hello U4"));
    click(uart->button(QStringLiteral("send_now")));
    // The text typed above has 5 + 1 + 2 = 8 characters, and the echo has to bring at least that
    // many back. Using >= lets more data arrive in the meantime. If the text changes, this number
    // must change with it.
    if (!waitFor([&] { return uart->terminal().rxCount() >= 8; },
            QStringLiteral("the serial terminal of %1 got no echo").arg(u4)))
        return false;
    shot(QStringLiteral("serial_terminal-") + u4);
    click(uart->button(QStringLiteral("toggle_control_panel")));
    // Read right after the press, so the folding has to take effect at once and not at the end of
    // an animation.
    if (uart->controlPanel()->isVisible())
        return fail(QStringLiteral("the serial terminal's controls did not fold"));
    // The second press unfolds the controls again, so the rest of the walk finds the terminal as
    // it was opened.
    click(uart->button(QStringLiteral("toggle_control_panel")));
    click(uart->button(QStringLiteral("send_list")));
    BottomSheet* sheet = nullptr;
    if (!waitFor(
            [&] {
                // The search starts at the window, so the sheet is found whether it hangs below
                // the terminal or directly below the window. Finding it is not enough, as a closed
                // sheet may exist too, so isOpen is asked as well.
                sheet = uart->window()->findChild<BottomSheet*>(QStringLiteral("sendListSheet"));
                return sheet && sheet->isOpen();
            },
            QStringLiteral("the serial send-list sheet did not open")))
        return false;
    shot(QStringLiteral("serial_send_list"));
    sheet->close();
    click(uart->button(QStringLiteral("other_settings")));
    if (!waitFor([&] { return uart->stack()->currentSubPage() != nullptr; },
            QStringLiteral("the serial settings page did not open")))
        return false;
    // The settings page has to leave the stack before the record page is opened.
    // openMobileRecordPage takes a null current sub-page as proof of its return to the terminal,
    // and a settings page left below would keep that from coming true.
    uart->stack()->popPage();
    m_deviceId = u4;
    return openMobileRecordPage(uart, uart->stack(), QStringLiteral("serial_records-") + u4)
        && mobileBackHome();
}

// Works for the CAN and the serial terminal alike: both show their records in a MobileRecordFrame
// on a sub-page stack, and only the proof that records arrived depends on the kind of page. The
// stack must be empty on entry. The name is used for the screenshot.
bool RoadWalker::openMobileRecordPage(QWidget* terminal, SubPageStack* stack, const QString& name)
{
    click(terminal->findChild<QToolButton*>(QStringLiteral("cloudData")));
    MobileRecordFrame* frame = nullptr;
    if (!waitFor(
            [&] {
                // The current sub-page may still be null in the first polls. The frame counts as
                // ready only when its controller knows the storage term, so the range is not set
                // on a page that is still loading.
                QWidget* page = stack->currentSubPage();
                frame = page ? page->findChild<MobileRecordFrame*>() : nullptr;
                return frame && frame->isVisible() && !frame->controller().storageTerm().isEmpty();
            },
            QStringLiteral("the cloud button of %1 opened no record page").arg(m_deviceId)))
        return false;
    // At most one of the two casts is expected to give a page, and it decides what is checked
    // after the query: rows for CAN, display text for serial. If neither fits, the condition below
    // stays false and the wait reports the failure.
    auto* can = qobject_cast<CloudCanDataMobilePage*>(stack->currentSubPage());
    auto* serial = qobject_cast<CloudSerialDataMobilePage*>(stack->currentSubPage());
    // The range covers the last 2 * 3600 = 7200 seconds by the clock of this machine, so records
    // sent shortly before, such as the greeting to the serial terminal, fall within it.
    frame->controller().setStartTime(QDateTime::currentDateTime().addSecs(-2 * 3600));
    frame->controller().setEndTime(QDateTime::currentDateTime());
    click(frame->queryButton());
    if (!waitFor(
            [&] {
                return can ? !can->canController().rows().isEmpty()
                           : serial && !serial->serialController().displayText().isEmpty();
            },
            QStringLiteral("the record page of %1 showed no stored records").arg(m_deviceId)))
        return false;
    shot(name);
    // The record page is a sub-page of the terminal and not a route of its own. It is therefore
    // left by its own back button, and the return is seen in the stack and not in the router.
    click(frame->backButton());
    return waitFor([&] { return stack->currentSubPage() == nullptr; },
        QStringLiteral("back from the record page of %1 did not return to its terminal").arg(m_deviceId));
}

namespace
{
// Declared ahead of its definition further down because openMobileListPage needs it first. Both
// stand in the unnamed namespace of the same file, so they are one function.
bool slidIn(QWidget* panel, SlideDrawer* slide);
}

// The order matters only in that each leg must find the home page and leave it showing again. The
// && chain skips the remaining legs after the first one that fails.
bool RoadWalker::walkMobileListPages()
{
    return changeMobileContacts() && changeMobileShares() && removeMobileReceivedShare()
        && readMobileNotices() && addMobileGroup();
}

// Opens `key` from the user menu (or the device-list drawer's tools) and
// waits for the page of class P to show.
template <class P> P* RoadWalker::openMobileListPage(const QString& key, bool fromDeviceList)
{
    // Without the home page there is no drawer to open, so the result is null. The callers test
    // for null before anything else, which covers each failure on the way to the page.
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return static_cast<P*>(nullptr);
    click(fromDeviceList ? home->deviceListButton() : home->userMenuButton());
    QAbstractButton* entry = nullptr;
    waitFor(
        [&] {
            if (fromDeviceList) {
                auto* d = home->findChild<DeviceListMobileDrawer*>();
                // The button is looked up only once the drawer has come to rest, so the press does
                // not aim at a panel that is still moving.
                entry = d && slidIn(d, d->slide()) ? d->toolButton(key) : nullptr;
            } else {
                // The home page can hold more than one user-menu drawer at a time, for instance
                // one that is still on its way out. The entry is taken from the one that has slid
                // in.
                for (auto* m : home->findChildren<UserMenuMobileDrawer*>())
                    if (slidIn(m, m->slide()))
                        entry = m->entry(key);
            }
            return entry && entry->isVisible();
        },
        QStringLiteral("the entry %1 did not show").arg(key));
    if (!entry)
        return static_cast<P*>(nullptr);
    click(entry);
    P* page = nullptr;
    // page holds the cast of the last poll. If another page is showing it is null, and the caller
    // sees the failure through the returned pointer.
    waitFor([&] { return (page = dynamic_cast<P*>(currentPage())) && page->isVisible(); },
        QStringLiteral("%1 did not open its page").arg(key));
    return page;
}

// The list page shot and left by the back gesture: the home page again.
bool RoadWalker::leaveMobileListPage(const QString& what)
{
    QCoreApplication::processEvents(); // rows added by the last rebuild show in a later turn
    shot(QStringLiteral("mobile_") + what);
    Router::back();
    // The wait asks for the home page's class because the next openMobileListPage casts the
    // current page to it and gives up if it is something else.
    return waitFor([&] { return dynamic_cast<HomeMobilePage*>(currentPage()) != nullptr; },
        QStringLiteral("back from %1 did not return to the home page").arg(what));
}

// The contacts page: an e-mail address added.
bool RoadWalker::changeMobileContacts()
{
    // The page pointer is tested before the wait, since the condition uses it on each poll. The
    // address is typed only when loading is over.
    auto* contacts
        = openMobileListPage<NotificationContactsMobilePage>(QStringLiteral("notification_contacts"), false);
    if (!contacts
        || !waitFor([&] { return !contacts->controller()->isLoading(); }, QStringLiteral("no contacts")))
        return false;
    QTest::keyClicks(contacts->emailField(), QStringLiteral("walk@example.com"));
    click(contacts->addEmailButton());
    if (!waitFor([&] { return contacts->emailRowTexts().contains(QStringLiteral("walk@example.com")); },
            QStringLiteral("the new contact did not show"))
        || !leaveMobileListPage(QStringLiteral("contacts")))
        return false;
    return true;
}

// The own shares: the first one's control right turned over.
bool RoadWalker::changeMobileShares()
{
    auto* mine = openMobileListPage<MySharedDevicesPage>(QStringLiteral("my_shared_devices"), false);
    if (!mine
        || !waitFor([&] { return !mine->isLoading() && !mine->entries().isEmpty(); },
            QStringLiteral("the own shares did not load")))
        return false;
    // This is a copy and not a reference into the page: the list is loaded again after the change,
    // and the old value must survive for the comparison.
    const DeviceShareModel first = mine->entries().first();
    // Asks for the opposite of the present right and not for a fixed value, so the step changes
    // something whatever an earlier run left behind: a share that allows control loses it, and the
    // next run gives it back. The page's method is called directly, without a tap.
    mine->_updateControl(first.deviceId, !first.allowControl);
    if (!waitFor(
            [&] {
                // An empty list is ruled out before first() is used, as the reload may clear it
                // for a while. The comparison looks at the first entry again, so it counts on the
                // reload keeping the order.
                return !mine->isLoading() && !mine->entries().isEmpty()
                    && mine->entries().first().allowControl != first.allowControl;
            },
            QStringLiteral("the share's control right did not change"))
        || !leaveMobileListPage(QStringLiteral("my_shares")))
        return false;
    return true;
}

// The device the second account shared with the demo account: a tap on
// its row, the sheet's one entry and the confirmation remove it.
bool RoadWalker::removeMobileReceivedShare()
{
    // Needs at least one received share to begin with, and a successful run uses one up. A second
    // run therefore needs a new share, or it fails at this wait.
    auto* received
        = openMobileListPage<ReceivedSharedDevicesPage>(QStringLiteral("received_shared_devices"), false);
    if (!received
        || !waitFor([&] { return !received->isLoading() && !received->shareRows().isEmpty(); },
            QStringLiteral("the received shares did not load")))
        return false;
    shot(QStringLiteral("mobile_received_shares_listed"));
    // The id is noted before the removal, because afterwards the first entry is a different device
    // or there is none.
    const QString removed = received->entries().first().deviceId;
    // The first row and the first entry are taken to be the same device, so the rows must be in
    // the order of the entries.
    click(received->shareRows().first());
    OptionSheet* menu = nullptr;
    // The sheet must also have its buttons, since first() below may not be called on an empty
    // list.
    if (!waitFor(
            [&] { return (menu = findVisible<OptionSheet>(QString())) && !menu->optionButtons().isEmpty(); },
            QStringLiteral("the received share's sheet did not rise")))
        return false;
    click(menu->optionButtons().first());
    ConfirmDialog* confirm = nullptr;
    if (!waitFor([&] { return (confirm = findVisible<ConfirmDialog>(QString())) != nullptr; },
            QStringLiteral("the removal was not asked to be confirmed")))
        return false;
    click(confirm->confirmButton());
    if (!waitFor(
            [&] {
                // One copy of the list supplies both begin and end, so the two iterators belong
                // together. none_of is true for an empty list, which is right when the last share
                // was removed but would also pass in the middle of a reload, hence the isLoading
                // test. With A and B listed and A removed, a list of just B passes.
                const auto entries = received->entries();
                return !received->isLoading()
                    && std::none_of(entries.begin(), entries.end(),
                        [&](const DeviceShareModel& e) { return e.deviceId == removed; });
            },
            QStringLiteral("the received share %1 was not removed").arg(removed))
        || !leaveMobileListPage(QStringLiteral("received_shares")))
        return false;
    return true;
}

// The device notices all marked read; a system notice read.
bool RoadWalker::readMobileNotices()
{
    auto* notices = openMobileListPage<DeviceNoticeView>(QStringLiteral("device_notices"), false);
    if (!notices
        || !waitFor([&] { return !notices->cards().isEmpty(); }, QStringLiteral("no device notices")))
        return false;
    // The action is triggered directly, without opening the menu, and is chosen by its place. An
    // action added after it would be triggered in its stead.
    notices->menuActions().last()->trigger(); // mark all read
    if (!waitFor(
            [&] {
                // The empty list has to be refused explicitly: none_of is true for no cards at
                // all, so a moment between clearing and rebuilding would otherwise pass as all
                // read.
                const auto cards = notices->cards();
                // Read, and the rebuilt cards laid out on screen.
                return !cards.isEmpty() && cards.first()->card()->isVisible()
                    && cards.first()->card()->width() > 100
                    && std::none_of(cards.begin(), cards.end(), [](auto* c) { return c->isUnread(); });
            },
            QStringLiteral("the notices were not all marked read"))
        || !leaveMobileListPage(QStringLiteral("device_notices")))
        return false;

    // The second notice page can be opened the same way because leaveMobileListPage has just
    // brought the home page back.
    auto* system = openMobileListPage<SystemNoticeView>(QStringLiteral("system_notices"), false);
    if (!system || !waitFor([&] { return !system->items().isEmpty(); }, QStringLiteral("no system notices")))
        return false;
    // Index 0 exists because the wait above asked for a non-empty list. The notice is read through
    // the controller, not by a tap on its row.
    system->controller()->readSystemNotice(0);
    if (!leaveMobileListPage(QStringLiteral("system_notices")))
        return false;
    return true;
}

// The group page: a group created, its card shown.
bool RoadWalker::addMobileGroup()
{
    // The last argument is true because this entry sits among the tools of the device-list drawer.
    // The other list pages are reached from the user menu.
    auto* groups = openMobileListPage<GroupManagementMobilePage>(QStringLiteral("group_management"), true);
    if (!groups
        || !waitFor(
            [&] { return groups->state() == ListPageFrame::State::List; }, QStringLiteral("no groups")))
        return false;
    click(groups->addButton());
    QLineEdit* name = nullptr;
    // The name field stands for the whole dialog: once it is visible the dialog is open, and the
    // field also leads to the confirm button below.
    if (!waitFor([&] { return (name = findVisible<QLineEdit>(QStringLiteral("groupName"))) != nullptr; },
            QStringLiteral("the create dialog did not open")))
        return false;
    QTest::keyClicks(name, QStringLiteral("Walk group"));
    // The button is searched in the window that holds the name field, so it is not picked up from
    // some other window that has a button of the same name.
    click(visibleChild<QPushButton>(name->window(), QStringLiteral("confirm")));
    // The card of the new group, on the page shown now.
    const auto hasWalkGroup = [this] {
        // The page is looked up again on each poll and the earlier groups pointer is not used, so
        // the check also holds if the page was replaced after the creation. With another page
        // showing, the card list is empty and any_of gives false.
        auto* page = dynamic_cast<GroupManagementMobilePage*>(currentPage());
        const auto cards = page ? page->groupCards() : QList<MobileGroupCard*>();
        return std::any_of(cards.begin(), cards.end(),
            [](MobileGroupCard* c) { return c->nameText() == QLatin1String("Walk group"); });
    };
    if (!waitFor(hasWalkGroup, QStringLiteral("the new group did not show")))
        return false;
    return leaveMobileListPage(QStringLiteral("groups"));
}

// Sends exactly one back step, so sub-pages, sheets and dialogs must be closed beforehand. The
// route, the class and the visibility are all checked, because the next leg presses buttons of
// this page right away.
bool RoadWalker::mobileBackHome()
{
    // The phone's back gesture.
    Router::back();
    return waitFor(
        [&] {
            auto* page = dynamic_cast<HomeMobilePage*>(currentPage());
            return Router::currentRoute() == QLatin1String("/home") && page && page->isVisible();
        },
        QStringLiteral("back from the panel of %1 did not return to the home page").arg(m_deviceId));
}

namespace
{

// A drawer's panel that has slid in all the way.
bool slidIn(QWidget* panel, SlideDrawer* slide)
{
    // Open and visible are not enough, since both can hold while the panel is still sliding. Only
    // when its geometry equals the open geometry does a press or a screenshot meet the final
    // position. Null pointers give false.
    return panel && slide && slide->isOpen() && panel->isVisible()
        && panel->geometry() == slide->openGeometry();
}

}

// Leaves the drawer open on success. scanFromMobileDrawer presses a button in it without opening
// it first, so it has to run while the drawer is still out.
bool RoadWalker::openMobileDeviceList()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    click(home->deviceListButton());
    if (!waitFor(
            [&] {
                // The rows are part of the condition, so the picture below shows a list with
                // devices and not a drawer that is still empty.
                auto* drawer = home->findChild<DeviceListMobileDrawer*>();
                return drawer && slidIn(drawer, drawer->slide()) && !drawer->rows().isEmpty();
            },
            QStringLiteral("the device-list drawer did not slide in with its devices")))
        return false;
    shot(QStringLiteral("device-list"));
    return true;
}

// Expects the device-list drawer to be open already, as openMobileDeviceList leaves it. No code is
// scanned: the leg only shows that the scanner opens with or without a camera and that the way
// back leads home.
bool RoadWalker::scanFromMobileDrawer()
{
    // Each lookup passes a null on to the next, so a missing page, drawer or button all end in the
    // single check below.
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    DeviceListMobileDrawer* drawer = home ? home->findChild<DeviceListMobileDrawer*>() : nullptr;
    QAbstractButton* add = drawer ? drawer->toolButton(QStringLiteral("add_device")) : nullptr;
    if (!add)
        return fail(QStringLiteral("the device-list drawer offers no add-device entry"));
    click(add);
    QRScannerView* scanner = nullptr;
    if (!waitFor(
            [&] {
                scanner = dynamic_cast<QRScannerView*>(currentPage());
                if (!scanner || !scanner->isVisible())
                    return false;
                // With a camera its frame shows, without one the retry form.
                return scanner->hasCameraPermission() ? scanner->scanFrame()->isVisible()
                                                      : scanner->retryButton()->isVisible();
            },
            QStringLiteral("add-device did not open the scanner")))
        return false;
    // The two cases get different picture names, so a run on a machine without a camera does not
    // pass its retry form off as the scanner.
    shot(scanner->hasCameraPermission() ? QStringLiteral("scanner") : QStringLiteral("scanner-no-camera"));
    // The scanner's way back, with no code.
    Router::back();
    return waitFor(
        [&] {
            auto* page = dynamic_cast<HomeMobilePage*>(currentPage());
            return Router::currentRoute() == QLatin1String("/home") && page && page->isVisible();
        },
        QStringLiteral("back from the scanner did not return to the home page"));
}

// Runs one round per tool, from the home page through the drawer to the tool's page and back. The
// last wait of a round makes sure that the home page check of the next one can succeed.
bool RoadWalker::openMobileTools()
{
    for (const char* name : { "light_sense", "wifi_configuration", "offline_storage" }) {
        // The name serves three purposes: it selects the way into the tool, gives the route by a
        // leading slash, as in /light_sense, and names the tool in messages and pictures.
        const QString tool = QString::fromLatin1(name);
        auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
        if (!home)
            return fail(QStringLiteral("not on the mobile home page"));
        click(home->deviceListButton());
        // A drawer that slid out before may still be on its way out: the one sliding in.
        DeviceListMobileDrawer* drawer = nullptr;
        if (!waitFor(
                [&] {
                    for (auto* d : home->findChildren<DeviceListMobileDrawer*>())
                        if (slidIn(d, d->slide()))
                            drawer = d;
                    return drawer != nullptr;
                },
                QStringLiteral("the device-list drawer did not slide in")))
            return false;
        // Only offline_storage is pressed as a button of the drawer. The other two go through the
        // drawer's own method, where the argument decides: 2 for light_sense and 1 for
        // wifi_configuration. The route check below shows whether the right page came up.
        if (tool == QLatin1String("offline_storage"))
            click(drawer->toolButton(tool));
        else
            drawer->_openNetworkConfig(tool == QLatin1String("light_sense") ? "2" : "1");
        QWidget* page = nullptr;
        if (!waitFor(
                [&] {
                    // page keeps the value of the last poll and is used after the wait, so it is
                    // not null from there on.
                    page = currentPage();
                    return Router::currentRoute() == "/" + tool && page && page->isVisible();
                },
                tool + QStringLiteral(" did not open from the drawer")))
            return false;
        // The cast separates the light-sense page from the other two, which share the search row
        // and the search cover and can be handled by one branch.
        if (auto* flash = qobject_cast<LightSenseView*>(page)) {
            // A transmission starts with its countdown and is stopped.
            flash->ssidField()->setText(QStringLiteral("demo-net"));
            click(flash->startButton());
            if (!waitFor([&] { return flash->controller()->isRunning(); },
                    QStringLiteral("no transmission started")))
                return false;
            shot(QStringLiteral("light-sense-countdown"));
            // Stopped before going back, so no transmission is left running when the page closes.
            click(flash->stopButton());
        } else {
            // A search: without an adapter it ends at once with its toast.
            auto* ble = page->findChild<BleToolParts::ActionRow*>();
            click(ble->searchButton());
            // Waits for the end of the search and not for a find, so the step passes with or
            // without devices nearby. The cover is hidden again when the search is over.
            if (!waitFor(
                    [&] { return !page->findChild<QWidget*>(QStringLiteral("searchCover"))->isVisible(); },
                    tool + QStringLiteral(": the search did not end")))
                return false;
            // replace changes the string it is called on, and tool is const, so it works on a
            // copy: offline_storage becomes offline-storage.
            shot(QString(tool).replace('_', '-'));
        }
        Router::back();
        if (!waitFor([&] { return Router::currentRoute() == QLatin1String("/home"); },
                QStringLiteral("back from a tool did not return to the home page")))
            return false;
    }
    return true;
}

// Has to be the last leg of a session, because it ends on the sign-in page and the other legs
// would then not find the home page they start from.
bool RoadWalker::mobileSignOut()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    click(home->userMenuButton());
    QPushButton* logout = nullptr;
    if (!waitFor(
            [&] {
                // menu starts from null on each poll, so a drawer that has closed since the last
                // one is not kept. isOpen picks the drawer among several, and slidIn then makes
                // sure that it has come to rest before its entry is used.
                UserMenuMobileDrawer* menu = nullptr;
                for (auto* m : home->findChildren<UserMenuMobileDrawer*>())
                    if (m->slide()->isOpen())
                        menu = m;
                logout = menu ? menu->entry(QStringLiteral("logout")) : nullptr;
                return menu && slidIn(menu, menu->slide()) && logout && logout->isVisible();
            },
            QStringLiteral("the user-menu drawer did not open")))
        return false;
    shot(QStringLiteral("user-menu"));
    // The entry may lie below the drawer's fold: scroll to it, as a user would.
    for (QWidget* w = logout->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // Only the nearest scroll area around the entry is moved, and the walk up the parents
            // ends there. If no parent is a scroll area, nothing is scrolled and the button is
            // handed on where it stands.
            area->ensureWidgetVisible(logout);
            break;
        }
    return confirmSignOut(
        logout,
        [this] {
            // The route alone would also fit a sign-in page in the desktop layout. The cast to
            // LoginMobilePage makes sure that the app is still in its phone layout after the
            // sign-out.
            return Router::currentRoute() == QLatin1String("/login")
                && qobject_cast<LoginMobilePage*>(currentPage());
        },
        QStringLiteral("the sign-out did not land on the mobile sign-in page"));
}
