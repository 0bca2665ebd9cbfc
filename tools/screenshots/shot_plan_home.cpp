// The road's start and home: the sign-in through its page and click captcha,
// every device on the home page and live, the splash, the home page and its
// dialogs, the captcha in each theme.
#include "shot_plan.h"
#include "shot_plan_helpers.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/main_window.h"
#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/registry.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/home/device_actions.h"
#include "views/desktop/home/device_card_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/mobile/auth/login_mobile_page.h"
#include "views/mobile/splash_mobile/splash_mobile_page.h"
#include "widgets/auth/account_form_fields.h"
#include "widgets/lists/list_page_frame.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/pull_to_refresh_area.h"

#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <cstdio>
#include <utility>

using namespace shot_plan_helpers;
using testsupport::runTask;
using testsupport::waitUntil;
using namespace std::chrono_literals;

bool ShotPlan::signIn()
{
    // The start-up shows the splash page, then the sign-in page (no account
    // yet) of the page set in force.
    Navigator* nav = App::globalNavigatorKey();
    AccountForm::PhoneRow* phone = nullptr;
    AccountForm::PasswordField* password = nullptr;
    QPushButton* button = nullptr;
    if (!waitUntil(
            [&] {
                if (nav->currentRoute() != QLatin1String("/login"))
                    return false;
                if (auto* page = currentPageAs<LoginDesktopPage>()) {
                    phone = page->loginPhoneRow();
                    password = page->loginPasswordField();
                    button = page->loginButton();
                } else if (auto* mobile = currentPageAs<LoginMobilePage>()) {
                    phone = mobile->loginPhoneRow();
                    password = mobile->loginPasswordField();
                    button = mobile->loginButton();
                }
                return button != nullptr;
            },
            20s)) {
        problem(QStringLiteral("the sign-in page did not appear after the splash"));
        return false;
    }
    QTest::keyClicks(phone->field(), m_stack.phone());
    QTest::keyClicks(password, m_stack.password());
    QTest::mouseClick(button, Qt::LeftButton);

    auto* captcha = qobject_cast<ClickCaptchaDialog*>(waitDialog(QStringLiteral("clickCaptchaDialog")));
    if (!captcha || !waitUntil([&] { return !captcha->isLoading(); }, 10s) || !captcha->hasMasterPicture()) {
        problem(QStringLiteral("the click captcha did not load"));
        return false;
    }
    clickCaptchaTargets(captcha);
    m_shots.take(QStringLiteral("click_captcha-light"));
    QTest::mouseClick(captcha->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);

    auto* auth = Registry::instance().find<AuthController>();
    if (!waitUntil(
            [&] { return auth->isLoggedIn() && nav->currentRoute() == QLatin1String("/home"); }, 30s)) {
        problem(QStringLiteral("the sign-in did not reach the home page"));
        return false;
    }
    return true;
}

bool ShotPlan::fillHome()
{
    // A new installation starts with an empty home page: put every device on it,
    // as the device list's "add to home" does.
    auto* devices = Registry::instance().find<DeviceController>();
    if (!waitUntil([&] { return !devices->getDevicesForView().isEmpty(); }, 15s)) {
        problem(QStringLiteral("the device list stayed empty"));
        return false;
    }
    if (devices->homeCards().isEmpty() && !runTask(devices->addAllDevicesToHomeCards(), 15s).ok()) {
        problem(QStringLiteral("the devices could not be put on the home page"));
        return false;
    }
    // Live: the online devices report measurements from the simulator (a few
    // families, the serial bridge for one, send none).
    const QDateTime since = QDateTime::currentDateTime().addSecs(-2);
    const bool live = waitUntil(
        [&] {
            int online = 0, fresh = 0;
            for (const DeviceModel& d : devices->getHomeCardDevices()) {
                if (!d.deviceOnline)
                    continue;
                ++online;
                fresh += isLive(d, since) ? 1 : 0;
            }
            return online > 0 && fresh * 4 >= online * 3;
        },
        30s);
    if (!live)
        problem(QStringLiteral("fewer than three in four online devices reported live values"));
    return true;
}

void ShotPlan::captureSplash(const QString& name)
{
    if (!open(QStringLiteral("/")))
        return;
    auto* splash = currentPageAs<SplashMobilePage>();
    waitUntil([&] { return splash && !splash->isLoading(); }, 5s);
    m_shots.take(name);
    // The splash hands over to the home page by itself.
    Navigator* nav = App::globalNavigatorKey();
    if (!waitUntil([&] { return nav->currentRoute() == QLatin1String("/home"); }, 10s))
        problem(QStringLiteral("the splash page did not go on to the home page"));
}

void ShotPlan::captureHome(const QString& name)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* devices = Registry::instance().find<DeviceController>();
    auto* page = currentPageAs<HomeDesktopPage>();
    const int expected = int(devices->homeCards().size());
    const bool ready = waitUntil(
        [&] {
            // Every home card has its cell; those in view are built.
            const auto cards = page->builtCards();
            if (page->shownDeviceIds().size() != expected || cards.isEmpty())
                return false;
            int online = 0, shown = 0;
            for (DeviceCardDesktop* card : cards) {
                online += card->record().deviceOnline ? 1 : 0;
                shown += card->record().deviceOnline && card->record().lastMeasurement ? 1 : 0;
            }
            return shown * 4 >= online * 3;
        },
        15s);
    if (!ready)
        problem(QStringLiteral("%1: the home cards did not show live values").arg(name));
    // The first row of cards belongs at the top of the card area; when the
    // page puts it lower, show it (and say so) rather than an empty area.
    const auto cards = page->builtCards();
    if (!cards.isEmpty()) {
        const QPoint top = cards.first()->mapTo(page->refreshArea()->widget(), QPoint(0, 0));
        if (top.y() > 32) {
            problem(QStringLiteral("%1: the first card row lies %2 px down the card area; scrolled to it")
                        .arg(name)
                        .arg(top.y()));
            page->refreshArea()->verticalScrollBar()->setValue(top.y() - 16);
        }
    }
    m_shots.take(name);
}

void ShotPlan::captureHomeDialogs(const QString& theme)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* page = currentPageAs<HomeDesktopPage>();
    const QVariant device = deviceArgument(QString::fromLatin1(kPanelDevice));
    if (!page || !device.isValid())
        return;
    DeviceActions::showShareDialog(page, PageServices::fromRegistry(), device.value<DeviceModel>());
    QDialog* share = waitDialog(QStringLiteral("shareDialog"));
    if (!share) {
        problem(QStringLiteral("the share dialog did not open"));
        return;
    }
    m_shots.take(QStringLiteral("share_dialog-") + theme);
    share->accept();
    if (waitDialog(QStringLiteral("shareResultDialog"), 15s))
        m_shots.take(QStringLiteral("share_result_dialog-") + theme);
    else
        problem(QStringLiteral("the share result did not appear"));
    closeDialogs();
}

void ShotPlan::captureCaptcha(const QString& theme)
{
    if (!open(QStringLiteral("/login")))
        return;
    auto* dialog
        = new ClickCaptchaDialog([] { return ApiService::instance().getCaptchaV2(); }, m_app.window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    if (waitUntil([&] { return !dialog->isLoading(); }, 10s) && dialog->hasMasterPicture()) {
        clickCaptchaTargets(dialog);
        m_shots.take(QStringLiteral("click_captcha-") + theme);
    } else {
        problem(QStringLiteral("click_captcha-%1: the captcha did not load").arg(theme));
    }
    dialog->reject();
}

// The home page alone, to compare its cards before and after a change.
void ShotPlan::captureHomePage(const QString& theme)
{
    captureHome(QStringLiteral("home-") + theme);
}
