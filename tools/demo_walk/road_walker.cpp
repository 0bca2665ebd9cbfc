#include "road_walker.h"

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

namespace
{

// A visible widget of the type and name in any top-level window (dialogs are
// windows of their own).
template <class T> T* findVisible(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(top); self && (name.isEmpty() || top->objectName() == name))
            return self;
        for (T* w : top->findChildren<T*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

// The visible one of the name under a parent (hidden forms reuse names).
template <class T> T* visibleChild(QWidget* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    for (T* w : parent->findChildren<T*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

void click(QWidget* w, QPoint at = {})
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

}

RoadWalker::RoadWalker(Options options)
    : m_options(std::move(options))
{
    if (!m_options.shotsDir.isEmpty())
        QDir().mkpath(m_options.shotsDir);
}

RoadWalker::~RoadWalker()
{
    close();
}

bool RoadWalker::fail(const QString& what)
{
    m_error = what;
    shot(QStringLiteral("failed"));
    return false;
}

template <class Pred> bool RoadWalker::waitFor(Pred pred, const QString& what)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > m_options.bound.count())
            return pred() || fail(what + QStringLiteral(" (not within %1 ms)").arg(m_options.bound.count()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

void RoadWalker::shot(const QString& name)
{
    if (m_options.shotsDir.isEmpty() || !m_app || !m_app->window())
        return;
    QWidget* window = m_app->window();
    QPixmap picture = window->grab();
    // Dialogs are windows of their own: paint each visible one where it lies
    // over the main window.
    QPainter p(&picture);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !top->isWindow() || top->windowType() == Qt::ToolTip)
            continue;
        const QPoint at = top->geometry().topLeft() - window->geometry().topLeft();
        p.drawPixmap(at, top->grab());
    }
    p.end();
    const QString file
        = QDir(m_options.shotsDir)
              .filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(name));
    if (picture.save(file))
        m_shots << file;
}

QWidget* RoadWalker::currentPage() const
{
    return m_app && m_app->navigator() ? m_app->navigator()->currentPage() : nullptr;
}

MeasuringPanelView* RoadWalker::panel() const
{
    QWidget* page = currentPage();
    return visibleChild<MeasuringPanelView>(page, QStringLiteral("measuringPanelView"));
}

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
    return start() && passSplash() && signIn() && seeLiveHome() && openPanel() && changeSamplingInterval()
        && markReading() && exportCsv() && signOut();
}

bool RoadWalker::start()
{
    if (!m_options.serviceBaseUrl.isEmpty()) {
        // The start-up initialises the installed client; it only needs its address.
        ApiService::Options o = ApiService::defaultOptions();
        o.testBaseUrl = m_options.serviceBaseUrl;
        ApiService::setInstance(std::make_unique<ApiService>(o));
    }
    bool done = false;
    Startup::run().then([this, &done](std::unique_ptr<App> started) {
        m_app = std::move(started);
        done = true;
    });
    if (!waitFor([&] { return done; }, QStringLiteral("the start-up did not complete")))
        return false;
    if (!m_app)
        return fail(QStringLiteral("the start-up gave no application"));
    if (m_options.brokerPort)
        if (auto* mqtt = Registry::instance().find<MqttMessageService>())
            mqtt->setPortOverride(m_options.brokerPort);
    if (!waitFor(
            [&] { return m_app->window()->isVisible() && qobject_cast<SplashMobilePage*>(currentPage()); },
            QStringLiteral("the splash page is not shown")))
        return false;
    shot(QStringLiteral("splash"));
    return true;
}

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
    phone->selectAll();
    QTest::keyClicks(phone, m_options.phone);
    password->setFocus();
    QTest::keyClicks(password, m_options.password);
    shot(QStringLiteral("sign-in-filled"));
    click(button);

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

bool RoadWalker::readMobileBubble()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    // A card in view whose values cross a limit: its "exceeded" chip.
    DeviceCardMobile* card = nullptr;
    if (!waitFor(
            [&] {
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
    if (!waitFor([&] { return card->hintsShown() && !card->bubbles().isEmpty(); },
            QStringLiteral("a tap on the exceeded chip showed no bubble")))
        return false;
    shot(QStringLiteral("home_bubbles"));
    return true;
}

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
            auto* page = dynamic_cast<HomeMobilePage*>(currentPage());
            return Router::currentRoute() == QLatin1String("/home") && page && page->isVisible();
        },
        QStringLiteral("back from the panel did not return to the home page"));
}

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
        if (pageClass == families.first()
            && !(markAndShareOnMobile(page) && queryMobileHistory(page, true) && setMobileDcLimits(page)))
            return false;
        if (pageClass == QLatin1String("MultiChannelDCCollectPanelMobilePage")
            && !queryMobileHistory(page, false))
            return false;
        if (pageClass == QLatin1String("SinglePhaseACCollectPanelMobilePage")
            && !queryMobileHistory(page, false, true))
            return false;
        if ((pageClass == QLatin1String("MultiChannelDCCollectPanelMobilePage")
                || pageClass == QLatin1String("D9TransmitterPanelMobilePage")
                || pageClass == QLatin1String("SingleVoltageCollectPanelMobilePage")
                || pageClass == QLatin1String("SinglePhaseACCollectPanelMobilePage")
                || pageClass == QLatin1String("ThreePhaseACCollectPanelMobilePage"))
            && !openMobileLimits(page))
            return false;
        if (pageClass == QLatin1String("TempHumidityPanelMobilePage") && !useEveryControlOfTheE6(page))
            return false;
        if ((pageClass == QLatin1String("TempHumidityPanelMobilePage")
                || pageClass == QLatin1String("BattCollectPanelMobilePage")
                || pageClass == QLatin1String("D9TransmitterPanelMobilePage"))
            && !queryMobileHistory(page, pageClass == QLatin1String("BattCollectPanelMobilePage")))
            return false;
        if (pageClass == QLatin1String("BattCollectPanelMobilePage") && !useEveryBattControl(page))
            return false;
        if (!mobileBackHome())
            return false;
        m_mobilePanels << m_deviceId;
    }
    return true;
}

bool RoadWalker::setMobileDcLimits(MobilePanelPage* page)
{
    QAbstractButton* alerts = page->view()->button(QStringLiteral("device_notification_settings"));
    if (!alerts)
        return fail(QStringLiteral("the DC panel has no Device Alerts button"));
    click(alerts);
    SetExceedLimitsMobilePageBase* limits = nullptr;
    if (!waitFor(
            [&] {
                auto* route = qobject_cast<SetExceedLimitsMobilePage*>(currentPage());
                limits = route ? qobject_cast<SetExceedLimitsMobilePageBase*>(route->page()) : nullptr;
                return limits && limits->controller().firstLoadEnded() && limits->saveButton()->isEnabled();
            },
            QStringLiteral("Device Alerts did not open the DC's loaded phone limit page")))
        return false;
    auto* tabs = qobject_cast<LimitMobileChannelTabs*>(limits->channelRegion());
    LimitLiveRowView* upper = tabs && !tabs->rows().isEmpty() ? tabs->rows().first() : nullptr;
    if (!upper)
        return fail(QStringLiteral("the DC's phone limit page has no voltage row"));
    if (upper->toggle() && !upper->toggle()->isChecked())
        click(upper->toggle());
    upper->field()->setFocus();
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
            for (const DeviceModel& d : devices ? devices->getDevicesForView() : QList<DeviceModel> {})
                if (d.deviceId == m_deviceId && d.exceedLimitV2)
                    for (const ExceedLimitChannel& c : d.exceedLimitV2->channels)
                        if (c.channelName == QStringLiteral("电压") && c.exceedUpperValue == 16500000)
                            return true;
            return false;
        },
        QStringLiteral("the DC's saved limit did not reach the device's copy"));
}

bool RoadWalker::openMobileLimits(MobilePanelPage* page)
{
    QAbstractButton* alerts = page->view()->button(QStringLiteral("device_notification_settings"));
    if (!alerts)
        return fail(QStringLiteral("the panel of %1 has no Device Alerts button").arg(m_deviceId));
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
    shot(QStringLiteral("mobile-limits-") + m_deviceId);
    Router::back();
    return waitFor([] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
        QStringLiteral("back from the limit page of %1 did not return to its panel").arg(m_deviceId));
}

bool RoadWalker::tapMobileCardOf(const QString& pageClass)
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    auto* devices = Registry::instance().find<DeviceController>();
    if (!home || !devices)
        return fail(QStringLiteral("not on the mobile home page"));
    const QStringList shown = home->shownDeviceIds();
    m_deviceId.clear();
    int index = -1;
    for (const DeviceModel& d : devices->getHomeCardDevices()) {
        const PageFactory* f = MobilePageSet::pages().resolve(PageKind::LivePanel, d.deviceType);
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
    const QPoint centre = home->grid()->mapTo(area->widget(), cell.center());
    area->ensureVisible(centre.x(), centre.y(), cell.width() / 2, cell.height() / 2);
    DeviceCardMobile* card = nullptr;
    if (!waitFor(
            [&] {
                card = home->cardFor(m_deviceId);
                return card && card->isVisible() && !card->visibleRegion().isEmpty();
            },
            QStringLiteral("the card of %1 did not come into view").arg(m_deviceId)))
        return false;
    click(card, QPoint(card->width() / 2, DeviceCardMobile::kHeaderHeight + 20));
    return true;
}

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
                return Router::currentRoute() == QLatin1String("/measurement_panel") && page && page->view()
                    && page->view()->isVisible() && page->core()->device()
                    && page->core()->device()->deviceId == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its panel").arg(m_deviceId)))
        return nullptr;
    if (QString::fromLatin1(page->metaObject()->className()) != pageClass) {
        fail(QStringLiteral("the card of %1 opened a %2, not a %3")
                 .arg(m_deviceId, QString::fromLatin1(page->metaObject()->className()), pageClass));
        return nullptr;
    }
    shot(QStringLiteral("panel-") + m_deviceId);
    return page;
}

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
    const auto press = [&](const char* key) {
        QAbstractButton* b = page->button(QString::fromLatin1(key));
        if (!b || !b->isVisible())
            return fail(QStringLiteral("the signal-source panel has no %1 button").arg(QLatin1String(key)));
        page->scrollArea()->ensureWidgetVisible(b);
        click(b);
        return true;
    };
    const int entries = page->controller().historyCount();
    for (const char* key :
        { "voltage+0.1", "voltage-0.1", "current+0.1", "current-0.1", "all_min", "all_max" })
        if (!press(key))
            return false;
    // A drag sends once, when the thumb is let go.
    QSlider* slider = page->slider(SignalSourceController::Quantity::Voltage);
    slider->setSliderDown(true);
    for (int t = 10; t <= 42; t += 8)
        slider->setValue(t);
    slider->setSliderDown(false);
    if (!press("query_params") || !press("save_params") || !press("other_settings"))
        return false;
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
    sheet->slider()->setValue(5);
    shot(QStringLiteral("step_sheet"));
    QPointer<SignalSourceStepMobileSheet> shown(sheet);
    click(sheet->confirmButton());
    if (!waitFor([&] { return page->controller().step() == 0.5 && (!shown || !shown->isOpen()); },
            QStringLiteral("the step sheet did not set the step")))
        return false;
    page->scrollArea()->verticalScrollBar()->setValue(page->scrollArea()->verticalScrollBar()->maximum());
    shot(QStringLiteral("signal_history"));
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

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
    const RelayPanelMobilePage::TaskRow row = page->taskRows().last();
    scroll->ensureWidgetVisible(row.time);
    click(row.time);
    RelayColumnPickerDialog* picker = nullptr;
    if (!waitFor([&] { return (picker = findVisible<RelayColumnPickerDialog>(QString())); },
            QStringLiteral("the task's time picker did not open")))
        return false;
    picker->column(0)->setCurrentRow(7);
    picker->column(1)->setCurrentRow(30);
    shot(QStringLiteral("relay_time_picker"));
    click(picker->confirmButton());
    if (!waitFor([&] { return page->taskRows().last().timeText->text() == QLatin1String("07:30:00"); },
            QStringLiteral("the picked time did not reach the task")))
        return false;
    click(page->button(QStringLiteral("set_timer")));
    if (!waitFor([&] { return !page->core().isTimerBusy(); },
            QStringLiteral("the relay %1 did not take its timer table").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("relay_timer_set"));
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

bool RoadWalker::walkMobileMultimeters()
{
    MobilePanelPage* h4 = openMobileFamilyPanel(QStringLiteral("MultimeterNolcdPanelMobilePage"));
    if (!h4)
        return false;
    if (!waitFor([&] { return Multimeter::currentGear(*h4->core()).has_value(); },
            QStringLiteral("no reading reached the panel of %1").arg(m_deviceId)))
        return false;
    const qint64 before = *Multimeter::currentGear(*h4->core());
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
    if (!waitFor([&] { return Multimeter::currentGear(*h4->core()) == chosen; },
            QStringLiteral("the H4 did not take gear %1").arg(chosen)))
        return false;
    shot(QStringLiteral("panel_gear-") + m_deviceId);
    if (!openMobileLimits(h4) || !mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;

    auto* h5 = qobject_cast<MultimeterColorscreenPanelMobilePage*>(
        openMobileFamilyPanel(QStringLiteral("MultimeterColorscreenPanelMobilePage")));
    if (!h5)
        return false;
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
            if (h5->tabs().pwm().frequency() != std::min(frequency + 1, PwmController::kMaxFrequency))
                return fail(QStringLiteral("+1Hz did not raise the PWM frequency"));
        } else if (tab == 2) {
            // The CAN terminal the tab holds: a frame sent and echoed.
            auto* can = h5->currentBody()->findChild<CanPanelMobilePage*>();
            if (!can && !(can = qobject_cast<CanPanelMobilePage*>(h5->currentBody())))
                return fail(QStringLiteral("the H5's CAN tab holds no CAN terminal"));
            if (!waitFor([&] { return can->terminal().paramsReceived(); },
                    QStringLiteral("the CAN terminal of %1 got no report").arg(m_deviceId)))
                return false;
            can->field(QStringLiteral("frameId"))->setText(QStringLiteral("123"));
            can->field(QStringLiteral("data"))->setText(QStringLiteral("1122334455667788"));
            click(can->button(QStringLiteral("send_now")));
            if (!waitFor([&] { return can->terminal().txCount() == 1 && can->terminal().rxCount() >= 1; },
                    QStringLiteral("the CAN frame to %1 did not come back").arg(m_deviceId)))
                return false;
            shot(QStringLiteral("can_terminal-") + m_deviceId);
            if (!openMobileRecordPage(can, can->stack(), QStringLiteral("can_records-") + m_deviceId))
                return false;
        } else if (tab == 3) {
            const int entries = h5->tabs().signalSource().historyCount();
            click(h5->signalSourceTab()->button(QStringLiteral("voltage+0.1")));
            if (h5->tabs().signalSource().historyCount() != entries + 1)
                return fail(QStringLiteral("+0.1V sent no output from the H5"));
        }
    }
    if (!queryMobileHistory(h5, false) || !openMobileLimits(h5))
        return false;
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

bool RoadWalker::walkMobileMaintenancePages()
{
    // The settings page of the panel, and the page one of its entries opens by its route.
    const auto openFromSettings = [&](MobilePanelPage* page, const char* key, const char* route) {
        if (QAbstractButton* settings = page->view()->button(QStringLiteral("other_settings")))
            click(settings);
        MobileOtherSettingsPage* list = nullptr;
        if (!waitFor([&] { return (list = visibleChild<MobileOtherSettingsPage>(page, QString())); },
                QStringLiteral("the settings page of %1 did not open").arg(m_deviceId)))
            return false;
        list->activate(QString::fromLatin1(key));
        return waitFor(
            [&] { return Router::currentRoute() == QLatin1String(route) && currentPage()->isVisible(); },
            QStringLiteral("%1 of %2 did not open %3")
                .arg(QLatin1String(key), m_deviceId, QLatin1String(route)));
    };
    const auto backToPanel = [&] {
        return waitFor([&] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
            QStringLiteral("the page of %1 did not close").arg(m_deviceId));
    };

    MobilePanelPage* d9 = openMobileFamilyPanel(QStringLiteral("D9TransmitterPanelMobilePage"));
    if (!d9 || !openFromSettings(d9, "set_conversion_rules", "/d9_set_conversion_rules"))
        return false;
    auto* rule = qobject_cast<D9SetConversionRulesMobilePage*>(currentPage());
    if (!rule || !rule->body())
        return fail(QStringLiteral("the D9 rule route showed no phone page"));
    click(rule->body()->channelRow(true));
    click(rule->body()->optionRow(D9ConversionRule::Range4To20mA));
    rule->body()->converted1Field()->setText(QStringLiteral("0"));
    rule->body()->converted2Field()->setText(QStringLiteral("100"));
    rule->body()->decimalsField()->setText(QStringLiteral("1"));
    rule->body()->unitField()->setText(QStringLiteral("%"));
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
    stored->body()->data2Field()->selectAll();
    QTest::keyClicks(stored->body()->data2Field(), QStringLiteral("100"));
    shot(QStringLiteral("conversion_rule"));
    click(stored->body()->saveButton());
    if (!backToPanel())
        return false;
    const auto record = StorageService::instance().getConversionRules(m_deviceId);
    if (!record || ConversionRules::fromJson(*record).conversionCheck != 11)
        return fail(QStringLiteral("the H4's conversion rule was not kept"));

    // The firmware page, with the version the service offers for the H4.
    if (!openFromSettings(h4, "firmware_update", "/ota_upgrade"))
        return false;
    auto* ota = qobject_cast<OtaView*>(currentPage());
    if (!ota
        || !waitFor(
            [&] { return !ota->body()->showsSpinner() && !ota->controller()->latestVersion().isEmpty(); },
            QStringLiteral("the firmware page of %1 got no version").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("ota_upgrade"));
    Router::back();
    return backToPanel() && mobileBackHome();
}

bool RoadWalker::markAndShareOnMobile(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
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
    const QFileInfo saved = dialog->file();
    if (!QFileInfo::exists(saved.filePath()) || saved.size() == 0)
        return fail(QStringLiteral("the save dialog names %1, which is not there").arg(saved.filePath()));
    m_exportedFile = saved.filePath();
    shot(QStringLiteral("saved"));
    // The share sheet of this machine writes the file into its folder; the
    // finished share closes the dialog.
    const QString shared = QDir(PhoneServices::ShareSheet::folder()).filePath(saved.fileName());
    QFile::remove(shared);
    QPointer<MobileSaveDialog> guard(dialog);
    click(dialog->shareButton());
    if (!waitFor([&] { return (!guard || !guard->isVisible()) && QFileInfo(shared).size() == saved.size(); },
            QStringLiteral("the share did not hand %1 on").arg(saved.fileName())))
        return false;
    m_sharedFile = shared;
    shot(QStringLiteral("shared"));
    return true;
}

bool RoadWalker::useMobileHistoryExtras(CloudHistoryMobilePage* history)
{
    CloudHistoryController& c = history->controller();
    if (QComboBox* gear = history->queryCard()->optionBox()) {
        // A gear picked and queried: the result names its function.
        gear->setCurrentIndex(7);
        emit gear->activated(7);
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
    click(pack->battStatistics()->tab(2));
    if (!waitFor([&] { return c.selectedChannel() == 2 && !pack->battController().isSwitchingChannel(); },
            QStringLiteral("the pack's cell tab did not open")))
        return false;
    BattCellSheetMobileView* sheet = pack->battStatistics()->showCellSheet();
    shot(QStringLiteral("history-cell-sheet"));
    click(sheet->cellBox(0));
    click(sheet->button(QStringLiteral("confirm_ok")));
    if (pack->battController().isCellVisible(0))
        return fail(QStringLiteral("the cell sheet's OK left cell 01 shown"));
    shot(QStringLiteral("history-cell-chart"));
    return true;
}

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
    if (!waitFor([&] { return !c.totalRecords().isEmpty(); },
            QStringLiteral("the history of %1 shows no summary").arg(m_deviceId)))
        return false;
    c.setStartTime(c.now().addSecs(-6 * 3600));
    c.setEndTime(c.now());
    const qint64 version = c.dataVersion();
    click(history->queryCard()->button(QStringLiteral("query_data")));
    if (!waitFor([&] { return c.dataVersion() != version && !c.dataList().empty(); },
            QStringLiteral("the history query of %1 brought no readings").arg(m_deviceId)))
        return false;
    shot(QStringLiteral("history-") + m_deviceId);
    if (!useMobileHistoryExtras(history))
        return false;
    if (saveAndShare) {
        click(history->control(QStringLiteral("fullscreen")));
        if (!history->isFullscreen())
            return fail(QStringLiteral("the history page did not go full screen"));
        shot(QStringLiteral("history-fullscreen"));
        click(history->control(QStringLiteral("save_to_file"), true));
        MobileSaveDialog* dialog = nullptr;
        if (!waitFor([&] { return (dialog = history->saveDialog()) && dialog->isVisible(); },
                QStringLiteral("the history's save dialog did not open")))
            return false;
        const QFileInfo saved = dialog->file();
        const QString shared = QDir(PhoneServices::ShareSheet::folder()).filePath(saved.fileName());
        QFile::remove(shared);
        QPointer<MobileSaveDialog> guard(dialog);
        click(dialog->shareButton());
        if (!waitFor(
                [&] { return (!guard || !guard->isVisible()) && QFileInfo(shared).size() == saved.size(); },
                QStringLiteral("the history's share did not hand %1 on").arg(saved.fileName())))
            return false;
        shot(QStringLiteral("history-shared"));
        click(history->control(QStringLiteral("exit_fullscreen"), true));
        // The saved file deleted from the file sheet, which opens again without it.
        MobileFileSheet* files = history->showFileList();
        const auto listed = [&] { return files->state() == MobileFileSheet::State::Listed; };
        if (!waitFor([&] { return listed() && files->listedNames().contains(saved.fileName()); },
                QStringLiteral("the history's file sheet did not list %1").arg(saved.fileName())))
            return false;
        const int row = int(files->listedNames().indexOf(saved.fileName()));
        click(files->sheet()->findChildren<QPushButton*>(QStringLiteral("deleteButton")).value(row));
        if (!waitFor(
                [&] {
                    return !QFileInfo::exists(saved.filePath())
                        && files->state() != MobileFileSheet::State::Loading
                        && !files->listedNames().contains(saved.fileName());
                },
                QStringLiteral("the history's file sheet did not delete %1").arg(saved.fileName())))
            return false;
        shot(QStringLiteral("history-deleted"));
        files->close();
    }
    if (deleteStored) {
        // The dialog's confirm deletes only once its countdown has run out.
        click(history->deleteButton());
        HistoryDeleteDialog* dialog = nullptr;
        if (!waitFor(
                [&] { return (dialog = findVisible<HistoryDeleteDialog>(QString())) && dialog->isReady(); },
                QStringLiteral("the delete dialog of %1 did not count down").arg(m_deviceId)))
            return false;
        shot(QStringLiteral("history-delete"));
        click(dialog->confirmButton());
        if (!waitFor([&] { return c.dataList().empty() && !c.isQuerying(); },
                QStringLiteral("deleting the history of %1 left its readings").arg(m_deviceId)))
            return false;
    }
    QPointer<CloudHistoryMobilePage> open(history);
    click(history->backButton());
    return waitFor([&] { return (!open || !open->isVisible()) && page->view()->isVisible(); },
        QStringLiteral("back from the history of %1 did not return to the panel").arg(m_deviceId));
}

bool RoadWalker::useEveryControlOfTheE6(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    MeasuringPanelBase& core = *page->core();
    const auto button = [&](const char* key) -> QAbstractButton* {
        QAbstractButton* b = view->button(QString::fromLatin1(key));
        if (!b || !b->isVisible())
            fail(QStringLiteral("the E6 panel has no %1 button in sight").arg(QLatin1String(key)));
        return b && b->isVisible() ? b : nullptr;
    };
    const auto press = [&](const char* key) {
        QAbstractButton* b = button(key);
        if (b)
            click(b);
        return b != nullptr;
    };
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
    // The sampling sheet: one slider step, confirmed by the device.
    if (!press("set_sampling_rate"))
        return false;
    MobileSamplingSheet* sheet = nullptr;
    if (!waitFor([&] { return (sheet = findVisible<MobileSamplingSheet>(QString())) && sheet->isOpen(); },
            QStringLiteral("the E6's sampling sheet did not open")))
        return false;
    shot(QStringLiteral("e6-sampling"));
    QPointer<MobileSamplingSheet> sheetGuard(sheet);
    sheet->slider()->setValue(sheet->slider()->value() == sheet->slider()->minimum()
            ? sheet->slider()->value() + 1
            : sheet->slider()->value() - 1);
    click(sheet->confirmButton());
    if (!waitFor([&] { return !sheetGuard || !sheetGuard->isOpen(); },
            QStringLiteral("the device did not confirm the E6's interval")))
        return false;
    // The settings page, and back.
    if (!press("other_settings"))
        return false;
    MobileOtherSettingsPage* settings = nullptr;
    if (!waitFor([&] { return (settings = findVisible<MobileOtherSettingsPage>(QString())); },
            QStringLiteral("the E6's settings page did not open")))
        return false;
    shot(QStringLiteral("e6-settings"));
    QPointer<MobileOtherSettingsPage> settingsGuard(settings);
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
                return Router::currentRoute() == QLatin1String("/measurement_panel") && view->isVisible();
            },
            QStringLiteral("back from the limit page did not return to the E6 panel")))
        return false;
    // The file sheet, the save dialog.
    if (!press("file_list"))
        return false;
    MobileFileSheet* files = nullptr;
    if (!waitFor(
            [&] {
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
    // Chart and list, to top, full screen and back.
    view->selectView(1);
    if (!press("quick_to_top"))
        return false;
    view->selectView(0);
    if (!press("quick_to_top") || !press("fullscreen") || !view->isFullscreen())
        return fail(QStringLiteral("the E6 panel did not go full screen"));
    shot(QStringLiteral("e6-fullscreen"));
    view->exitFullscreen();
    // The hide strip and the bar that shows the buttons again.
    click(view->hideStrip());
    if (!waitFor([&] { return !view->buttonPanelShown(); }, QStringLiteral("the E6's buttons did not hide")))
        return false;
    click(view->hideStrip());
    if (!waitFor(
            [&] { return view->buttonPanelShown(); }, QStringLiteral("the E6's buttons did not come back")))
        return false;
    // Its Cloud Data opens the phone history, walked after these controls.
    if (!press("clear_local_data"))
        return false;
    return waitFor(
        [&] { return core.measurements().size() <= 1; }, QStringLiteral("the E6's data was not cleared"));
}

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
    // Every tab; on the energy tab every period, back to the meter's totals.
    for (QAbstractButton* tab : cards->tabButtons()) {
        click(tab);
        if (!tab->isChecked())
            return fail(QStringLiteral("the %1 tab did not open").arg(tab->text()));
        shot(QStringLiteral("a9-") + tab->objectName());
    }
    for (int period = 0; period < 3; ++period) {
        QToolButton* cycle = cards->card(0, 0) ? cards->card(0, 0)->cycleButton() : nullptr;
        if (!cycle || !cycle->isVisible())
            return fail(QStringLiteral("the energy tab has no period button"));
        click(cycle);
        shot(QStringLiteral("a9-energy-%1").arg(period));
    }
    click(cards->tabButtons().first());
    // The hint of the first value beyond its limit (the demo's neutral
    // current), closed by the next tap anywhere.
    QWidget* anchor = nullptr;
    QWidget* tapped = nullptr;
    for (int r = 0; r < cards->rowCount() && !anchor; ++r)
        for (int c = 0; c < cards->columnCount(r) && !anchor; ++c) {
            MobilePanelCard* card = cards->card(r, c);
            if (!card->cell().hint.isEmpty())
                anchor = tapped = card;
            for (qsizetype i = 0; !anchor && i < card->cell().lines.size(); ++i)
                if (!card->cell().lines[i].hint.isEmpty()) {
                    tapped = card;
                    anchor = card->lineWidget(int(i));
                }
        }
    if (anchor) {
        click(tapped, anchor == tapped ? QPoint() : anchor->geometry().center());
        if (!waitFor([&] { return cards->hint() && cards->hint()->isVisible(); },
                QStringLiteral("a tap on a value beyond its limit showed no hint")))
            return false;
        shot(QStringLiteral("a9-hint"));
        QWidget* layer = visibleChild<QWidget>(page->window(), QStringLiteral("hintLayer"));
        if (layer)
            click(layer, QPoint(layer->width() / 2, layer->height() - 20));
        if (!waitFor([&] { return !cards->hint(); }, QStringLiteral("a tap beside the hint left it open")))
            return false;
    }
    // The view area: the list and the chart, to top, full screen and back.
    const auto press = [&](const QString& key) {
        QAbstractButton* b = view->button(key);
        if (!b)
            return fail(QStringLiteral("the A9 panel has no %1 button").arg(key));
        b->click();
        return true;
    };
    for (const char* key : { "list", "quick_to_top", "fullscreen", "waveform_chart@full", "quick_to_top@full",
             "exit_fullscreen@full", "quick_to_top" }) {
        if (!press(QLatin1String(key)))
            return false;
        shot(QStringLiteral("a9-") + QLatin1String(key).left(QLatin1String(key).indexOf('@')));
    }
    if (view->isFullscreen() || !view->showsWaveform())
        return fail(QStringLiteral("the A9 panel did not come back from full screen on its chart"));
    // The frame: the button panel hidden and shown, pause and resume, clear,
    // the mark, the cloud's toast.
    view->hideStrip()->click();
    view->hideStrip()->click();
    if (!view->buttonPanelShown())
        return fail(QStringLiteral("the A9 button panel did not come back"));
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
    // The sheets: sampling, files, save.
    if (!press(QStringLiteral("set_sampling_rate")))
        return false;
    MobileSamplingSheet* sampling = nullptr;
    if (!waitFor([&] { return (sampling = visibleChild<MobileSamplingSheet>(page, QString())); },
            QStringLiteral("the sampling sheet did not open")))
        return false;
    shot(QStringLiteral("a9-sampling"));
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
    // Device alerts: the limit page, and back.
    if (!press(QStringLiteral("device_notification_settings")))
        return false;
    if (!waitFor([] { return Router::currentRoute() == QLatin1String("/set_exceed_limits"); },
            QStringLiteral("the A9's device alerts did not open the limit page")))
        return false;
    shot(QStringLiteral("a9-limits"));
    Router::back();
    if (!waitFor([&] { return Router::currentRoute() == QLatin1String("/measurement_panel"); },
            QStringLiteral("back from the limit page did not return to the A9 panel")))
        return false;
    // The settings: the transformer page (queried, then left) and the reset dialog (cancelled).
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
                return (ct = visibleChild<CurrentTransformerMobilePage>(page, QString())) && ct->selector(1);
            },
            QStringLiteral("the A9 transformer page with its two selectors did not open")))
        return false;
    for (QPushButton* b : ct->findChildren<QPushButton*>())
        if (b->text() == tr_("query_params"))
            b->click();
    shot(QStringLiteral("a9-transformers"));
    closeSubPage(ct);
    settings->activate(QStringLiteral("reset_total_energy"));
    CommandConfirmDialog* reset = nullptr;
    if (!waitFor([&] { return (reset = findVisible<CommandConfirmDialog>(QString())); },
            QStringLiteral("the A9 energy reset dialog did not open")))
        return false;
    shot(QStringLiteral("a9-reset"));
    reset->reject();
    closeSubPage(settings);
    if (!mobileBackHome())
        return false;
    m_mobilePanels << m_deviceId;
    return true;
}

bool RoadWalker::useEveryBattControl(MobilePanelPage* page)
{
    MobilePanelView* view = page->view();
    auto* cards = page->findChild<BattCollectMobileCards*>();
    if (!cards)
        return fail(QStringLiteral("the D8 panel has no cell tiles"));
    if (!waitFor([&] { return cards->shown().hasReading; }, QStringLiteral("the D8 panel got no reading")))
        return false;
    auto button = [&](const char* key) -> QAbstractButton* {
        QAbstractButton* b = view->button(QString::fromLatin1(key));
        if (!b || !b->isVisible()) {
            fail(QStringLiteral("the D8 panel shows no %1 button").arg(QLatin1String(key)));
            return nullptr;
        }
        return b;
    };
    auto press = [&](const char* key) {
        QAbstractButton* b = button(key);
        if (b)
            click(b);
        return b != nullptr;
    };

    // A cell in alarm (the demo pack's cells cross 3.31 V): its hint.
    const auto& tiles = cards->shown().tiles;
    const auto alarm = std::find_if(tiles.cbegin(), tiles.cend(), [](const auto& t) { return t.alarm; });
    if (alarm != tiles.cend()) {
        BattMobileCellGrid* grid = cards->grid();
        click(grid, grid->tileRect(int(alarm - tiles.cbegin())).center());
        if (!waitFor([&] { return cards->hintBubble() && cards->hintBubble()->isVisible(); },
                QStringLiteral("a touch on a D8 cell in alarm showed no hint")))
            return false;
        shot(QStringLiteral("d8-hint"));
        cards->hideHint();
    }

    // The strip hides the buttons and brings them back.
    click(view->hideStrip());
    if (!waitFor([&] { return !view->buttonPanelShown(); }, QStringLiteral("the D8 buttons did not hide")))
        return false;
    click(view->hideStrip());
    if (!waitFor(
            [&] { return view->buttonPanelShown(); }, QStringLiteral("the D8 buttons did not come back")))
        return false;

    if (!press("pause_measurement")
        || !waitFor([&] { return page->core()->isPaused(); }, QStringLiteral("the D8 panel did not pause"))
        || !press("pause_measurement")
        || !waitFor([&] { return !page->core()->isPaused(); }, QStringLiteral("the D8 panel did not resume")))
        return false;
    // A reading taken since the page opened (the cards show the device's last one before).
    if (!waitFor([&] { return !page->core()->measurements().empty(); },
            QStringLiteral("the D8 panel took no reading")))
        return false;
    if (QAbstractButton* mark = button("mark_measurement"); !mark || !markWith(mark, *page->core()))
        return false;

    if (!press("set_sampling_rate"))
        return false;
    MobileSamplingSheet* sheet = nullptr;
    if (!waitFor([&] { return (sheet = page->findChild<MobileSamplingSheet*>()) && sheet->isVisible(); },
            QStringLiteral("the D8 sampling sheet did not open")))
        return false;
    shot(QStringLiteral("d8-sampling"));
    sheet->close();

    // Other settings, and the series page: the device's count sent back to it.
    if (!press("other_settings"))
        return false;
    auto* stack = page->findChild<SubPageStack*>();
    MobileOtherSettingsPage* settings = nullptr;
    if (!waitFor(
            [&] {
                return stack && (settings = qobject_cast<MobileOtherSettingsPage*>(stack->currentSubPage()));
            },
            QStringLiteral("the D8 other settings did not open")))
        return false;
    settings->activate(QStringLiteral("set_series_count"));
    QPointer<BattSeriesSettingsMobilePage> series;
    if (!waitFor(
            [&] {
                series = qobject_cast<BattSeriesSettingsMobilePage*>(stack->currentSubPage());
                return series && series->isVisible();
            },
            QStringLiteral("the D8 series page did not open")))
        return false;
    const auto* newest = BattCollect::battery(page->core()->currentReading().get());
    const int reported = newest ? BattCollect::liveCells(*newest) : 0;
    if (!waitFor([&] { return series->model()->count() == reported; },
            QStringLiteral("the D8 series page did not show the pack's %1 cells").arg(reported)))
        return false;
    shot(QStringLiteral("d8-series"));
    click(series->confirmButton());
    if (!waitFor([&] { return series.isNull() || stack->currentSubPage() == settings; },
            QStringLiteral("the D8 device did not take its series count")))
        return false;
    closeSubPage(settings);
    if (!waitFor([&] { return !stack->currentSubPage(); }, QStringLiteral("the D8 other settings stayed")))
        return false;

    // The view area: list and chart, to top, full screen and back.
    for (const char* key : { "list", "quick_to_top", "waveform_chart", "quick_to_top", "fullscreen" })
        if (!press(key))
            return false;
    // The charts made afresh by "quick_to_top" show once the layout placed them.
    if (!waitFor(
            [&] {
                const QList<TimeSeriesChart*>& charts = view->chart()->charts();
                return view->isFullscreen() && charts.size() == 3
                    && std::all_of(
                        charts.cbegin(), charts.cend(), [](TimeSeriesChart* c) { return c->isVisible(); });
            },
            QStringLiteral("the D8 charts did not fill the screen")))
        return false;
    shot(QStringLiteral("d8-fullscreen"));
    if (!press("exit_fullscreen@full")
        || !waitFor([&] { return !view->isFullscreen(); }, QStringLiteral("the D8 full screen did not end")))
        return false;

    if (!press("file_list"))
        return false;
    MobileFileSheet* files = nullptr;
    if (!waitFor(
            [&] {
                files = page->findChild<MobileFileSheet*>();
                return files && files->state() != MobileFileSheet::State::Closed
                    && files->state() != MobileFileSheet::State::Loading;
            },
            QStringLiteral("the D8 file sheet did not list the folder")))
        return false;
    files->close();
    if (!press("save_to_file"))
        return false;
    MobileSaveDialog* dialog = nullptr;
    if (!waitFor([&] { return (dialog = findVisible<MobileSaveDialog>(QString())); },
            QStringLiteral("the D8 save dialog did not open")))
        return false;
    shot(QStringLiteral("d8-saved"));
    dialog->close();

    // The alarm limits open their route; back returns to the panel.
    if (!press("device_notification_settings")
        || !waitFor([&] { return Router::currentRoute() == QLatin1String("/set_exceed_limits"); },
            QStringLiteral("the D8 alarm limits did not open")))
        return false;
    Router::back();
    if (!waitFor(
            [&] {
                return Router::currentRoute() == QLatin1String("/measurement_panel") && view->isVisible();
            },
            QStringLiteral("back from the D8 alarm limits did not return to the panel")))
        return false;
    const size_t buffered = page->core()->measurements().size();
    // Its Cloud Data opens the phone history, walked before these controls.
    if (!press("clear_local_data")
        || !waitFor([&] { return page->core()->measurements().size() < buffered; },
            QStringLiteral("the D8 data was not cleared")))
        return false;
    return true;
}

bool RoadWalker::walkMobileBusTerminals()
{
    if (!tapMobileCardOf(QStringLiteral("UartRs485PanelMobilePage")))
        return false;
    UartRs485PanelMobilePage* uart = nullptr;
    if (!waitFor(
            [&] {
                QWidget* route = currentPage();
                uart = route ? route->findChild<UartRs485PanelMobilePage*>() : nullptr;
                return Router::currentRoute() == QLatin1String("/measurement_panel") && uart
                    && uart->isVisible() && uart->terminal().deviceId() == m_deviceId;
            },
            QStringLiteral("a tap on the card of %1 did not open its serial terminal").arg(m_deviceId)))
        return false;
    const QString u4 = m_deviceId;
    QTest::keyClicks(uart->sendField(), QStringLiteral("Hello U4"));
    click(uart->button(QStringLiteral("send_now")));
    if (!waitFor([&] { return uart->terminal().rxCount() >= 8; },
            QStringLiteral("the serial terminal of %1 got no echo").arg(u4)))
        return false;
    shot(QStringLiteral("serial_terminal-") + u4);
    click(uart->button(QStringLiteral("toggle_control_panel")));
    if (uart->controlPanel()->isVisible())
        return fail(QStringLiteral("the serial terminal's controls did not fold"));
    click(uart->button(QStringLiteral("toggle_control_panel")));
    click(uart->button(QStringLiteral("send_list")));
    BottomSheet* sheet = nullptr;
    if (!waitFor(
            [&] {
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
    uart->stack()->popPage();
    m_deviceId = u4;
    return openMobileRecordPage(uart, uart->stack(), QStringLiteral("serial_records-") + u4)
        && mobileBackHome();
}

bool RoadWalker::openMobileRecordPage(QWidget* terminal, SubPageStack* stack, const QString& name)
{
    click(terminal->findChild<QToolButton*>(QStringLiteral("cloudData")));
    MobileRecordFrame* frame = nullptr;
    if (!waitFor(
            [&] {
                QWidget* page = stack->currentSubPage();
                frame = page ? page->findChild<MobileRecordFrame*>() : nullptr;
                return frame && frame->isVisible() && !frame->controller().storageTerm().isEmpty();
            },
            QStringLiteral("the cloud button of %1 opened no record page").arg(m_deviceId)))
        return false;
    auto* can = qobject_cast<CloudCanDataMobilePage*>(stack->currentSubPage());
    auto* serial = qobject_cast<CloudSerialDataMobilePage*>(stack->currentSubPage());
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
    click(frame->backButton());
    return waitFor([&] { return stack->currentSubPage() == nullptr; },
        QStringLiteral("back from the record page of %1 did not return to its terminal").arg(m_deviceId));
}

namespace
{
bool slidIn(QWidget* panel, SlideDrawer* slide);
}

bool RoadWalker::walkMobileListPages()
{
    // Opens `key` from the user menu (or the device-list drawer's tools) and
    // waits for the page of class P to show.
    const auto openFromMenu = [this](const QString& key, bool fromDeviceList, auto* typeTag) {
        using P = std::remove_pointer_t<decltype(typeTag)>;
        auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
        if (!home)
            return static_cast<P*>(nullptr);
        click(fromDeviceList ? home->deviceListButton() : home->userMenuButton());
        QAbstractButton* entry = nullptr;
        waitFor(
            [&] {
                if (fromDeviceList) {
                    auto* d = home->findChild<DeviceListMobileDrawer*>();
                    entry = d && slidIn(d, d->slide()) ? d->toolButton(key) : nullptr;
                } else {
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
        waitFor([&] { return (page = dynamic_cast<P*>(currentPage())) && page->isVisible(); },
            QStringLiteral("%1 did not open its page").arg(key));
        return page;
    };
    const auto backHome = [this](const QString& what) {
        QCoreApplication::processEvents(); // rows added by the last rebuild show in a later turn
        shot(QStringLiteral("mobile_") + what);
        Router::back();
        return waitFor([&] { return dynamic_cast<HomeMobilePage*>(currentPage()) != nullptr; },
            QStringLiteral("back from %1 did not return to the home page").arg(what));
    };

    auto* contacts
        = openFromMenu(QStringLiteral("notification_contacts"), false, (NotificationContactsMobilePage*)0);
    if (!contacts
        || !waitFor([&] { return !contacts->controller()->isLoading(); }, QStringLiteral("no contacts")))
        return false;
    QTest::keyClicks(contacts->emailField(), QStringLiteral("walk@example.com"));
    click(contacts->addEmailButton());
    if (!waitFor([&] { return contacts->emailRowTexts().contains(QStringLiteral("walk@example.com")); },
            QStringLiteral("the new contact did not show"))
        || !backHome(QStringLiteral("contacts")))
        return false;

    auto* mine = openFromMenu(QStringLiteral("my_shared_devices"), false, (MySharedDevicesPage*)0);
    if (!mine
        || !waitFor([&] { return !mine->isLoading() && !mine->entries().isEmpty(); },
            QStringLiteral("the own shares did not load")))
        return false;
    const DeviceShareModel first = mine->entries().first();
    mine->_updateControl(first.deviceId, !first.allowControl);
    if (!waitFor(
            [&] {
                return !mine->isLoading() && !mine->entries().isEmpty()
                    && mine->entries().first().allowControl != first.allowControl;
            },
            QStringLiteral("the share's control right did not change"))
        || !backHome(QStringLiteral("my_shares")))
        return false;

    // The device the second account shared with the demo account: a tap on
    // its row, the sheet's one entry and the confirmation remove it.
    auto* received
        = openFromMenu(QStringLiteral("received_shared_devices"), false, (ReceivedSharedDevicesPage*)0);
    if (!received
        || !waitFor([&] { return !received->isLoading() && !received->shareRows().isEmpty(); },
            QStringLiteral("the received shares did not load")))
        return false;
    shot(QStringLiteral("mobile_received_shares_listed"));
    const QString removed = received->entries().first().deviceId;
    click(received->shareRows().first());
    OptionSheet* menu = nullptr;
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
                const auto entries = received->entries();
                return !received->isLoading()
                    && std::none_of(entries.begin(), entries.end(),
                        [&](const DeviceShareModel& e) { return e.deviceId == removed; });
            },
            QStringLiteral("the received share %1 was not removed").arg(removed))
        || !backHome(QStringLiteral("received_shares")))
        return false;

    auto* notices = openFromMenu(QStringLiteral("device_notices"), false, (DeviceNoticeView*)0);
    if (!notices
        || !waitFor([&] { return !notices->cards().isEmpty(); }, QStringLiteral("no device notices")))
        return false;
    notices->menuActions().last()->trigger(); // mark all read
    if (!waitFor(
            [&] {
                const auto cards = notices->cards();
                // Read, and the rebuilt cards laid out on screen.
                return !cards.isEmpty() && cards.first()->card()->isVisible()
                    && cards.first()->card()->width() > 100
                    && std::none_of(cards.begin(), cards.end(), [](auto* c) { return c->isUnread(); });
            },
            QStringLiteral("the notices were not all marked read"))
        || !backHome(QStringLiteral("device_notices")))
        return false;

    auto* system = openFromMenu(QStringLiteral("system_notices"), false, (SystemNoticeView*)0);
    if (!system || !waitFor([&] { return !system->items().isEmpty(); }, QStringLiteral("no system notices")))
        return false;
    system->controller()->readSystemNotice(0);
    if (!backHome(QStringLiteral("system_notices")))
        return false;

    auto* groups = openFromMenu(QStringLiteral("group_management"), true, (GroupManagementMobilePage*)0);
    if (!groups
        || !waitFor(
            [&] { return groups->state() == ListPageFrame::State::List; }, QStringLiteral("no groups")))
        return false;
    click(groups->addButton());
    QLineEdit* name = nullptr;
    if (!waitFor([&] { return (name = findVisible<QLineEdit>(QStringLiteral("groupName"))) != nullptr; },
            QStringLiteral("the create dialog did not open")))
        return false;
    QTest::keyClicks(name, QStringLiteral("Walk group"));
    click(visibleChild<QPushButton>(name->window(), QStringLiteral("confirm")));
    // The card of the new group, on the page shown now.
    const auto hasWalkGroup = [this] {
        auto* page = dynamic_cast<GroupManagementMobilePage*>(currentPage());
        const auto cards = page ? page->groupCards() : QList<MobileGroupCard*>();
        return std::any_of(cards.begin(), cards.end(),
            [](MobileGroupCard* c) { return c->nameText() == QLatin1String("Walk group"); });
    };
    if (!waitFor(hasWalkGroup, QStringLiteral("the new group did not show")))
        return false;
    return backHome(QStringLiteral("groups"));
}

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
    return panel && slide && slide->isOpen() && panel->isVisible()
        && panel->geometry() == slide->openGeometry();
}

}

bool RoadWalker::openMobileDeviceList()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    click(home->deviceListButton());
    if (!waitFor(
            [&] {
                auto* drawer = home->findChild<DeviceListMobileDrawer*>();
                return drawer && slidIn(drawer, drawer->slide()) && !drawer->rows().isEmpty();
            },
            QStringLiteral("the device-list drawer did not slide in with its devices")))
        return false;
    shot(QStringLiteral("device-list"));
    return true;
}

bool RoadWalker::scanFromMobileDrawer()
{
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

bool RoadWalker::openMobileTools()
{
    for (const char* name : { "light_sense", "wifi_configuration", "offline_storage" }) {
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
        if (tool == QLatin1String("offline_storage"))
            click(drawer->toolButton(tool));
        else
            drawer->_openNetworkConfig(tool == QLatin1String("light_sense") ? "2" : "1");
        QWidget* page = nullptr;
        if (!waitFor(
                [&] {
                    page = currentPage();
                    return Router::currentRoute() == "/" + tool && page && page->isVisible();
                },
                tool + QStringLiteral(" did not open from the drawer")))
            return false;
        if (auto* flash = qobject_cast<LightSenseView*>(page)) {
            // A transmission starts with its countdown and is stopped.
            flash->ssidField()->setText(QStringLiteral("demo-net"));
            click(flash->startButton());
            if (!waitFor([&] { return flash->controller()->isRunning(); },
                    QStringLiteral("no transmission started")))
                return false;
            shot(QStringLiteral("light-sense-countdown"));
            click(flash->stopButton());
        } else {
            // A search: without an adapter it ends at once with its toast.
            auto* ble = page->findChild<BleToolParts::ActionRow*>();
            click(ble->searchButton());
            if (!waitFor(
                    [&] { return !page->findChild<QWidget*>(QStringLiteral("searchCover"))->isVisible(); },
                    tool + QStringLiteral(": the search did not end")))
                return false;
            shot(QString(tool).replace('_', '-'));
        }
        Router::back();
        if (!waitFor([&] { return Router::currentRoute() == QLatin1String("/home"); },
                QStringLiteral("back from a tool did not return to the home page")))
            return false;
    }
    return true;
}

bool RoadWalker::mobileSignOut()
{
    auto* home = dynamic_cast<HomeMobilePage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the mobile home page"));
    click(home->userMenuButton());
    QPushButton* logout = nullptr;
    if (!waitFor(
            [&] {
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
            area->ensureWidgetVisible(logout);
            break;
        }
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
    if (!waitFor(
            [&] {
                return Router::currentRoute() == QLatin1String("/login")
                    && qobject_cast<LoginMobilePage*>(currentPage());
            },
            QStringLiteral("the sign-out did not land on the mobile sign-in page")))
        return false;
    shot(QStringLiteral("signed-out"));
    return true;
}

bool RoadWalker::passCaptcha()
{
    ClickCaptchaDialog* captcha = nullptr;
    if (!waitFor(
            [&] {
                captcha = findVisible<ClickCaptchaDialog>(QStringLiteral("clickCaptchaDialog"));
                return captcha && !captcha->isLoading() && captcha->hasMasterPicture();
            },
            QStringLiteral("the click captcha did not show its picture")))
        return false;
    QWidget* area = captcha->masterArea();
    const QSize box = area->size();
    const QRegion visible = area->visibleRegion();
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
    if (visible != QRegion(area->rect()))
        return fail(QStringLiteral("part of the captcha picture is hidden"));
    if (captcha->dots().size() != 3)
        return fail(QStringLiteral("the captcha took %1 of 3 clicks").arg(captcha->dots().size()));
    shot(QStringLiteral("captcha"));
    auto* confirm = visibleChild<QPushButton>(captcha, QStringLiteral("confirmButton"));
    if (!confirm)
        return fail(QStringLiteral("the captcha has no confirm button"));
    m_signedInAt = QDateTime::currentDateTime();
    click(confirm);
    return true;
}

bool RoadWalker::seeLiveHome()
{
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    if (!home)
        return fail(QStringLiteral("not on the home page"));
    if (!waitFor(
            [&] { return !home->builtCards().isEmpty(); }, QStringLiteral("the home page shows no cards")))
        return false;
    m_deviceId = m_options.deviceId;
    if (m_deviceId.isEmpty()) {
        // Cards out of view are built on request until one is found.
        for (const QString& id : home->shownDeviceIds()) {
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
    if (!waitFor(
            [&] {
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
                for (DeviceCardDesktop* c : home->builtCards())
                    if (c->isVisible() && !c->visibleRegion().isEmpty())
                        return true;
                return false;
            },
            [&] {
                DeviceCardDesktop* c = home->builtCards().first();
                QString where;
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

bool RoadWalker::openPanel()
{
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    DeviceCardDesktop* card = home ? home->cardFor(m_deviceId) : nullptr;
    if (!card)
        return fail(QStringLiteral("no card of %1 on the home page").arg(m_deviceId));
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
    if (!waitFor(
            [&] {
                return (!asksInterval || view->core().samplingIntervalReceived())
                    && view->core().measurements().size() >= 3;
            },
            QStringLiteral("the panel got no interval report or readings from the device")))
        return false;
    m_intervalBefore = view->core().samplingInterval();
    shot(QStringLiteral("panel"));
    return true;
}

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
                return (sheet = findVisible<SamplingIntervalSheet>(QStringLiteral("samplingIntervalSheet")));
            },
            QStringLiteral("the sampling interval sheet did not open")))
        return false;
    // One slider step, up unless already at the top.
    QSlider* slider = sheet->slider();
    slider->setFocus();
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    const double target = view->family().sampling.sliderSeconds(slider->value());
    if (std::abs(sheet->frequency() - target) > 1e-9)
        return fail(QStringLiteral("the slider step did not change the interval"));
    shot(QStringLiteral("sampling-interval"));
    // What goes to the device is whole tenths of a second (a 99-step slider
    // lands between them); the panel takes the interval the sheet showed.
    click(sheet->confirmButton());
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
    if (guard && guard->isVisible())
        guard->close();
    return true;
}

bool RoadWalker::markReading()
{
    MeasuringPanelView* view = panel();
    QPushButton* button
        = view ? visibleChild<QPushButton>(view, QStringLiteral("mark_measurement")) : nullptr;
    if (!button)
        return fail(QStringLiteral("the panel has no mark button"));
    return markWith(button, view->core());
}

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
    m_exportedFile = QDir(dialog->directoryText()).filePath(fileName);
    shot(QStringLiteral("saved"));
    dialog->close();
    return true;
}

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
    auto* home = qobject_cast<HomeDesktopPage*>(currentPage());
    click(home->rightPanelButton());
    QPushButton* logout = nullptr;
    if (!waitFor(
            [&] {
                UserMenuDesktopDrawer* menu = home->rightPanel();
                logout = menu ? visibleChild<QPushButton>(menu, QStringLiteral("menu_logout")) : nullptr;
                // Fully in view: the panel has slid in.
                return logout && logout->isVisible()
                    && logout->visibleRegion().boundingRect().size() == logout->size();
            },
            QStringLiteral("the user menu did not open")))
        return false;
    shot(QStringLiteral("user-menu"));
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
    if (!waitFor(
            [&] {
                return Router::currentRoute() == QLatin1String("/login")
                    && qobject_cast<LoginDesktopPage*>(currentPage());
            },
            QStringLiteral("the sign-out did not land on the sign-in page")))
        return false;
    shot(QStringLiteral("signed-out"));
    return true;
}

void RoadWalker::close()
{
    if (!m_app)
        return;
    // As the application's own exit does: the window first, then the
    // controllers and services.
    m_app.reset();
    App::releaseServices();
}
