/*
 * Drives the phone panels of two device families, the E6 and the A9, through their buttons, sheets
 * and pages, and checks that the panel answers. The E6 walk starts on a page its caller has opened
 * and ends on that page; the A9 walk opens its own page, returns home and notes the device as
 * walked. Both are chains of bool steps in which the first failure ends the rest. The steps hand
 * nothing to each other but the open page, so each has to close its sheets and sub-pages before
 * the next one presses a button.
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

// Expects the E6 panel to be open and leaves it open at the end. A first reading is awaited before
// any button, because the mark further down is put on a reading. The view area step comes last, as
// it ends by clearing the buffer.
bool RoadWalker::useEveryControlOfTheE6(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    MeasuringPanelBase& core = *page->core();
    const auto button = [&](const char* key) { return visibleE6Button(view, key); };
    const auto press = [&](const char* key) { return pressE6Button(view, key); };
    if (!waitFor([&] { return !core.measurements().empty(); },
            QStringLiteral("the E6 panel of %1 got no reading").arg(m_deviceId)))
        return false;
    // Pause and resume.
    if (!press("pause_measurement") || !waitFor([&] { return core.isPaused(); }, QStringLiteral("no pause")))
        return false;
    if (!press("pause_measurement")
        || !waitFor([&] { return !core.isPaused(); }, QStringLiteral("no resume")))
        return false;
    if (QAbstractButton* mark = button("mark_measurement"); !mark || !markWith(mark, core))
        return false;
    return useE6SamplingSheet(page) && useE6SettingsAndLimits(page) && useE6FileSheets(page)
        && useE6ViewArea(page);
}

// The E6's button of that key when it is in sight; null (and the walk
// failed) otherwise.
QAbstractButton* RoadWalker::visibleE6Button(MobilePanelView* view, const char* key)
{
    QAbstractButton* b = view->button(QString::fromLatin1(key));
    if (!b || !b->isVisible())
        fail(QStringLiteral("the E6 panel has no %1 button in sight").arg(QLatin1String(key)));
    // The same test as above, repeated so that a button which exists but is hidden also comes back
    // as null, and callers need to check only the pointer.
    return b && b->isVisible() ? b : nullptr;
}

// The E6's button of that key, in sight, clicked.
bool RoadWalker::pressE6Button(MobilePanelView* view, const char* key)
{
    QAbstractButton* b = visibleE6Button(view, key);
    if (b)
        click(b);
    return b != nullptr;
}

// The sampling sheet: one slider step, confirmed by the device.
bool RoadWalker::useE6SamplingSheet(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressE6Button(view, key); };
    if (!press("set_sampling_rate"))
        return false;
    MobileSamplingSheet* sheet = nullptr;
    if (!waitFor([&] { return (sheet = findVisible<MobileSamplingSheet>(QString())) && sheet->isOpen(); },
            QStringLiteral("the E6's sampling sheet did not open")))
        return false;
    shot(QStringLiteral("e6-sampling"));
    // The sheet may be deleted once it closes. The guard turns null then, so the wait below can
    // treat a closed sheet and a deleted one alike.
    QPointer<MobileSamplingSheet> sheetGuard(sheet);
    // One step away from the current value, down unless the slider already stands at its minimum:
    // with a minimum of 0, 5 becomes 4 and 0 becomes 1. The step never goes below the range, and
    // there is a new interval to confirm.
    sheet->slider()->setValue(sheet->slider()->value() == sheet->slider()->minimum()
            ? sheet->slider()->value() + 1
            : sheet->slider()->value() - 1);
    click(sheet->confirmButton());
    // The closing of the sheet is taken as the device's answer.
    if (!waitFor([&] { return !sheetGuard || !sheetGuard->isOpen(); },
            QStringLiteral("the device did not confirm the E6's interval")))
        return false;
    return true;
}

// The settings page, and back; the family's limit page, loaded, and back.
bool RoadWalker::useE6SettingsAndLimits(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressE6Button(view, key); };
    if (!press("other_settings"))
        return false;
    MobileOtherSettingsPage* settings = nullptr;
    if (!waitFor([&] { return (settings = findVisible<MobileOtherSettingsPage>(QString())); },
            QStringLiteral("the E6's settings page did not open")))
        return false;
    shot(QStringLiteral("e6-settings"));
    QPointer<MobileOtherSettingsPage> settingsGuard(settings);
    // Emits the page's own signal instead of clicking its back control. Qt signals are public, so
    // this reaches whatever is connected to it. The page may then be hidden or destroyed, and the
    // wait accepts both.
    emit settings->backRequested();
    if (!waitFor([&] { return !settingsGuard || !settingsGuard->isVisible(); },
            QStringLiteral("the E6's settings page did not close")))
        return false;
    // The family's limit page, loaded, and back.
    if (!press("device_notification_settings"))
        return false;
    QWidget* limits = nullptr;
    if (!waitFor(
            [&] {
                // The current page is looked up at each test, since it changes while the route
                // opens. An enabled save button is the sign that the limits have been loaded, and
                // the object name tells this family's page from any other limit page.
                limits = currentPage();
                auto* save = limits ? limits->findChild<QAbstractButton*>(QStringLiteral("limitSaveButton"))
                                    : nullptr;
                return limits
                    && limits->objectName() == QLatin1String("TempHumiditySetExceedLimitsMobilePage") && save
                    && save->isEnabled();
            },
            QStringLiteral("Device Alerts did not open the E6's loaded limit page")))
        return false;
    shot(QStringLiteral("e6-limits"));
    Router::back();
    if (!waitFor(
            [&] {
                // Both are required: the next step presses a button that must be visible, which
                // the route's name alone does not assure.
                return Router::currentRoute() == QLatin1String("/measurement_panel") && view->isVisible();
            },
            QStringLiteral("back from the limit page did not return to the E6 panel")))
        return false;
    return true;
}

// The file sheet, the save dialog.
bool RoadWalker::useE6FileSheets(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const char* key) { return pressE6Button(view, key); };
    if (!press("file_list"))
        return false;
    MobileFileSheet* files = nullptr;
    if (!waitFor(
            [&] {
                // findChild returns the sheet in any state, so the state decides. Closed and
                // Loading keep the wait going; everything else counts as listed, whatever the
                // folder holds.
                files = page->findChild<MobileFileSheet*>();
                return files && files->state() != MobileFileSheet::State::Closed
                    && files->state() != MobileFileSheet::State::Loading;
            },
            QStringLiteral("the E6's file sheet did not list the folder")))
        return false;
    shot(QStringLiteral("e6-files"));
    files->close();
    if (!press("save_to_file"))
        return false;
    MobileSaveDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = findVisible<MobileSaveDialog>(QString())); },
            QStringLiteral("the E6's save dialog did not open")))
        return false;
    shot(QStringLiteral("e6-saved"));
    dialog->reject();
    return true;
}

// Chart and list, to top, full screen and back; the hide strip; clearing.
bool RoadWalker::useE6ViewArea(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    MeasuringPanelBase& core = *page->core();
    const auto press = [&](const char* key) { return pressE6Button(view, key); };
    // Views are switched by index here, not by a button. View 1 comes first and view 0 second, so
    // the full screen below starts from view 0.
    view->selectView(1);
    if (!press("quick_to_top"))
        return false;
    view->selectView(0);
    // isFullscreen is read right after the press, with no wait, so the switch has to happen within
    // the click itself.
    if (!press("quick_to_top") || !press("fullscreen") || !view->isFullscreen())
        return fail(QStringLiteral("the E6 panel did not go full screen"));
    shot(QStringLiteral("e6-fullscreen"));
    view->exitFullscreen();
    // The hide strip and the bar that shows the buttons again.
    click(view->hideStrip());
    // The strip toggles. The second click waits for the first to take effect, and clear_local_data
    // below can be pressed only once the buttons are back.
    if (!waitFor([&] { return !view->buttonPanelShown(); }, QStringLiteral("the E6's buttons did not hide")))
        return false;
    click(view->hideStrip());
    if (!waitFor(
            [&] { return view->buttonPanelShown(); }, QStringLiteral("the E6's buttons did not come back")))
        return false;
    // Its Cloud Data opens the phone history, walked after these controls.
    if (!press("clear_local_data"))
        return false;
    // One reading is accepted because measuring goes on: after a buffer of 50 is emptied, the next
    // sample may arrive before the check, giving 1 and not 0.
    return waitFor(
        [&] { return core.measurements().size() <= 1; }, QStringLiteral("the E6's data was not cleared"));
}

// Runs the A9 panel from opening it to being home again. The hint is sought before useA9Frame
// clears the buffer. m_mobilePanels gets the device only after every step and the way back home
// have succeeded, so a failed walk adds no entry.
bool RoadWalker::walkMobileA9Panel()
{
    MobilePanelPage* page = openMobileFamilyPanel(QStringLiteral("ThreePhaseACA9CollectPanelMobilePage"));
    if (!page)
        return false;
    MobilePanelView* view = page->view();
    auto* cards = qobject_cast<MobilePanelCards*>(view->cards());
    if (!cards || cards->tabButtons().size() != 3)
        return fail(QStringLiteral("the A9 panel has no three card tabs"));
    if (!waitFor([&] { return !page->core()->measurements().empty(); },
            QStringLiteral("the panel of %1 got no reading").arg(m_deviceId)))
        return false;
    if (!walkA9CardTabs(cards) || !showA9Hint(page, cards) || !useA9ViewArea(view) || !useA9Frame(page)
        || !openA9Sheets(page) || !openA9Limits(view) || !openA9Settings(page))
        return false;
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

// The A9's button of that key, pressed; false where its view has none.
bool RoadWalker::pressA9Button(MobilePanelView* view, const QString& key)
{
    QAbstractButton* b = view->button(key);
    if (!b)
        return fail(QStringLiteral("the A9 panel has no %1 button").arg(key));
    // click() works on a button that is out of sight too, so the A9 steps ask only whether the
    // view has the key, where the E6 steps also ask whether the button is visible. A disabled
    // button ignores the call.
    b->click();
    return true;
}

// Every tab; on the energy tab every period, back to the meter's totals.
bool RoadWalker::walkA9CardTabs(MobilePanelCards* cards)
{
    for (QAbstractButton* tab : cards->tabButtons()) {
        click(tab);
        if (!tab->isChecked())
            return fail(QStringLiteral("the %1 tab did not open").arg(tab->text()));
        shot(QStringLiteral("a9-") + tab->objectName());
    }
    // The loop above ends on the last tab, so that is where the period button is looked for, on
    // the first card. Three presses go once round the periods; the shots are named a9-energy-0 to
    // a9-energy-2.
    for (int period = 0; period < 3; ++period) {
        QToolButton* cycle = cards->card(0, 0) ? cards->card(0, 0)->cycleButton() : nullptr;
        if (!cycle || !cycle->isVisible())
            return fail(QStringLiteral("the energy tab has no period button"));
        click(cycle);
        shot(QStringLiteral("a9-energy-%1").arg(period));
    }
    click(cards->tabButtons().first());
    return true;
}

// The hint of the first value beyond its limit (the demo's neutral
// current), closed by the next tap anywhere.
bool RoadWalker::showA9Hint(MobilePanelPage* page, MobilePanelCards* cards)
{
    // anchor is the widget the hint belongs to, tapped the card that gets the click. They are the
    // same when the hint belongs to the whole card and differ when it belongs to one line of it.
    QWidget* anchor = nullptr;
    QWidget* tapped = nullptr;
    // Each loop tests anchor in its condition, so the first hint found, row by row and column by
    // column, ends the whole search.
    for (int r = 0; r < cards->rowCount() && !anchor; ++r)
        for (int c = 0; c < cards->columnCount(r) && !anchor; ++c) {
            MobilePanelCard* card = cards->card(r, c);
            // A hint on the card itself wins: anchor is then set and the line loop below does not
            // start.
            if (!card->cell().hint.isEmpty())
                anchor = tapped = card;
            for (qsizetype i = 0; !anchor && i < card->cell().lines.size(); ++i)
                if (!card->cell().lines[i].hint.isEmpty()) {
                    tapped = card;
                    anchor = card->lineWidget(int(i));
                }
        }
    // With no value beyond its limit there is nothing to tap, and the step passes.
    if (anchor) {
        // A line is hit at the centre of its geometry, which Qt gives relative to the line's
        // parent: a line at x 10, y 30, 80 wide and 20 high is clicked at 49, 39. For the card
        // itself a default QPoint is passed.
        click(tapped, anchor == tapped ? QPoint() : anchor->geometry().center());
        if (!waitFor([&] { return cards->hint() && cards->hint()->isVisible(); },
                QStringLiteral("a tap on a value beyond its limit showed no hint")))
            return false;
        shot(QStringLiteral("a9-hint"));
        // Searched from the top window, so a layer that is not a child of the page is found too.
        QWidget* layer = visibleChild<QWidget>(page->window(), QStringLiteral("hintLayer"));
        // The tap goes to the middle of the layer's width, 20 pixels above its bottom edge: 180,
        // 780 on a layer of 360 by 800. Without a layer no tap is sent, and the wait below
        // decides.
        if (layer)
            click(layer, QPoint(layer->width() / 2, layer->height() - 20));
        if (!waitFor([&] { return !cards->hint(); }, QStringLiteral("a tap beside the hint left it open")))
            return false;
    }
    return true;
}

// The view area: the list and the chart, to top, full screen and back.
bool RoadWalker::useA9ViewArea(MobilePanelView* view)
{
    const auto press = [&](const QString& key) { return pressA9Button(view, key); };
    // The order is a path: the list and its top, into full screen, the chart and its top there,
    // out again, and to the top once more. Keys with @full belong to the full screen's own
    // buttons, so they stand after fullscreen and end with exit_fullscreen.
    for (const char* key : { "list", "quick_to_top", "fullscreen", "waveform_chart@full", "quick_to_top@full",
             "exit_fullscreen@full", "quick_to_top" }) {
        if (!press(QLatin1String(key)))
            return false;
        // Cuts the suffix from the shot's name: exit_fullscreen@full has its @ at index 15 and
        // gives a9-exit_fullscreen. A key without @ gives -1, for which left() returns the whole
        // string.
        shot(QStringLiteral("a9-") + QLatin1String(key).left(QLatin1String(key).indexOf('@')));
    }
    // The list was showing when full screen opened and the chart was picked inside it, so this
    // also proves that the choice survives the way back.
    if (view->isFullscreen() || !view->showsWaveform())
        return fail(QStringLiteral("the A9 panel did not come back from full screen on its chart"));
    return true;
}

// The frame: the button panel hidden and shown, pause and resume, clear,
// the mark, the cloud's toast.
bool RoadWalker::useA9Frame(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const QString& key) { return pressA9Button(view, key); };
    // Two clicks in a row hide and show the panel without a wait between them. Only the end state
    // is checked, and it is read at once.
    view->hideStrip()->click();
    view->hideStrip()->click();
    if (!view->buttonPanelShown())
        return fail(QStringLiteral("the A9 button panel did not come back"));
    // pause_measurement twice pauses and resumes. It must come out resumed, because the wait
    // further down needs a fresh reading once clear_local_data has emptied the buffer.
    for (const char* key : { "pause_measurement", "pause_measurement", "clear_local_data" })
        if (!press(QLatin1String(key)))
            return false;
    if (!queryMobileHistory(page, false))
        return false;
    if (!waitFor([&] { return !page->core()->measurements().empty(); },
            QStringLiteral("the A9 panel got no reading after clearing")))
        return false;
    if (!markWith(view->button(QStringLiteral("mark_measurement")), *page->core()))
        return false;
    return true;
}

// The sheets: sampling, files, save.
bool RoadWalker::openA9Sheets(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const QString& key) { return pressA9Button(view, key); };
    if (!press(QStringLiteral("set_sampling_rate")))
        return false;
    MobileSamplingSheet* sampling = nullptr;
    if (!waitFor([&] { return (sampling = visibleChild<MobileSamplingSheet>(page, QString())); },
            QStringLiteral("the sampling sheet did not open")))
        return false;
    shot(QStringLiteral("a9-sampling"));
    // Closed without confirming, so the walk sends the A9 no new sampling interval.
    sampling->close();
    if (!press(QStringLiteral("file_list")))
        return false;
    MobileFileSheet* files = nullptr;
    if (!waitFor(
            [&] {
                files = page->findChild<MobileFileSheet*>();
                return files && files->state() != MobileFileSheet::State::Closed
                    && files->state() != MobileFileSheet::State::Loading;
            },
            QStringLiteral("the file sheet did not list the folder")))
        return false;
    shot(QStringLiteral("a9-files"));
    files->close();
    if (!press(QStringLiteral("save_to_file")))
        return false;
    MobileSaveDialog* saved = nullptr;
    if (!waitFor([&] { return (saved = findVisible<MobileSaveDialog>(QString())); },
            QStringLiteral("the A9 save dialog did not open")))
        return false;
    shot(QStringLiteral("a9-saved"));
    saved->reject();
    return true;
}

// Device alerts: the limit page, and back.
bool RoadWalker::openA9Limits(MobilePanelView* view)
{
    const auto press = [&](const QString& key) { return pressA9Button(view, key); };
    if (!press(QStringLiteral("device_notification_settings")))
        return false;
    if (!waitFor([] { return Router::currentRoute() == QLatin1String("/set_exceed_limits"); },
            QStringLiteral("the A9's device alerts did not open the limit page")))
        return false;
    shot(QStringLiteral("a9-limits"));
    Router::back();
    // The route suffices here, as pressA9Button does not ask for its button to be visible.
    if (!waitFor([&] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
            QStringLiteral("back from the limit page did not return to the A9 panel")))
        return false;
    return true;
}

// The settings: the transformer page (queried, then left) and the reset dialog (cancelled).
bool RoadWalker::openA9Settings(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    const auto press = [&](const QString& key) { return pressA9Button(view, key); };
    if (!press(QStringLiteral("other_settings")))
        return false;
    MobileOtherSettingsPage* settings = nullptr;
    if (!waitFor([&] { return (settings = visibleChild<MobileOtherSettingsPage>(page, QString())); },
            QStringLiteral("the A9 settings page did not open")))
        return false;
    shot(QStringLiteral("a9-settings"));
    settings->activate(QStringLiteral("set_current_transformer"));
    CurrentTransformerMobilePage* ct = nullptr;
    if (!waitFor(
            [&] {
                // selector(1) is the second selector, counted from 0. Asking for it makes sure the
                // page has both before it is used.
                return (ct = visibleChild<CurrentTransformerMobilePage>(page, QString())) && ct->selector(1);
            },
            QStringLiteral("the A9 transformer page with its two selectors did not open")))
        return false;
    // The button is found by its label. The label is taken through tr_, so the match follows the
    // app's translations and is not tied to one language.
    for (QPushButton* b : ct->findChildren<QPushButton*>())
        if (b->text() == tr_("query_params"))
            b->click();
    shot(QStringLiteral("a9-transformers"));
    // The transformer page was opened from the settings and goes first. The settings page is used
    // again right after, so it must stay open until the reset dialog is done.
    closeSubPage(ct);
    settings->activate(QStringLiteral("reset_total_energy"));
    CommandConfirmDialog* reset = nullptr;
    if (!waitFor([&] { return (reset = findVisible<CommandConfirmDialog>(QString())); },
            QStringLiteral("the A9 energy reset dialog did not open")))
        return false;
    shot(QStringLiteral("a9-reset"));
    // Accepting would go on with the reset of the meter's total energy, so the dialog is only
    // shown and then rejected.
    reset->reject();
    closeSubPage(settings);
    return true;
}
