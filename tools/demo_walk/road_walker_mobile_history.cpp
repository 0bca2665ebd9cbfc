/*
 * Drives the phone layout of the running app through its conversion-rule and firmware pages, the
 * mark, save and share steps of a panel, and the cloud history of a device. The steps share one
 * pattern: act on a widget, let waitFor poll until the page or its controller shows the result,
 * take a screenshot, go on. A step that fails returns false, and the callers pass that straight
 * up, so the walk stops where the app first differs from what is expected. queryMobileHistory
 * leads the history part: it opens the page from a panel, runs a query, then calls the helpers for
 * extras, sharing and deletion, with deletion last because it empties the readings the others work
 * on.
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

// Visits two panels one after the other. Each half ends with mobileBackHome, so the second
// openMobileFamilyPanel starts from the home page again. The second panel stays open beneath its
// settings pages and is used for two visits, which is why h4 is still in use after the first
// backToPanel.
bool RoadWalker::walkMobileMaintenancePages()
{
    // The settings page of the panel, and the page one of its entries opens by its route.
    const auto openFromSettings = [&](MobilePanelPage* page, const char* key, const char* route) {
        // A missing settings button is not reported here: nothing is pressed, and the wait below
        // runs out with a message that names the device.
        if (QAbstractButton* settings = page->view()->button(QStringLiteral("other_settings")))
            click(settings);
        // The assignment sits inside the polled condition, so list holds the page found by the
        // last poll and is not null once waitFor has returned true.
        MobileOtherSettingsPage* list = nullptr;
        if (!waitFor([&] { return (list = visibleChild<MobileOtherSettingsPage>(page, QString())); },
                QStringLiteral("the settings page of %1 did not open").arg(m_deviceId)))
            return false;
        // The key picks the entry in the settings list, while the route is where that entry must
        // lead. They are separate arguments because they differ, as with firmware_update and
        // /ota_upgrade.
        list->activate(QString::fromLatin1(key));
        return waitFor(
            [&] { return Router::currentRoute() == QLatin1String(route) && currentPage()->isVisible(); },
            QStringLiteral("%1 of %2 did not open %3")
                .arg(QLatin1String(key), m_deviceId, QLatin1String(route)));
    };
    // This only waits and does not go back by itself. The caller must first set off the closing,
    // by a confirm, a save or Router::back(), or the wait runs into its timeout.
    const auto backToPanel = [&] {
        return waitFor([&] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
            QStringLiteral("the page of %1 did not close").arg(m_deviceId));
    };

    // The null test comes first, so a panel that did not open is never handed to openFromSettings,
    // which uses the page at once.
    MobilePanelPage* d9 = openMobileFamilyPanel(QStringLiteral("D9TransmitterPanelMobilePage"));
    if (!d9 || !openFromSettings(d9, "set_conversion_rules", "/d9_set_conversion_rules"))
        return false;
    // The cast gives null for any other class, so a route that carries the right name but shows a
    // different page fails here and not at the first field access.
    auto* rule = qobject_cast<D9SetConversionRulesMobilePage*>(currentPage());
    if (!rule || !rule->body())
        return fail(QStringLiteral("the D9 rule route showed no phone page"));
    click(rule->body()->channelRow(true));
    click(rule->body()->optionRow(D9ConversionRule::Range4To20mA));
    // setText replaces whatever the field held, so no selection is needed first. It emits
    // textChanged but not textEdited, unlike the typed input used for the other rule page below.
    rule->body()->converted1Field()->setText(QStringLiteral("0"));
    rule->body()->converted2Field()->setText(QStringLiteral("100"));
    rule->body()->decimalsField()->setText(QStringLiteral("1"));
    rule->body()->unitField()->setText(QStringLiteral("%"));
    // The picture has to be taken before the confirm, because the page is gone once the device has
    // answered.
    shot(QStringLiteral("d9_conversion_rule"));
    click(rule->body()->confirmButton()); // the device's acknowledgement closes the page
    if (!backToPanel() || !mobileBackHome())
        return false;

    MobilePanelPage* h4 = openMobileFamilyPanel(QStringLiteral("MultimeterNolcdPanelMobilePage"));
    if (!h4 || !openFromSettings(h4, "set_conversion_rules", "/set_conversion_rules"))
        return false;
    auto* stored = qobject_cast<SetConversionRulesMobilePage*>(currentPage());
    if (!stored || !stored->body())
        return fail(QStringLiteral("the conversion rule route showed no phone page"));
    click(stored->body()->optionRow(11)); // 4-20mA
    // Typed keys go in at the cursor, so the old content is selected first and the first key
    // replaces it. Without this, a field that held 0 could end up as 0100 and not as 100.
    stored->body()->data2Field()->selectAll();
    QTest::keyClicks(stored->body()->data2Field(), QStringLiteral("100"));
    shot(QStringLiteral("conversion_rule"));
    click(stored->body()->saveButton());
    if (!backToPanel())
        return false;
    // The rule is read back from storage and not from the page, which shows that the save reached
    // the store under this device id. The 11 is the option row pressed above, so the two numbers
    // must be changed together. A missing record fails as well, and the test order keeps it from
    // being dereferenced.
    const auto record = StorageService::instance().getConversionRules(m_deviceId);
    if (!record || ConversionRules::fromJson(*record).conversionCheck != 11)
        return fail(QStringLiteral("the H4's conversion rule was not kept"));

    // The firmware page, with the version the service offers for the H4.
    if (!openFromSettings(h4, "firmware_update", "/ota_upgrade"))
        return false;
    // Both conditions are needed: a spinner that has stopped with an empty version means no
    // version was obtained, and the poll then goes on until it times out.
    auto* ota = qobject_cast<OtaView*>(currentPage());
    if (!ota
        || !waitFor(
            [&] { return !ota->body()->showsSpinner() && !ota->controller()->latestVersion().isEmpty(); },
            QStringLiteral("the firmware page of %1 got no version").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("ota_upgrade"));
    // The firmware page is only looked at and no update is started, so it is left by the back
    // gesture. The two rule pages above close after their confirm or save button.
    Router::back();
    return backToPanel() && mobileBackHome();
}

// Expects the panel of m_deviceId to be open. It leaves two paths behind in members:
// m_exportedFile is set as soon as the saved file has been checked, m_sharedFile only after the
// share has finished, so a failed share leaves m_sharedFile as it was.
bool RoadWalker::markAndShareOnMobile(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    // Marking and saving wait for the first measurement, so neither runs against a panel that has
    // received nothing yet.
    if (!waitFor([&] { return !page->core()->measurements().empty(); },
            QStringLiteral("the panel of %1 got no reading").arg(m_deviceId)))
        return false;
    QAbstractButton* mark = view->button(QStringLiteral("mark_measurement"));
    if (!mark || !mark->isVisible())
        return fail(QStringLiteral("the panel has no mark button"));
    if (!markWith(mark, *page->core()))
        return false;
    QAbstractButton* save = view->button(QStringLiteral("save_to_file"));
    if (!save || !save->isVisible())
        return fail(QStringLiteral("the panel has no save button"));
    click(save);
    MobileSaveDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = findVisible<MobileSaveDialog>(QString())); },
            QStringLiteral("the save dialog did not open")))
        return false;
    // The file information is copied out of the dialog because the name, path and size are still
    // needed after the share has closed it. QFileInfo keeps what it has read, so the size compared
    // later is the one seen here.
    const QFileInfo saved = dialog->file();
    // An empty file must be refused here for the sake of the share check below. QFileInfo reports
    // size 0 for a file that does not exist, so an export of 0 bytes would match a shared copy
    // that was never written.
    if (!QFileInfo::exists(saved.filePath()) || saved.size() == 0)
        return fail(QStringLiteral("the save dialog names %1, which is not there").arg(saved.filePath()));
    m_exportedFile = saved.filePath();
    shot(QStringLiteral("saved"));
    // The share sheet of this machine writes the file into its folder; the
    // finished share closes the dialog.
    const QString shared = QDir(PhoneServices::ShareSheet::folder()).filePath(saved.fileName());
    // A copy left from an earlier run could have the same name and size and would satisfy the wait
    // before anything was shared. If there is none, remove just returns false.
    QFile::remove(shared);
    // The finished share may delete the dialog while the poll is still running. QPointer turns
    // null in that case, so the condition can ask for its visibility without touching a deleted
    // object.
    QPointer<MobileSaveDialog> guard(dialog);
    click(dialog->shareButton());
    // A new QFileInfo is made on each poll, so the size comes fresh from disk. Equal sizes stand
    // for a complete copy: with an export of 2000 bytes and 1200 written so far, the wait goes on.
    // The contents are not compared.
    if (!waitFor([&] { return (!guard || !guard->isVisible()) && QFileInfo(shared).size() == saved.size(); },
            QStringLiteral("the share did not hand %1 on").arg(saved.fileName())))
        return false;
    m_sharedFile = shared;
    shot(QStringLiteral("shared"));
    return true;
}

// Covers two extras that are independent of each other, the gear box of the query card and the
// cell tab of a battery pack. A page that has neither returns true, so queryMobileHistory can call
// this for every history page without asking for its kind.
bool RoadWalker::useMobileHistoryExtras(CloudHistoryMobilePage* history)
{
    CloudHistoryController& c = history->controller();
    if (QComboBox* gear = history->queryCard()->optionBox()) {
        // A gear picked and queried: the result names its function.
        gear->setCurrentIndex(7);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // The signal is therefore sent by hand with the same index, or code connected to it would
        // not learn of the new gear.
        emit gear->activated(7);
        // The version is noted before the press. Read afterwards, it could already include the
        // answer, and the wait for a change would time out. An answer without readings is accepted
        // here, since only the version is compared.
        const qint64 version = c.dataVersion();
        click(history->queryCard()->button(QStringLiteral("query_data")));
        if (!waitFor([&] { return c.dataVersion() != version; },
                QStringLiteral("the gear's query of %1 brought no answer").arg(m_deviceId)))
            return false;
        shot(QStringLiteral("history-gear-") + m_deviceId);
    }
    auto* pack = qobject_cast<BattCollectCloudDataMobilePage*>(history);
    if (!pack)
        return true;
    // The tab counts as open only when channel 2 is selected and the switch is over, so the cell
    // sheet is not asked for in the middle of a channel change.
    click(pack->battStatistics()->tab(2));
    if (!waitFor([&] { return c.selectedChannel() == 2 && !pack->battController().isSwitchingChannel(); },
            QStringLiteral("the pack's cell tab did not open")))
        return false;
    BattCellSheetMobileView* sheet = pack->battStatistics()->showCellSheet();
    shot(QStringLiteral("history-cell-sheet"));
    // Index 0 is cell 01, as boxes count from 0 and labels from 1. The press is meant to untick
    // the box, so cell 01 has to be shown when the sheet opens.
    click(sheet->cellBox(0));
    click(sheet->button(QStringLiteral("confirm_ok")));
    // Checked without a wait, so the OK has to take effect before click returns.
    if (pack->battController().isCellVisible(0))
        return fail(QStringLiteral("the cell sheet's OK left cell 01 shown"));
    shot(QStringLiteral("history-cell-chart"));
    return true;
}

// Expects the panel page to be showing and returns to it at the end, so the caller can go on with
// the same panel. The two flags switch the share and delete steps on separately, and a failure in
// any step returns at once and leaves the history page open.
bool RoadWalker::queryMobileHistory(MobilePanelPage* page, bool saveAndShare, bool deleteStored)
{
    QAbstractButton* cloud = page->view()->button(QStringLiteral("cloud_data"));
    if (!cloud)
        return fail(QStringLiteral("the panel of %1 has no cloud-data button").arg(m_deviceId));
    click(cloud);
    CloudHistoryMobilePage* history = nullptr;
    if (!waitFor([&] { return (history = findVisible<CloudHistoryMobilePage>(QString())); },
            QStringLiteral("Cloud Data of %1 opened no history page").arg(m_deviceId)))
        return false;
    CloudHistoryController& c = history->controller();
    // The summary must be there before the range is set and the version noted, so the query below
    // is measured against a page that has already loaded.
    if (!waitFor([&] { return !c.totalRecords().isEmpty(); },
            QStringLiteral("the history of %1 shows no summary").arg(m_deviceId)))
        return false;
    // Both ends come from the controller's own clock. The range is 6 * 3600 = 21600 seconds, so at
    // 14:00 it runs from 08:00 to 14:00.
    c.setStartTime(c.now().addSecs(-6 * 3600));
    c.setEndTime(c.now());
    const qint64 version = c.dataVersion();
    click(history->queryCard()->button(QStringLiteral("query_data")));
    // A changed version alone would also accept an empty answer, and a filled list alone would
    // accept readings that were there before the query. Together they show that this query brought
    // readings.
    if (!waitFor([&] { return c.dataVersion() != version && !c.dataList().empty(); },
            QStringLiteral("the history query of %1 brought no readings").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("history-") + m_deviceId);
    if (!useMobileHistoryExtras(history))
        return false;
    if (saveAndShare && !saveAndShareMobileHistory(history))
        return false;
    if (deleteStored && !deleteMobileHistory(history))
        return false;
    // Going back may delete the history page, so the poll watches it through a QPointer. The panel
    // must be visible too, as a history page that is gone does not yet show where the app landed.
    QPointer<CloudHistoryMobilePage> open(history);
    click(history->backButton());
    return waitFor([&] { return (!open || !open->isVisible()) && page->view()->isVisible(); },
        QStringLiteral("back from the history of %1 did not return to the panel").arg(m_deviceId));
}

// Full screen, the save dialog's share handing the file on, and the file
// deleted from the file sheet.
bool RoadWalker::saveAndShareMobileHistory(CloudHistoryMobilePage* history)
{
    click(history->control(QStringLiteral("fullscreen")));
    // The state is read right after the press, so the page has to switch before click returns.
    if (!history->isFullscreen())
        return fail(QStringLiteral("the history page did not go full screen"));
    shot(QStringLiteral("history-fullscreen"));
    // The second argument is passed for the controls pressed while the page is in full screen,
    // here and for exit_fullscreen. The fullscreen control itself is looked up without it.
    click(history->control(QStringLiteral("save_to_file"), true));
    MobileSaveDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = history->saveDialog()) && dialog->isVisible(); },
            QStringLiteral("the history's save dialog did not open")))
        return false;
    // Taken while the dialog still exists: the name is used for the shared copy and again to find
    // the file in the file sheet, and the path to prove its deletion.
    const QFileInfo saved = dialog->file();
    const QString shared = QDir(PhoneServices::ShareSheet::folder()).filePath(saved.fileName());
    QFile::remove(shared);
    QPointer<MobileSaveDialog> guard(dialog);
    click(dialog->shareButton());
    if (!waitFor([&] { return (!guard || !guard->isVisible()) && QFileInfo(shared).size() == saved.size(); },
            QStringLiteral("the history's share did not hand %1 on").arg(saved.fileName())))
        return false;
    shot(QStringLiteral("history-shared"));
    click(history->control(QStringLiteral("exit_fullscreen"), true));
    // The saved file deleted from the file sheet, which opens again without it.
    MobileFileSheet* files = history->showFileList();
    // The names count only in the Listed state, so a sheet that is still loading is not taken for
    // one that lacks the file.
    const auto listed = [&] { return files->state() == MobileFileSheet::State::Listed; };
    if (!waitFor([&] { return listed() && files->listedNames().contains(saved.fileName()); },
            QStringLiteral("the history's file sheet did not list %1").arg(saved.fileName())))
        return false;
    // The position among the names is used as the position among the delete buttons, so the sheet
    // must create its buttons in the order of its names: the name at index 2 belongs to the third
    // button found.
    const int row = int(files->listedNames().indexOf(saved.fileName()));
    click(files->sheet()->findChildren<QPushButton*>(QStringLiteral("deleteButton")).value(row));
    if (!waitFor(
            [&] {
                // The file must be gone from disk and from the list. Any state other than Loading
                // is accepted, not just Listed, so the check does not depend on other files being
                // left in the sheet.
                return !QFileInfo::exists(saved.filePath())
                    && files->state() != MobileFileSheet::State::Loading
                    && !files->listedNames().contains(saved.fileName());
            },
            QStringLiteral("the history's file sheet did not delete %1").arg(saved.fileName())))
        return false;
    shot(QStringLiteral("history-deleted"));
    files->close();
    return true;
}

// The dialog's confirm deletes only once its countdown has run out.
bool RoadWalker::deleteMobileHistory(CloudHistoryMobilePage* history)
{
    CloudHistoryController& c = history->controller();
    click(history->deleteButton());
    HistoryDeleteDialog* dialog = nullptr;
    // The dialog is looked up again on each poll, and isReady is asked only once it has been
    // found. The confirm button is thus not pressed while the countdown runs.
    if (!waitFor([&] { return (dialog = findVisible<HistoryDeleteDialog>(QString())) && dialog->isReady(); },
            QStringLiteral("the delete dialog of %1 did not count down").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("history-delete"));
    click(dialog->confirmButton());
    // An empty list proves nothing while a query is running, since its answer may still fill the
    // list again. Both conditions together mean the readings are gone and no answer is pending.
    if (!waitFor([&] { return c.dataList().empty() && !c.isQuerying(); },
            QStringLiteral("deleting the history of %1 left its readings").arg(m_deviceId)))
        return false;
    return true;
}
