/*
 * Drives the running application through its own widgets, finding them by object name, clicking
 * and typing on them, and polling conditions between actions. walk() chains the steps with a
 * short-circuiting &&, so a step relies on the page and state its predecessor left behind. Sign-in
 * stores the time that the live-reading check compares against, and that check stores the device
 * id that opening the panel uses. A failing step goes through fail() or waitFor(), and its false
 * result ends the chain. Screenshots are taken along the way and numbered by one shared counter,
 * so the file names follow the order of the walk.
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

// Nothing of the application exists yet after construction; start() creates it. Until then
// currentPage() gives null and shot() does nothing.
RoadWalker::RoadWalker(Options options)
    : m_options(std::move(options))
{
    // The folder is made up front because QPixmap::save() does not create missing directories. An
    // empty path means no screenshots, and shot() tests the same condition.
    if (!m_options.shotsDir.isEmpty())
        QDir().mkpath(m_options.shotsDir);
}

RoadWalker::~RoadWalker()
{
    // Harmless after an explicit close(), which leaves m_app null so that this call returns at
    // once.
    close();
}

// Returns false so that a step can end with "return fail(...)". The message is stored before the
// picture is taken, and that picture shows the screen as it was when the step gave up. A later
// failure overwrites an earlier message.
bool RoadWalker::fail(const QString& what)
{
    m_error = what;
    shot(QStringLiteral("failed"));
    return false;
}

// Composes one picture from the main window and the dialogs above it. It returns silently without
// a folder, an application or a window, so steps and fail() can call it unconditionally.
void RoadWalker::shot(const QString& name)
{
    if (m_options.shotsDir.isEmpty() || !m_app || !m_app->window())
        return;
    QWidget* window = m_app->window();
    // grab() renders the widget tree into a pixmap instead of copying the screen, so windows of
    // other programs do not appear in it. It is also why dialogs have to be painted in separately.
    QPixmap picture = window->grab();
    // Dialogs are windows of their own: paint each visible one where it lies
    // over the main window.
    QPainter p(&picture);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The main window is already the background. Hidden windows and tooltips are left out.
        if (top == window || !top->isVisible() || !top->isWindow() || top->windowType() == Qt::ToolTip)
            continue;
        // Both positions are in screen coordinates, so their difference is the place inside the
        // picture. With the main window at (100, 50) and a dialog at (300, 200), the dialog is
        // drawn at (200, 150). Whatever reaches beyond the main window's area is cut off.
        const QPoint at = top->geometry().topLeft() - window->geometry().topLeft();
        p.drawPixmap(at, top->grab());
    }
    // The painter has to let go of the pixmap before it is saved.
    p.end();
    // The counter is raised first and padded to two digits, so the first picture is
    // "01-splash.png" when the start succeeds. Names sort in walking order up to 99.
    const QString file
        = QDir(m_options.shotsDir)
              .filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(name));
    // The list holds the files that were really written. A failed save still uses up its number
    // and does not fail the step.
    if (picture.save(file))
        m_shots << file;
}

// Null before start() has an application and while there is no navigator. The casts in the steps
// turn null into null, so a condition simply stays unmet until a page is there.
QWidget* RoadWalker::currentPage() const
{
    return m_app && m_app->navigator() ? m_app->navigator()->currentPage() : nullptr;
}

// Searched afresh on each call, not cached, because navigation can replace the page and its panel
// with it.
MeasuringPanelView* RoadWalker::panel() const
{
    QWidget* page = currentPage();
    return visibleChild<MeasuringPanelView>(page, QStringLiteral("measuringPanelView"));
}

// The platform decides which road is walked, and the order within a road is part of the contract.
// Moving a step means checking which page it starts from and which members it reads.
bool RoadWalker::walk()
{
    // The mobile set's road: the splash, the trial sign-in through the
    // captcha, its home page with an alarm bubble read, a panel and back, the
    // device-list drawer, the scanner and back, the user menu and sign-out;
    // then the password sign-in and a panel of each template family (a
    // reading marked, saved and shared on the first), back home each time.
    if (PlatformUtils::isMobile())
        return start() && passSplash() && trialSignIn() && readMobileBubble() && openMobilePanel()
            && openMobileDeviceList() && scanFromMobileDrawer() && openMobileTools() && mobileSignOut()
            && signIn() && walkMobileFamilyPanels() && walkMobileSignalSource() && walkMobileRelay()
            && walkMobileA9Panel() && walkMobileMultimeters() && walkMobileMaintenancePages()
            && walkMobileBusTerminals() && walkMobileListPages();
    // seeLiveHome() needs the time set during signIn(), and openPanel() needs the device id set by
    // seeLiveHome(). The next three steps expect the panel to be open, and signOut() starts from
    // the panel because it goes back home first.
    return start() && passSplash() && signIn() && seeLiveHome() && openPanel() && changeSamplingInterval()
        && markReading() && exportCsv() && signOut();
}

// Must run before the other steps. The service address is replaced before the start-up runs, the
// broker port after it, and the step ends with the splash page on show.
bool RoadWalker::start()
{
    if (!m_options.serviceBaseUrl.isEmpty()) {
        // The start-up initialises the installed client; it only needs its address.
        ApiService::Options o = ApiService::defaultOptions();
        // The other default options stay as they are; this one address is changed in a copy that
        // the new client instance is built from.
        o.testBaseUrl = m_options.serviceBaseUrl;
        ApiService::setInstance(std::make_unique<ApiService>(o));
    }
    // Completion is tracked apart from m_app, so a start-up that finishes without an application
    // is reported as such and not as a timeout.
    bool done = false;
    Startup::run().then([this, &done](std::unique_ptr<App> started) {
        m_app = std::move(started);
        done = true;
    });
    if (!waitFor([&] { return done; }, QStringLiteral("the start-up did not complete")))
        return false;
    if (!m_app)
        return fail(QStringLiteral("the start-up gave no application"));
    // This tests whether a port was given, not whether it is non-zero. With no message service in
    // the registry the override is skipped without failing the step. It is set here, ahead of the
    // sign-in steps.
    if (m_options.brokerPort)
        if (auto* mqtt = Registry::instance().find<MqttMessageService>())
            mqtt->setPortOverride(m_options.brokerPort);
    // Both are required: a visible window and the splash as its current page. The picture below
    // would otherwise show something else under the name "splash".
    if (!waitFor(
            [&] { return m_app->window()->isVisible() && qobject_cast<SplashMobilePage*>(currentPage()); },
            QStringLiteral("the splash page is not shown")))
        return false;
    shot(QStringLiteral("splash"));
    return true;
}

// Does nothing but wait, as the splash moves on by itself. Route and page class are checked
// together, so a route that changes ahead of its page does not end the wait early. Either login
// page is accepted, which lets both roads share the step.
bool RoadWalker::passSplash()
{
    if (!waitFor(
            [&] {
                return Router::currentRoute() == QLatin1String("/login")
                    && (qobject_cast<LoginDesktopPage*>(currentPage())
                        || qobject_cast<LoginMobilePage*>(currentPage()));
            },
            QStringLiteral("the splash page did not go on to the sign-in page")))
        return false;
    shot(QStringLiteral("sign-in"));
    return true;
}

// Serves the desktop and the mobile login page alike, since both are searched for the same object
// names. It covers the whole way from the empty form through the captcha to the home page.
bool RoadWalker::signIn()
{
    QWidget* page = currentPage();
    if (!qobject_cast<LoginDesktopPage*>(page) && !qobject_cast<LoginMobilePage*>(page))
        return fail(QStringLiteral("not on the sign-in page"));
    auto* phone = visibleChild<QLineEdit>(page, QStringLiteral("phoneField"));
    auto* password = visibleChild<QLineEdit>(page, QStringLiteral("passwordField"));
    auto* button = visibleChild<QPushButton>(page, QStringLiteral("loginButton"));
    if (!phone || !password || !button)
        return fail(QStringLiteral("the sign-in form lacks its phone, password or sign-in control"));
    phone->setFocus();
    // Selecting first makes the typed number replace whatever the field already holds, instead of
    // being added to it.
    phone->selectAll();
    QTest::keyClicks(phone, m_options.phone);
    password->setFocus();
    QTest::keyClicks(password, m_options.password);
    // Taken before the click, because the captcha dialog then covers the form.
    shot(QStringLiteral("sign-in-filled"));
    click(button);

    // A true result means that the captcha was answered and confirmed, not that the sign-in was
    // accepted. Acceptance shows in the wait below, when the home page is reached.
    if (!passCaptcha())
        return false;
    return waitFor(
        [&] {
            return Router::currentRoute() == QLatin1String("/home")
                && (qobject_cast<HomeDesktopPage*>(currentPage())
                    || dynamic_cast<HomeMobilePage*>(currentPage()));
        },
        QStringLiteral("the sign-in did not reach the home page"));
}

// Signs in without phone or password, but through the same captcha. Before the click the whole
// button must lie inside the window. In a window of 390 x 844, a button at (20, 800) sized 350 x
// 60 would reach down to row 859, past the last row 843, and the step would fail.
bool RoadWalker::trialSignIn()
{
    auto* page = qobject_cast<LoginMobilePage*>(currentPage());
    if (!page)
        return fail(QStringLiteral("not on the mobile sign-in page"));
    auto* trial = visibleChild<QPushButton>(page, QStringLiteral("trialButton"));
    if (!trial)
        return fail(QStringLiteral("the sign-in page has no trial sign-in"));
    // Within the phone frame: a user can reach it.
    if (!QRect(QPoint(0, 0), m_app->window()->size())
             .contains(QRect(trial->mapTo(m_app->window(), QPoint(0, 0)), trial->size())))
        return fail(QStringLiteral("the trial sign-in lies outside the phone frame"));
    click(trial);
    if (!passCaptcha())
        return false;
    if (!waitFor(
            [&] {
                return Router::currentRoute() == QLatin1String("/home")
                    && dynamic_cast<HomeMobilePage*>(currentPage());
            },
            QStringLiteral("the trial sign-in did not reach the mobile home page")))
        return false;
    shot(QStringLiteral("home"));
    return true;
}

// Shared by both sign-ins. It waits for the picture, clicks three points spread over it, checks
// that three dots were taken, and confirms. It does not wait for the server's answer, which is
// left to the caller.
bool RoadWalker::passCaptcha()
{
    ClickCaptchaDialog* captcha = nullptr;
    if (!waitFor(
            [&] {
                // The dialog is looked up again on each poll and has to have finished loading with
                // a picture in place. Clicks sent earlier would have no picture to land on.
                captcha = findVisible<ClickCaptchaDialog>(QStringLiteral("clickCaptchaDialog"));
                return captcha && !captcha->isLoading() && captcha->hasMasterPicture();
            },
            QStringLiteral("the click captcha did not show its picture")))
        return false;
    QWidget* area = captcha->masterArea();
    const QSize box = area->size();
    const QRegion visible = area->visibleRegion();
    // The points lie on a falling diagonal at fixed fractions of the area. For a picture of 300 x
    // 150 they are (75, 50), (150, 75) and (225, 100). Integer division rounds them down to whole
    // pixels.
    for (const QPoint& at : { QPoint(box.width() / 4, box.height() / 3),
             QPoint(box.width() / 2, box.height() / 2), QPoint(box.width() * 3 / 4, box.height() * 2 / 3) }) {
        // A user can only click what is in sight: no target behind a scroll
        // bar or outside the dialog.
        if (!visible.contains(at))
            return fail(QStringLiteral("the captcha target (%1, %2) is not in the visible picture")
                            .arg(at.x())
                            .arg(at.y()));
        click(area, at);
    }
    // Stricter than the check per target: the three points may be in sight while an edge of the
    // picture is cut off, and that is a failure too. It comes second so that a hidden target gets
    // the more exact message.
    if (visible != QRegion(area->rect()))
        return fail(QStringLiteral("part of the captcha picture is hidden"));
    // Proves that the dialog registered the clicks. A lost click would otherwise surface later as
    // a sign-in that never reaches the home page.
    if (captcha->dots().size() != 3)
        return fail(QStringLiteral("the captcha took %1 of 3 clicks").arg(captcha->dots().size()));
    shot(QStringLiteral("captcha"));
    auto* confirm = visibleChild<QPushButton>(captcha, QStringLiteral("confirmButton"));
    if (!confirm)
        return fail(QStringLiteral("the captcha has no confirm button"));
    // Stamped before the confirming click, so that a reading which arrives right after the sign-in
    // does not count as older than it. seeLiveHome() builds its limit from this value.
    m_signedInAt = QDateTime::currentDateTime();
    click(confirm);
    return true;
}

// Picks the device the rest of the desktop road works on and makes sure that its card shows live
// data. Three waits follow one another: cards exist, the chosen card has a fresh reading, and a
// card is really laid out on screen.
bool RoadWalker::seeLiveHome()
{
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the home page"));
    if (!waitFor(
            [&] { return !home->builtCards().isEmpty(); }, QStringLiteral("the home page shows no cards")))
        return false;
    // A device id from the options, or from chooseDevice(), wins over the search. Assigning it
    // here on each visit also drops the choice of an earlier visit.
    m_deviceId = m_options.deviceId;
    if (m_deviceId.isEmpty()) {
        // Cards out of view are built on request until one is found.
        for (const QString& id : home->shownDeviceIds()) {
            // The match goes by the panel page that the device type resolves to, not by a list of
            // types. Different types sharing the DC collector page therefore all qualify, and the
            // first online one in the shown order is taken.
            const DeviceModel& d = home->cardFor(id)->record();
            if (d.deviceOnline
                && DesktopPageSet::resolve(PageKind::LivePanel, d.deviceType)->pageClass
                    == QLatin1String("DCCollectPanelDesktopPage")) {
                m_deviceId = d.deviceId;
                break;
            }
        }
    }
    if (m_deviceId.isEmpty())
        return fail(QStringLiteral("no online DC collector card on the home page"));
    // Live: a reading that arrived over the broker after the sign-in.
    const QDateTime since = m_signedInAt.addSecs(-1);
    // The limit lies one second before the sign-in. With a sign-in at 12:00:05.400, a reading
    // stamped 12:00:05.000 still passes, because the limit is 12:00:04.400. A stored reading from
    // minutes earlier does not.
    if (!waitFor(
            [&] {
                // The card is fetched anew on each poll, so no pointer to it is kept while the
                // page may be rebuilding its cards. A missing card or one without a measurement
                // just means waiting on.
                DeviceCardDesktop* card = home->cardFor(m_deviceId);
                if (!card)
                    return false;
                const MeasurementPtr& m = card->record().lastMeasurement;
                return m && m->timestamp >= since;
            },
            QStringLiteral("the card of %1 shows no live reading").arg(m_deviceId)))
        return false;
    // The grid lays its cards out in a later turn: one shown (the first,
    // unless an earlier visit scrolled the page on).
    if (!waitFor(
            [&] {
                // isVisible() alone is not enough, since a card scrolled out of view or not yet
                // given a size also reports true. A non-empty visible region shows that some part
                // of it can be painted.
                for (DeviceCardDesktop* c : home->builtCards())
                    if (c->isVisible() && !c->visibleRegion().isEmpty())
                        return true;
                return false;
            },
            [&] {
                DeviceCardDesktop* c = home->builtCards().first();
                QString where;
                // Walks from the first card up to the home page and notes class, position, size
                // and visibility of each widget on the way. An entry ending in "0x0 1" is a
                // visible widget without any area, which points to the level where the layout
                // stopped.
                for (QWidget* w = c; w && w != home; w = w->parentWidget())
                    where += QStringLiteral(" %1[%2,%3 %4x%5 %6]")
                                 .arg(QString::fromLatin1(w->metaObject()->className()))
                                 .arg(w->x())
                                 .arg(w->y())
                                 .arg(w->width())
                                 .arg(w->height())
                                 .arg(w->isVisible());
                return QStringLiteral("the home page lays out no card:") + where;
            }()))
        return false;
    shot(QStringLiteral("home"));
    return true;
}

// Needs the device id from seeLiveHome() and the home page in front. The card is tapped at a
// quarter of its width and half its height, so a card of 320 x 160 is hit at (80, 80).
bool RoadWalker::openPanel()
{
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    DeviceCardDesktop* card = home ? home->cardFor(m_deviceId) : nullptr;
    if (!card)
        return fail(QStringLiteral("no card of %1 on the home page").arg(m_deviceId));
    // The card may lie below the visible part of the list. The event turn after the scroll lets
    // the new position take effect before the click is sent.
    home->refreshArea()->ensureWidgetVisible(card);
    QCoreApplication::processEvents();
    // The left half of the value area: no button there.
    click(card, QPoint(card->width() / 4, card->height() / 2));
    MeasuringPanelView* view = nullptr;
    if (!waitFor(
            [&] {
                view = panel();
                return Router::currentRoute() == QLatin1String("/measurement_panel") && view
                    && view->isVisible();
            },
            QStringLiteral("the tap on the card did not open its panel")))
        return false;
    // A family that asks nothing at opening (the colour-screen multimeter)
    // hears of its interval only when it is set.
    const bool asksInterval = !view->family().openCommands.isEmpty();
    // The wait ends once three readings are in, so the later mark and export steps have data to
    // work on. For a family with opening commands the device must have reported its interval too,
    // otherwise the value stored below would not be the device's own.
    if (!waitFor(
            [&] {
                return (!asksInterval || view->core().samplingIntervalReceived())
                    && view->core().measurements().size() >= 3;
            },
            QStringLiteral("the panel got no interval report or readings from the device")))
        return false;
    // Kept so that a caller can compare it with the interval set later; changeSamplingInterval()
    // does not touch it.
    m_intervalBefore = view->core().samplingInterval();
    shot(QStringLiteral("panel"));
    return true;
}

// Checks the change at two points: the sheet must follow the slider, and the panel must then take
// over the interval once the device has confirmed it.
bool RoadWalker::changeSamplingInterval()
{
    MeasuringPanelView* view = panel();
    QPushButton* button
        = view ? visibleChild<QPushButton>(view, QStringLiteral("set_sampling_rate")) : nullptr;
    if (!button)
        return fail(QStringLiteral("the panel has no sampling interval button"));
    click(button);
    SamplingIntervalSheet* sheet = nullptr;
    if (!waitFor(
            [&] {
                // The assignment inside the return keeps the found sheet for the code below and
                // also serves as the condition, null meaning not open yet.
                return (sheet = findVisible<SamplingIntervalSheet>(QStringLiteral("samplingIntervalSheet")));
            },
            QStringLiteral("the sampling interval sheet did not open")))
        return false;
    // One slider step, up unless already at the top.
    QSlider* slider = sheet->slider();
    slider->setFocus();
    // Moving down from the maximum guarantees a real change: at 99 of 99 the right key would do
    // nothing, while the left key gives 98.
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    // The expected interval is worked out from the slider's position with the family's own scale
    // and compared with what the sheet reports. The tiny tolerance is there because both are
    // floating-point seconds.
    const double target = view->family().sampling.sliderSeconds(slider->value());
    if (std::abs(sheet->frequency() - target) > 1e-9)
        return fail(QStringLiteral("the slider step did not change the interval"));
    shot(QStringLiteral("sampling-interval"));
    // What goes to the device is whole tenths of a second (a 99-step slider
    // lands between them); the panel takes the interval the sheet showed.
    click(sheet->confirmButton());
    // Turns null by itself when the sheet is destroyed. The wait accepts that as well as a sheet
    // that is still open but has stopped waiting for the device.
    QPointer<SamplingIntervalSheet> guard(sheet);
    if (!waitFor(
            [&] {
                return std::abs(view->core().samplingInterval() - target) < 1e-9
                    && (!guard || !guard->isWaiting());
            },
            QStringLiteral("the device did not confirm the interval %1 s").arg(target)))
        return false;
    m_intervalSet = target;
    shot(QStringLiteral("interval-confirmed"));
    // A sheet that stays open after the confirmation would lie over the panel whose buttons the
    // next steps click.
    if (guard && guard->isVisible())
        guard->close();
    return true;
}

// Finds the desktop panel's own mark button and leaves the rest to markWith(), which depends on
// nothing but a button and the core that holds the readings.
bool RoadWalker::markReading()
{
    MeasuringPanelView* view = panel();
    QPushButton* button
        = view ? visibleChild<QPushButton>(view, QStringLiteral("mark_measurement")) : nullptr;
    if (!button)
        return fail(QStringLiteral("the panel has no mark button"));
    return markWith(button, view->core());
}

// Opens the note dialog through the given button, types the note and waits until the core holds a
// marked reading with exactly that text. The core must outlive the call, as it is polled by
// reference.
bool RoadWalker::markWith(QAbstractButton* button, const MeasuringPanelBase& core)
{
    click(button);
    MarkNoteDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = findVisible<MarkNoteDialog>(QStringLiteral("markNoteDialog"))); },
            QStringLiteral("the mark note dialog did not open")))
        return false;
    // A one-line field, or the two-line one of a family whose notes take line breaks.
    auto* note = visibleChild<QWidget>(dialog, QStringLiteral("remarksField"));
    auto* confirm = visibleChild<QPushButton>(dialog, QStringLiteral("confirmButton"));
    if (!note || !confirm)
        return fail(QStringLiteral("the mark note dialog lacks its field or confirm button"));
    note->setFocus();
    QTest::keyClicks(note, m_options.markNote);
    shot(QStringLiteral("mark-note"));
    click(confirm);
    if (!waitFor(
            [&] {
                // The whole list is searched and not just its last entry, because new readings can
                // be added behind the marked one while the dialog is open.
                for (const MarkedMeasurement& e : core.measurements())
                    if (e.isMarked && e.note == m_options.markNote)
                        return true;
                return false;
            },
            QStringLiteral("no reading was marked")))
        return false;
    shot(QStringLiteral("marked"));
    return true;
}

// Takes the file's path from what the dialog shows the user. The file itself is not opened here;
// exportedFile() hands the path to the caller for that.
bool RoadWalker::exportCsv()
{
    MeasuringPanelView* view = panel();
    QPushButton* button = view ? visibleChild<QPushButton>(view, QStringLiteral("save_to_file")) : nullptr;
    if (!button)
        return fail(QStringLiteral("the panel has no save button"));
    click(button);
    SaveSuccessDialog* dialog = nullptr;
    if (!waitFor(
            [&] { return (dialog = findVisible<SaveSuccessDialog>(QStringLiteral("saveSuccessDialog"))); },
            QStringLiteral("the save dialog did not open")))
        return false;
    auto* name = visibleChild<QLabel>(dialog, QStringLiteral("fileNameLabel"));
    if (!name)
        return fail(QStringLiteral("the save dialog names no file"));
    // The label is the caption, a space and the file name (which has none).
    const QString fileName = name->text().trimmed().section(QLatin1Char(' '), -1);
    // The last word of the label is joined to the dialog's directory. A label reading "Saved:
    // log.csv" with the directory "/data" gives "/data/log.csv".
    m_exportedFile = QDir(dialog->directoryText()).filePath(fileName);
    shot(QStringLiteral("saved"));
    // Closed once its texts have been read, so that it does not cover the panel's way back.
    dialog->close();
    return true;
}

// Desktop road only: the wait accepts no page but HomeDesktopPage. The phone pages have
// mobileBackHome() for this.
bool RoadWalker::backHome()
{
    MeasuringPanelView* view = panel();
    QPushButton* back = view ? visibleChild<QPushButton>(view, QStringLiteral("returnToHome")) : nullptr;
    if (!back)
        return fail(QStringLiteral("the panel has no way back home"));
    click(back);
    return waitFor(
        [&] {
            auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
            return home && home->isVisible();
        },
        QStringLiteral("the panel did not go back home"));
}

bool RoadWalker::signOut()
{
    if (!backHome())
        return false;
    // Not tested for null, since backHome() has just returned true on this very condition.
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    click(home->rightPanelButton());
    QPushButton* logout = nullptr;
    if (!waitFor(
            [&] {
                // The drawer may not exist until its button has been clicked, so drawer and entry
                // are looked up again on each poll.
                UserMenuDesktopDrawer* menu = home->rightPanel();
                logout = menu ? visibleChild<QPushButton>(menu, QStringLiteral("menu_logout")) : nullptr;
                // Fully in view: the panel has slid in.
                return logout && logout->isVisible()
                    && logout->visibleRegion().boundingRect().size() == logout->size();
            },
            QStringLiteral("the user menu did not open")))
        return false;
    shot(QStringLiteral("user-menu"));
    // The landing condition and its message are passed in because they are the part that differs
    // between the page sets; here it is the desktop sign-in page.
    return confirmSignOut(
        logout,
        [this] {
            return Router::currentRoute() == QLatin1String("/login")
                && qobject_cast<LoginDesktopPage*>(currentPage());
        },
        QStringLiteral("the sign-out did not land on the sign-in page"));
}

// The sign-out entry tapped, its confirmation accepted: the sign-in page of
// the set in use.
bool RoadWalker::confirmSignOut(QWidget* logout, const std::function<bool()>& landed, const QString& missed)
{
    // Waits twice: for the confirmation dialog, then for the caller's own landing condition. The
    // application object stays alive after this step; close() is what removes it.
    click(logout);
    QPushButton* confirm = nullptr;
    if (!waitFor(
            [&] {
                QWidget* dialog = findVisible<QWidget>(QStringLiteral("logoutDialog"));
                confirm = dialog ? visibleChild<QPushButton>(dialog, QStringLiteral("confirm")) : nullptr;
                return confirm != nullptr;
            },
            QStringLiteral("the sign-out confirmation did not open")))
        return false;
    shot(QStringLiteral("sign-out-confirm"));
    click(confirm);
    if (!waitFor(landed, missed))
        return false;
    shot(QStringLiteral("signed-out"));
    return true;
}

// Ends the application held by this walker and can be called again without effect, as the first
// call leaves m_app null. currentPage() gives null afterwards.
void RoadWalker::close()
{
    if (!m_app)
        return;
    // As the application's own exit does: the window first, then the
    // controllers and services.
    m_app.reset();
    // A static call, so it works after the application object is gone. Releasing the services
    // earlier would take them away from pages that are still alive.
    App::releaseServices();
}
