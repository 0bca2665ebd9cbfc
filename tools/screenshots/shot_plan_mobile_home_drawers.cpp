// The phone's home drawers: the device list, its action sheet and device
// dialogs, the QR scanner with and without a camera, and the user menu in
// each WeChat binding state.
#include "shot_plan.h"

#include "demo_stack.h"
#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/device_controller.h"
#include "controllers/page_services.h"
#include "platform/device_scanners.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "views/mobile/home/device_list_mobile_drawer.h"
#include "views/mobile/home/qr_scanner_view.h"
#include "views/mobile/home/user_menu_mobile_drawer.h"
#include "widgets/slide_drawer.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <chrono>

using namespace std::chrono_literals;

namespace
{

// A camera that is there and reads nothing: the scanner's camera form.
class ShotCamera : public QrCameraScanner::Backend
{
public:
    // Reports a camera as available, with an empty string beside the flag.
    ScannerAvailability availability() const override { return { true, QString() }; }
    // Claims a successful start but drops the callback, so no scan result is ever delivered and
    // the page stays as it opened.
    bool start(std::function<void(const QString&)>) override { return true; }
    void stop() override { }
};

} // namespace

// Gathers the two device models that the drawer shots need, then runs the device drawer, the
// scanner and the user menus in turn on the home page. The models are taken only once the
// controller lists at least as many devices as the seed holds; on a timeout none of the three
// parts runs.
void ShotPlan::captureMobileHomeDrawers(const QString& theme)
{
    if (!open(QStringLiteral("/home")))
        return;
    auto* devices = Registry::instance().find<DeviceController>();
    if (!devices
        || !testsupport::waitUntil(
            [&] { return devices->getDevicesForView().size() >= testsupport::demoseed::deviceCount(); },
            15s)) {
        problem(QStringLiteral("mobile drawers-%1: the registry has no devices").arg(theme));
        return;
    }
    const DeviceModel device = devices->getDeviceRx(QString::fromLatin1(kPanelDevice))->value();
    // The shared flag is set on this local model only, which is enough to get the action sheet in
    // its shared form.
    DeviceModel shared = devices->getDeviceRx(QString::fromLatin1(kNoLcdMultimeterDevice))->value();
    shared.isShared = true;

    captureMobileDeviceDrawer(device, shared, theme);
    captureMobileScanner(theme);
    captureMobileUserMenus(theme);
}

// The device drawer, its network menu, a device's action sheet (own and
// shared) and the dialogs of its entries.
void ShotPlan::captureMobileDeviceDrawer(
    const DeviceModel& device, const DeviceModel& shared, const QString& theme)
{
    // The guarded pointer matters at the end, where the drawer may already be gone by the time it
    // is to be closed.
    QPointer<DeviceListMobileDrawer> list
        = DeviceListMobileDrawer::open(App::globalNavigatorKey(), PageServices::fromRegistry());
    m_shots.take(QStringLiteral("mobile_device_drawer-") + theme);
    // Both the button and the menu are optional here: if either is missing, the network shot is
    // skipped without a report.
    if (auto* network = qobject_cast<QAbstractButton*>(list->toolButton(QStringLiteral("network_config")))) {
        network->click();
        if (QPointer<QMenu> menu = list->networkMenu()) {
            m_shots.take(QStringLiteral("mobile_network_menu-") + theme);
            menu->close();
        }
    }
    list->_showDeviceMenu(device);
    m_shots.take(QStringLiteral("mobile_action_sheet-") + theme);
    // Asks for the sheet again while the first one has not been closed by this code, this time for
    // the shared device.
    list->_showDeviceMenu(shared);
    m_shots.take(QStringLiteral("mobile_action_sheet_shared-") + theme);
    // The sheet's entries close it before their dialogs open.
    list->closeActionSheet();
    // Each row pairs the shot's name with the object name its dialog is looked up by and the call
    // that opens it. The lambdas capture by reference, so they are good only while this function
    // runs.
    const struct {
        const char* name;
        const char* dialog;
        std::function<void()> show;
    } dialogs[] = {
        { "mobile_rename_dialog", "editNameDialog", [&] { list->_showEditNameDialog(device); } },
        { "mobile_address_dialog", "editAddressDialog", [&] { list->_showEditAddressDialog(device); } },
        { "mobile_share_dialog", "shareDialog", [&] { list->_showShareDialog(device); } },
        { "mobile_delete_dialog", "deleteDeviceDialog", [&] { list->_showDeleteConfirm(device); } },
    };
    for (const auto& d : dialogs) {
        d.show();
        // A missing dialog is reported, yet the shot is still taken and shows whatever is on
        // screen.
        if (!shownDialog(QString::fromLatin1(d.dialog)))
            problem(QStringLiteral("%1-%2 did not open").arg(QString::fromLatin1(d.name), theme));
        m_shots.take(QString::fromLatin1(d.name) + QLatin1Char('-') + theme);
        // Sharing has a second step: confirming the share dialog should bring up a result dialog,
        // which gets a shot of its own. This runs before closeDialogs(), as the confirm button
        // lives in the dialog still open.
        if (QLatin1String(d.dialog) == QLatin1String("shareDialog"))
            if (QDialog* share = shownDialog(QStringLiteral("shareDialog")))
                if (auto* confirm = share->findChild<QPushButton*>(QStringLiteral("confirm"))) {
                    confirm->click();
                    if (shownDialog(QStringLiteral("shareResultDialog")))
                        m_shots.take(QStringLiteral("mobile_share_result-") + theme);
                    else
                        problem(QStringLiteral("mobile_share_result-%1 did not open").arg(theme));
                }
        closeDialogs();
    }
    if (list)
        list->closeDrawer();
}

// The scanner without a camera (none on this machine), then with one.
void ShotPlan::captureMobileScanner(const QString& theme)
{
    for (const bool camera : { false, true }) {
        // Declared inside the loop so that it outlives the page's visit; setBackend() receives its
        // address, which must be withdrawn before the iteration ends.
        ShotCamera shotCamera;
        if (camera)
            QrCameraScanner::setBackend(&shotCamera);
        Router::pushPage(QStringLiteral("/qr_scanner"), []() -> QObject* { return new QRScannerView(); });
        m_shots.take(QString::fromLatin1(camera ? "mobile_scanner-" : "mobile_scanner_no_camera-") + theme);
        // The scanner page is left first and the backend reset afterwards, so the camera stays
        // registered while the page is being left.
        Router::back();
        if (camera)
            QrCameraScanner::setBackend(nullptr);
    }
}

// The user menu for each state of the WeChat binding.
void ShotPlan::captureMobileUserMenus(const QString& theme)
{
    QWidget* host = App::globalNavigatorKey();
    const PageServices services = PageServices::fromRegistry();
    for (const int bind : { 0, 1, 2 }) {
        // The binding state is set before the drawer opens, so that the user information it loads
        // reflects that state.
        m_stack.setWechatBind(bind);
        QPointer<UserMenuMobileDrawer> menu = UserMenuMobileDrawer::open(host, services);
        // The drawer may vanish during the wait, hence the null test inside the condition; a null
        // drawer counts as no user information.
        if (!testsupport::waitUntil([&] { return menu && menu->model()->hasUserInfo(); }, 10s))
            problem(QStringLiteral("mobile_user_menu_bind%1-%2: no user information").arg(bind).arg(theme));
        m_shots.take(QStringLiteral("mobile_user_menu_bind%1-%2").arg(bind).arg(theme));
        if (menu)
            menu->closeDrawer();
    }
    // The loop ends on state 2, so state 1 is put back for whatever is captured next.
    m_stack.setWechatBind(1);
}
