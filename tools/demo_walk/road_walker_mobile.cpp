/*
 * Walks the phone layout as a user would: it taps cards and buttons, waits for the screen or the
 * device to answer, and takes a shot at notable points. The walks start on the home page, where a
 * card is chosen and tapped, and end there again, so they can follow one another. m_deviceId
 * carries the chosen device between steps: it is set when a card is picked, and later waits,
 * messages and shot names read it. A step that fails returns false or null at once, which leaves
 * the app on whatever page it had reached. Devices whose panel walk ran to its end are gathered in
 * m_mobilePanels.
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

// Besides checking the bubble, this picks the device for openMobilePanel(): the first built card
// with a chip on screen becomes m_deviceId. It has to run on the home page.
bool RoadWalker::readMobileBubble()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    // A card in view whose values cross a limit: its "exceeded" chip.
    DeviceCardMobile* card = nullptr;
    if (!waitFor(
            [&] {
                // chipVisible() alone is not enough, because a card scrolled partly out of view
                // may have its chip clipped away. The visible region must overlap the chip's
                // rectangle, though any overlap will do.
                for (DeviceCardMobile* c : home->builtCards())
                    if (c->chipVisible()
                        && !c->visibleRegion().intersected(c->chip()->geometry()).isEmpty()) {
                        card = c;
                        return true;
                    }
                return false;
            },
            QStringLiteral("no card in view shows an exceeded chip")))
        return false;
    m_deviceId = card->deviceId();
    click(card->chip());
    // Both halves are needed: the card's flag could be set while it has no bubble to show.
    if (!waitFor([&] { return card->hintsShown() && !card->bubbles().isEmpty(); },
            QStringLiteral("a tap on the exceeded chip showed no bubble")))
        return false;
    shot(QStringLiteral("home_bubbles"));
    return true;
}

// Relies on m_deviceId from an earlier step, such as readMobileBubble(), and on the home page
// still being current. It goes in and straight back out, so the home page is current again on
// success.
bool RoadWalker::openMobilePanel()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    DeviceCardMobile* card = home ? home->cardFor(m_deviceId) : nullptr;
    if (!card)
        return fail(QStringLiteral("the card of %1 is gone from the home page").arg(m_deviceId));
    // A tap on the card's value band (not on its chip or buttons).
    click(card, QPoint(card->width() / 2, DeviceCardMobile::kHeaderHeight + 20));
    if (!waitFor(
            [&] {
                // The route name is the same for every device's panel, so the id in the route's
                // arguments is what proves that the tapped card opened its own panel.
                return Router::currentRoute() == QLatin1String("/measurement_panel")
                    && Router::arguments().value<DeviceModel>().deviceId == m_deviceId;
            },
            QStringLiteral("a tap on the card did not open its panel")))
        return false;
    shot(QStringLiteral("panel"));
    // The phone's back gesture.
    Router::back();
    return waitFor(
        [&] {
            // The page is fetched again on each check instead of reusing home from above, since
            // the current page changes during the navigation.
            auto* page = dynamic_cast<HomeMobilePage*>(currentPage());
            return Router::currentRoute() == QLatin1String("/home") && page && page->isVisible();
        },
        QStringLiteral("back from the panel did not return to the home page"));
}

// Opens one panel per family, runs the extra steps that family calls for, and returns home before
// the next. The same page pointer serves all the steps of a round, so each step has to come back
// to the panel it started from. The first failure ends the whole walk.
bool RoadWalker::walkMobileFamilyPanels()
{
    // The first online device of each template family, in the order of the home cards.
    static const QStringList families { QStringLiteral("DCCollectPanelMobilePage"),
        QStringLiteral("MultiChannelDCCollectPanelMobilePage"),
        QStringLiteral("D9TransmitterPanelMobilePage"), QStringLiteral("SingleVoltageCollectPanelMobilePage"),
        QStringLiteral("TempHumidityPanelMobilePage"), QStringLiteral("BattCollectPanelMobilePage"),
        QStringLiteral("SinglePhaseACCollectPanelMobilePage"),
        QStringLiteral("ThreePhaseACCollectPanelMobilePage") };
    for (const QString& pageClass : families) {
        MobilePanelPage* page = openMobileFamilyPanel(pageClass);
        if (!page)
            return false;
        // These steps belong to the DC panel, which is matched by its place at the head of the
        // list. Putting another class first would send that class through the DC's limit edit
        // instead.
        if (pageClass == families.first()
            && !(markAndShareOnMobile(page) && queryMobileHistory(page, true) && setMobileDcLimits(page)))
            return false;
        if (pageClass == QLatin1String("MultiChannelDCCollectPanelMobilePage")
            && !queryMobileHistory(page, false))
            return false;
        if (pageClass == QLatin1String("SinglePhaseACCollectPanelMobilePage")
            && !queryMobileHistory(page, false, true))
            return false;
        // The DC family is absent here because setMobileDcLimits() has already opened and saved
        // its limit page.
        if ((pageClass == QLatin1String("MultiChannelDCCollectPanelMobilePage")
                || pageClass == QLatin1String("D9TransmitterPanelMobilePage")
                || pageClass == QLatin1String("SingleVoltageCollectPanelMobilePage")
                || pageClass == QLatin1String("SinglePhaseACCollectPanelMobilePage")
                || pageClass == QLatin1String("ThreePhaseACCollectPanelMobilePage"))
            && !openMobileLimits(page))
            return false;
        if (pageClass == QLatin1String("TempHumidityPanelMobilePage") && !useEveryControlOfTheE6(page))
            return false;
        // The history query comes after the limit check for the D9 and after the control check for
        // the temperature and humidity panel. For the battery pack it comes before the control
        // check.
        if ((pageClass == QLatin1String("TempHumidityPanelMobilePage")
                || pageClass == QLatin1String("BattCollectPanelMobilePage")
                || pageClass == QLatin1String("D9TransmitterPanelMobilePage"))
            && !queryMobileHistory(page, pageClass == QLatin1String("BattCollectPanelMobilePage")))
            return false;
        if (pageClass == QLatin1String("BattCollectPanelMobilePage") && !useEveryBattControl(page))
            return false;
        if (!mobileBackHome())
            return false;
        // Recorded only after the return home, so a family that failed midway does not appear in
        // the list.
        m_mobilePanels << m_deviceId;
    }
    return true;
}

// Sets the upper voltage limit to 16.5, saves it, and follows the value into the
// DeviceController's copy of the device. Unlike openMobileLimits(), it never goes back itself: the
// limit page is expected to close once the save is done.
bool RoadWalker::setMobileDcLimits(MobilePanelPage* page)
{
    QAbstractButton* alerts = page->view()->button(QStringLiteral("device_notification_settings"));
    if (!alerts)
        return fail(QStringLiteral("the DC panel has no Device Alerts button"));
    click(alerts);
    SetExceedLimitsMobilePageBase* limits = nullptr;
    if (!waitFor(
            [&] {
                // The route's page is a shell, and the page with the fields sits inside it. limits
                // is worked out anew on each check and stays null until the right shell is
                // current. After the wait succeeds it is non-null, with its first load over and
                // saving enabled, so typing does not race the load.
                auto* route = qobject_cast<SetExceedLimitsMobilePage*>(currentPage());
                limits = route ? qobject_cast<SetExceedLimitsMobilePageBase*>(route->page()) : nullptr;
                return limits && limits->controller().firstLoadEnded() && limits->saveButton()->isEnabled();
            },
            QStringLiteral("Device Alerts did not open the DC's loaded phone limit page")))
        return false;
    // A region of another type and an empty row list both end with upper null, so one check below
    // covers them. The first row is taken to be the voltage; the final wait confirms this by
    // looking for the value under the voltage channel's name.
    auto* tabs = qobject_cast<LimitMobileChannelTabs*>(limits->channelRegion());
    LimitLiveRowView* upper = tabs && !tabs->rows().isEmpty() ? tabs->rows().first() : nullptr;
    if (!upper)
        return fail(QStringLiteral("the DC's phone limit page has no voltage row"));
    // A click flips the switch, so it is sent only when the limit is off. A row without a switch
    // is edited as it is.
    if (upper->toggle() && !upper->toggle()->isChecked())
        click(upper->toggle());
    upper->field()->setFocus();
    // With the old text selected, the typed keys replace it. Otherwise they would be inserted into
    // it, and an old 15 could become 1516.5.
    upper->field()->selectAll();
    QTest::keyClicks(upper->field(), QStringLiteral("16.5"));
    shot(QStringLiteral("mobile-dc-limits"));
    click(limits->saveButton());
    if (!waitFor([&] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
            QStringLiteral("the DC's phone limit page did not close after its save")))
        return false;
    // The page's last load put the saved record into the registry's copy of the device.
    auto* devices = Registry::instance().find<DeviceController>();
    return waitFor(
        [&] {
            // The list is fetched anew on each check so that a replaced device record is seen.
            // Limits are stored as integers scaled by 1,000,000: the typed 16.5 must come back as
            // 16500000. Without a controller the loop runs over an empty list and the wait fails
            // with its message.
            for (const DeviceModel& d : devices ? devices->getDevicesForView() : QList<DeviceModel> {})
                if (d.deviceId == m_deviceId && d.exceedLimitV2)
                    for (const ExceedLimitChannel& c : d.exceedLimitV2->channels)
                        if (c.channelName == QStringLiteral("电压") && c.exceedUpperValue == 16500000)
                            return true;
            return false;
        },
        QStringLiteral("the DC's saved limit did not reach the device's copy"));
}

// Opens the limit page of the panel in front, waits until it has loaded, and leaves without
// changing a value. The panel must belong to m_deviceId, which names the shot and the messages.
bool RoadWalker::openMobileLimits(MobilePanelPage* page)
{
    QAbstractButton* alerts = page->view()->button(QStringLiteral("device_notification_settings"));
    if (!alerts)
        return fail(QStringLiteral("the panel of %1 has no Device Alerts button").arg(m_deviceId));
    // The button may lie below the visible part of a long panel, and the click is meant for
    // something on screen. A view without a scroll area is clicked as it stands.
    if (auto* scroll = page->view()->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(alerts);
    click(alerts);
    SetExceedLimitsMobilePageBase* limits = nullptr;
    if (!waitFor(
            [&] {
                auto* route = qobject_cast<SetExceedLimitsMobilePage*>(currentPage());
                limits = route ? qobject_cast<SetExceedLimitsMobilePageBase*>(route->page()) : nullptr;
                return limits && limits->controller().firstLoadEnded() && limits->saveButton()->isEnabled();
            },
            QStringLiteral("Device Alerts did not open the loaded phone limit page of %1").arg(m_deviceId)))
        return false;
    // The device id in the name keeps the shots of different families apart.
    shot(QStringLiteral("mobile-limits-") + m_deviceId);
    Router::back();
    return waitFor([] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
        QStringLiteral("back from the limit page of %1 did not return to its panel").arg(m_deviceId));
}

// Finds the first online device whose live panel resolves to pageClass, scrolls its card into view
// and taps it. On success m_deviceId names that device. It returns right after the tap without
// waiting for the panel, so the caller must do that.
bool RoadWalker::tapMobileCardOf(const QString& pageClass)
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    auto* devices = Registry::instance().find<DeviceController>();
    if (!home || !devices)
        return fail(QStringLiteral("not on the mobile home page"));
    const QStringList shown = home->shownDeviceIds();
    // Cleared first, so that a search without a match cannot leave the id of an earlier device
    // behind; the check after the loop depends on this.
    m_deviceId.clear();
    int index = -1;
    for (const DeviceModel& d : devices->getHomeCardDevices()) {
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::LivePanel, d.deviceType);
        // The position in the shown list doubles as the grid cell number further down. A device
        // the controller knows but the page does not show gives -1 and is passed over. After the
        // loop, index is meaningful only if a match ended it.
        index = shown.indexOf(d.deviceId);
        if (d.deviceOnline && f && f->pageClass == pageClass && index >= 0) {
            m_deviceId = d.deviceId;
            break;
        }
    }
    if (m_deviceId.isEmpty())
        return fail(QStringLiteral("no online device with a %1 on the home page").arg(pageClass));
    // Cards are built as they scroll into view: bring its cell into sight.
    PullToRefreshArea* area = home->refreshArea();
    const QRect cell = home->grid()->cellRect(index);
    // cellRect() is in the grid's coordinates, while ensureVisible() expects those of the scrolled
    // content, hence the mapping.
    const QPoint centre = home->grid()->mapTo(area->widget(), cell.center());
    // Half the cell's size as margin brings in the whole cell and not just its centre. For a cell
    // 200 high centred at y = 700, the margin is 100, so the stretch from 600 to 800 is scrolled
    // into view.
    area->ensureVisible(centre.x(), centre.y(), cell.width() / 2, cell.height() / 2);
    DeviceCardMobile* card = nullptr;
    if (!waitFor(
            [&] {
                // Looked up on each check because the card may not exist until the scroll has had
                // its effect. A non-empty visible region shows that it is not wholly clipped.
                card = home->cardFor(m_deviceId);
                return card && card->isVisible() && !card->visibleRegion().isEmpty();
            },
            QStringLiteral("the card of %1 did not come into view").arg(m_deviceId)))
        return false;
    click(card, QPoint(card->width() / 2, DeviceCardMobile::kHeaderHeight + 20));
    return true;
}

// Taps the card of pageClass's first online device and returns its panel once that panel shows the
// device. A null return comes after the failure has been given its message, so callers just return
// false.
MobilePanelPage* RoadWalker::openMobileFamilyPanel(const QString& pageClass)
{
    if (!tapMobileCardOf(pageClass))
        return nullptr;
    MobilePanelPage* page = nullptr;
    if (!waitFor(
            [&] {
                // The route's page holds the family's page it dispatched to.
                QWidget* route = currentPage();
                page = route ? route->findChild<MobilePanelPage*>() : nullptr;
                // The order of these tests matters: the page, its view and its device may each
                // still be missing while the route is opening, and each is tested before it is
                // used.
                return Router::currentRoute() == QLatin1String("/measurement_panel") && page && page->view()
                    && page->view()->isVisible() && page->core()->device()
                    && page->core()->device()->deviceId == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its panel").arg(m_deviceId)))
        return nullptr;
    // The card was chosen by what the page table promises for the device type; this checks which
    // page was really built. className() gives the name as declared with Q_OBJECT, including any
    // namespace, and a subclass without that macro would report its base's name.
    if (QString::fromLatin1(page->metaObject()->className()) != pageClass) {
        fail(QStringLiteral("the card of %1 opened a %2, not a %3")
                 .arg(m_deviceId, QString::fromLatin1(page->metaObject()->className()), pageClass));
        return nullptr;
    }
    shot(QStringLiteral("panel-") + m_deviceId);
    return page;
}

// Sends a run of commands from the signal-source panel and uses the length of its history to check
// how many were logged, then sets the step through its sheet. The opening wait takes a voltage
// above zero as the sign that the source has reported, so the source must not be set to zero at
// the start.
bool RoadWalker::walkMobileSignalSource()
{
    if (!tapMobileCardOf(QStringLiteral("SignalSourcePanelMobilePage")))
        return false;
    SignalSourcePanelMobilePage* page = nullptr;
    if (!waitFor(
            [&] {
                QWidget* route = currentPage();
                page = route ? route->findChild<SignalSourcePanelMobilePage*>() : nullptr;
                return Router::currentRoute() == QLatin1String("/measurement_panel") && page
                    && page->isVisible() && page->controller().device()
                    && page->controller().device()->deviceId == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its signal-source panel").arg(m_deviceId)))
        return false;
    // The opening query brings the source's present setting.
    if (!waitFor([&] { return page->controller().voltageTenths() > 0; },
            QStringLiteral("the signal source %1 did not report its setting").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("panel-") + m_deviceId);
    // Scrolls to a button by its key and clicks it. A missing or hidden button is reported here,
    // so callers only need to pass the false on.
    const auto press = [&](const char* key) {
        QAbstractButton* b = page->button(QString::fromLatin1(key));
        if (!b || !b->isVisible())
            return fail(QStringLiteral("the signal-source panel has no %1 button").arg(QLatin1String(key)));
        page->scrollArea()->ensureWidgetVisible(b);
        click(b);
        return true;
    };
    // Taken before the first press, so entries that were already there, such as any from the
    // opening query, do not count.
    const int entries = page->controller().historyCount();
    for (const char* key :
        { "voltage+0.1", "voltage-0.1", "current+0.1", "current-0.1", "all_min", "all_max" })
        if (!press(key))
            return false;
    // A drag sends once, when the thumb is let go.
    QSlider* slider = page->slider(SignalSourceController::Quantity::Voltage);
    slider->setSliderDown(true);
    // Moves the thumb through 10, 18, 26, 34 and 42 while it is held down. A slider that sent on
    // every change would log five entries here instead of one and break the count below.
    for (int t = 10; t <= 42; t += 8)
        slider->setValue(t);
    slider->setSliderDown(false);
    if (!press("query_params") || !press("save_params") || !press("other_settings"))
        return false;
    // Six presses, one drag and three more presses are expected to add eight entries, so the
    // number is not simply one per action. There is no wait before the comparison: entries have to
    // be in the history by the time the click returns.
    if (page->controller().historyCount() != entries + 8)
        return fail(QStringLiteral("the signal-source history holds %1 new entries, not 8")
                        .arg(page->controller().historyCount() - entries));
    if (!press("set_step"))
        return false;
    SignalSourceStepMobileSheet* sheet = nullptr;
    if (!waitFor(
            [&] { return (sheet = page->findChild<SignalSourceStepMobileSheet*>()) && sheet->isVisible(); },
            QStringLiteral("the step sheet did not open")))
        return false;
    // The sheet's slider counts in tenths: position 5 must give a step of 0.5. That value is exact
    // in binary, so the comparison with == below is sound.
    sheet->slider()->setValue(5);
    shot(QStringLiteral("step_sheet"));
    // The sheet may be deleted when it closes. The QPointer then turns null, and the wait accepts
    // either a deleted sheet or one that is merely closed, without touching a dead object.
    QPointer<SignalSourceStepMobileSheet> shown(sheet);
    click(sheet->confirmButton());
    if (!waitFor([&] { return page->controller().step() == 0.5 && (!shown || !shown->isOpen()); },
            QStringLiteral("the step sheet did not set the step")))
        return false;
    // Scrolled to the bottom so that the shot catches the end of the page.
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    shot(QStringLiteral("signal_history"));
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

// Switches relay 1, adds a timer task, sets its time and sends the table to the device. The walk
// needs a relay that already holds at least one task, because a non-empty table is the sign that
// the opening query was answered.
bool RoadWalker::walkMobileRelay()
{
    if (!tapMobileCardOf(QStringLiteral("RelayPanelMobilePage")))
        return false;
    RelayPanelMobilePage* page = nullptr;
    if (!waitFor(
            [&] {
                QWidget* route = currentPage();
                page = route ? route->findChild<RelayPanelMobilePage*>() : nullptr;
                return Router::currentRoute() == QLatin1String("/measurement_panel") && page
                    && page->isVisible() && page->core().device()->deviceId == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its relay panel").arg(m_deviceId)))
        return false;
    // The opening query brings the device's timer table.
    if (!waitFor([&] { return !page->taskRows().isEmpty() && !page->core().isTimerBusy(); },
            QStringLiteral("the relay %1 did not report its timer table").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("panel-") + m_deviceId);
    auto* scroll = page->findChild<QScrollArea*>();
    // Relay 1 to the other state: the switch moves once the device reports.
    const bool wasOn = page->relaySwitch(1)->isChecked();
    // The new state is compared with the one read before the click, so the check works whether the
    // relay began on or off.
    click(page->relaySwitch(1));
    if (!waitFor([&] { return page->relaySwitch(1)->isChecked() != wasOn; },
            QStringLiteral("relay 1 of %1 did not switch").arg(m_deviceId)))
        return false;
    // A new task, daily at 12:00:00 until its picker sets 07:30:00.
    const int tasks = int(page->taskRows().size());
    click(page->button(QStringLiteral("add_timer")));
    if (!waitFor(
            [&] { return page->taskRows().size() == tasks + 1; }, QStringLiteral("no timer task was added")))
        return false;
    // The added task is taken to be the last row. This copy is made only after the row count has
    // risen, or it would be the row of an older task.
    const RelayPanelMobilePage::TaskRow row = page->taskRows().last();
    scroll->ensureWidgetVisible(row.time);
    click(row.time);
    RelayColumnPickerDialog* picker = nullptr;
    if (!waitFor([&] { return (picker = findVisible<RelayColumnPickerDialog>(QString())); },
            QStringLiteral("the task's time picker did not open")))
        return false;
    // The columns count from zero, so the row number is the value itself: row 7 gives 07 and row
    // 30 gives 30. The seconds are left alone and stay at 00, as the text check below expects.
    picker->column(0)->setCurrentRow(7);
    picker->column(1)->setCurrentRow(30);
    shot(QStringLiteral("relay_time_picker"));
    click(picker->confirmButton());
    // The rows are asked for again instead of using the copy in row, whose widgets would be out of
    // date if the page rebuilt its list.
    if (!waitFor([&] { return page->taskRows().last().timeText->text() == QLatin1String("07:30:00"); },
            QStringLiteral("the picked time did not reach the task")))
        return false;
    click(page->button(QStringLiteral("set_timer")));
    // This relies on the click having marked the timer as busy already; the end of that state is
    // then taken as the device's answer.
    if (!waitFor([&] { return !page->core().isTimerBusy(); },
            QStringLiteral("the relay %1 did not take its timer table").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("relay_timer_set"));
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

// Changes the gear of the H4 through its sheet, then goes through the five tabs of the H5, using
// the PWM, signal-source and CAN controls on the way. Both panels end with a look at their limit
// page and a return home.
bool RoadWalker::walkMobileMultimeters()
{
    MobilePanelPage* h4 = openMobileFamilyPanel(QStringLiteral("MultimeterNolcdPanelMobilePage"));
    if (!h4)
        return false;
    if (!waitFor([&] { return Multimeter::currentGear(*h4->core()).has_value(); },
            QStringLiteral("no reading reached the panel of %1").arg(m_deviceId)))
        return false;
    // The wait above guarantees a value here; before the first reading the optional is empty and
    // must not be dereferenced.
    const qint64 before = *Multimeter::currentGear(*h4->core());
    // Picks a gear that differs from the present one: from gear 2 it goes to 4, from gear 4 to 1.
    // Choosing the present gear would let the wait below pass without the device having done
    // anything.
    const int chosen = before == 4 ? 1 : 4;
    QAbstractButton* gear = h4->view()->button(QStringLiteral("gear"));
    if (!gear)
        return fail(QStringLiteral("the H4 panel has no gear button"));
    if (auto* scroll = h4->view()->findChild<QScrollArea*>())
        scroll->ensureWidgetVisible(gear);
    click(gear);
    MultimeterGearMobileSheet* sheet = nullptr;
    if (!waitFor([&] { return (sheet = h4->findChild<MultimeterGearMobileSheet*>()) && sheet->isVisible(); },
            QStringLiteral("the gear sheet did not open")))
        return false;
    shot(QStringLiteral("gear_sheet"));
    click(sheet->gearButton(chosen));
    // An empty optional never equals a number, so a moment without a known gear just keeps the
    // wait going.
    if (!waitFor([&] { return Multimeter::currentGear(*h4->core()) == chosen; },
            QStringLiteral("the H4 did not take gear %1").arg(chosen)))
        return false;
    shot(QStringLiteral("panel_gear-") + m_deviceId);
    if (!openMobileLimits(h4) || !mobileBackHome())
        return false;
    // Has to happen before the H5 is opened, because that overwrites m_deviceId.
    m_mobilePanels << m_deviceId;

    // qobject_cast passes null through, so the single check below also covers a panel that did not
    // open, which has already been reported.
    auto* h5 = qobject_cast<MultimeterColorscreenPanelMobilePage*>(
        openMobileFamilyPanel(QStringLiteral("MultimeterColorscreenPanelMobilePage")));
    if (!h5)
        return false;
    // Going downwards leaves tab 0 open for the history and limit steps after the loop.
    for (int tab : { 4, 3, 2, 1, 0 }) {
        click(h5->tabButton(tab));
        if (!waitFor([&] { return h5->tabs().current() == tab && h5->currentBody()->isVisible(); },
                QStringLiteral("the H5 tab %1 did not open").arg(tab)))
            return false;
        shot(QStringLiteral("h5_tab%1").arg(tab));
        if (tab == 4) {
            // The tab's query brings the device's PWM setting; a step up goes out.
            if (!waitFor([&] { return h5->tabs().pwm().frequency() > 0; },
                    QStringLiteral("the H5 did not report its PWM setting")))
                return false;
            const int frequency = h5->tabs().pwm().frequency();
            click(h5->pwmTab()->button(QStringLiteral("frequency+")));
            // The expected value is capped: a frequency of 100 must become 101, while one already
            // at kMaxFrequency must stay there. It is read right after the click, so the model has
            // to change at once and not wait for the device.
            if (h5->tabs().pwm().frequency() != std::min(frequency + 1, PwmController::kMaxFrequency))
                return fail(QStringLiteral("+1Hz did not raise the PWM frequency"));
        } else if (tab == 2) {
            // The CAN terminal the tab holds: a frame sent and echoed.
            auto* can = h5->currentBody()->findChild<CanPanelMobilePage*>();
            // findChild() looks only at descendants, so the cast covers the case where the tab's
            // body is the terminal itself.
            if (!can && !(can = qobject_cast<CanPanelMobilePage*>(h5->currentBody())))
                return fail(QStringLiteral("the H5's CAN tab holds no CAN terminal"));
            if (!waitFor([&] { return can->terminal().paramsReceived(); },
                    QStringLiteral("the CAN terminal of %1 got no report").arg(m_deviceId)))
                return false;
            // Sixteen hex digits in the data field make eight bytes, the most a classic CAN frame
            // carries.
            can->field(QStringLiteral("frameId"))->setText(QStringLiteral("123"));
            can->field(QStringLiteral("data"))->setText(QStringLiteral("1122334455667788"));
            click(can->button(QStringLiteral("send_now")));
            // Exactly one frame may have been sent, which also means that the terminal's counter
            // must start from zero. More than one may have been received, since other traffic on
            // the bus is counted too.
            if (!waitFor([&] { return can->terminal().txCount() == 1 && can->terminal().rxCount() >= 1; },
                    QStringLiteral("the CAN frame to %1 did not come back").arg(m_deviceId)))
                return false;
            shot(QStringLiteral("can_terminal-") + m_deviceId);
            if (!openMobileRecordPage(can, can->stack(), QStringLiteral("can_records-") + m_deviceId))
                return false;
        } else if (tab == 3) {
            const int entries = h5->tabs().signalSource().historyCount();
            click(h5->signalSourceTab()->button(QStringLiteral("voltage+0.1")));
            // Compared without a wait, like the count in walkMobileSignalSource(): one press must
            // have added exactly one entry when the click returns.
            if (h5->tabs().signalSource().historyCount() != entries + 1)
                return fail(QStringLiteral("+0.1V sent no output from the H5"));
        }
    }
    // Both steps need the H5 panel in front, so they come before the return home.
    if (!queryMobileHistory(h5, false) || !openMobileLimits(h5))
        return false;
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}
