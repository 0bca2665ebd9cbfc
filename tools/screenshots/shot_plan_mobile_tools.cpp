// The drawer's tools on the phone: the light-sense page at rest, in its
// countdown and flashing, and the two Bluetooth pages on the fake client
// (a search's results, connected, and without an adapter).
#include "shot_plan.h"

#include "shot_taker.h"

#include "app/app.h"
#include "app/navigator.h"
#include "controllers/tools/light_sense_controller.h"
#include "controllers/tools/offline_storage_controller.h"
#include "controllers/tools/wifi_configuration_controller.h"
#include "platform/fake_ble_client.h"
#include "platform/router.h"
#include "support/coro.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"
#include "views/mobile/light_sense/light_sense_view.h"
#include "views/mobile/offline_storage/offline_storage_view.h"
#include "views/mobile/wifi_config/wifi_configuration_view.h"

#include <QLineEdit>
#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace
{

// Pushes a new View under the route name and hands back the page now on top, cast to View. The
// result is null when that page is of another type, so callers test it before they use it.
template <class View> View* pushTool(const char* route)
{
    Router::pushPage(QString::fromLatin1(route), []() -> QObject* { return new View(); });
    return qobject_cast<View*>(App::globalNavigatorKey()->currentPage());
}

// Searches and connects to the first row of a Bluetooth page.
template <class View> bool connectFirst(View* page)
{
    // Both Bluetooth pages hand out their controller as a BleToolController, so one helper serves
    // the two.
    BleToolController* c = page->controller();
    c->setScanWindowMs(50);
    c->startFind();
    // A search still running after 5 s and a search that found nothing both end here, so row 0
    // exists when it is connected below.
    if (!testsupport::waitUntil([&] { return !c->isSearching(); }, 5s) || c->devices().isEmpty())
        return false;
    c->onConnectDevice(0);
    return testsupport::waitUntil([&] { return c->isConnected(); }, 5s);
}

} // namespace

void ShotPlan::captureMobileTools(const QString& theme)
{
    // It outlives the pages: each lets its device go after it has closed.
    static FakeBleClient* fake = new FakeBleClient();
    // The static pointer is set on the first call and reused for later themes. Adapter and results
    // are therefore written again each time, since the last picture of a run leaves the adapter
    // Unavailable.
    FakeBleClient& ble = *fake;
    ble.adapter = BleClient::AdapterState::On;
    ble.results = { { "AA:00:00:00:00:01", "H4A1000001" }, { "AA:00:00:00:00:02", "U4A1000002" },
        { "AA:00:00:00:00:03", "D5A1000003" } };
    // Set before a Bluetooth page is pushed, so that the pages find the fake and its three
    // devices.
    BleClient::setInstance(&ble);

    // Light sense: at rest, then on its own clock in the countdown and a white bit.
    if (auto* page = pushTool<LightSenseView>("/light_sense")) {
        page->ssidField()->setText(QStringLiteral("office-2.4G"));
        page->passwordField()->setText(QStringLiteral("secret123"));
        m_shots.take(QStringLiteral("mobile_light_sense-") + theme);
        LightSenseController* c = page->controller();
        qint64 nowUs = 0;
        // With the ticker off, time moves by the explicit tick() below, and the picture does not
        // depend on how fast the machine runs.
        c->setTickerEnabled(false);
        // The lambda reads nowUs by reference: assigning the variable is what moves the
        // controller's clock.
        c->setClock([&nowUs] { return nowUs; });
        c->startconfigure();
        // The run started at 0, so 1'500'000 microseconds puts the tick 1.5 s into it.
        nowUs = 1'500'000;
        c->tick();
        m_shots.take(QStringLiteral("mobile_light_sense_countdown-") + theme);
        // Ends the run before the page is popped.
        c->stopconfiguree();
    } else {
        problem(QStringLiteral("mobile_light_sense-%1 did not open").arg(theme));
    }
    // Stands after both branches, because pushTool has pushed before its cast can give null.
    Router::back();

    if (auto* page = pushTool<WifiConfigurationView>("/wifi_configuration")) {
        m_shots.take(QStringLiteral("mobile_wifi_configuration-") + theme);
        if (connectFirst(page)) {
            page->nameField()->setText(QStringLiteral("office-2.4G"));
            page->passwordField()->setText(QStringLiteral("secret123"));
            m_shots.take(QStringLiteral("mobile_wifi_configuration_connected-") + theme);
        } else {
            problem(QStringLiteral("mobile_wifi_configuration_connected-%1: no connection").arg(theme));
        }
    } else {
        problem(QStringLiteral("mobile_wifi_configuration-%1 did not open").arg(theme));
    }
    Router::back();

    if (auto* page = pushTool<OfflineStorageView>("/offline_storage")) {
        m_shots.take(QStringLiteral("mobile_offline_storage-") + theme);
        if (connectFirst(page))
            m_shots.take(QStringLiteral("mobile_offline_storage_connected-") + theme);
        else
            problem(QStringLiteral("mobile_offline_storage_connected-%1: no connection").arg(theme));
    } else {
        problem(QStringLiteral("mobile_offline_storage-%1 did not open").arg(theme));
    }
    Router::back();

    // Changed before the push, so that the new page starts without an adapter.
    ble.adapter = BleClient::AdapterState::Unavailable;
    pushTool<OfflineStorageView>("/offline_storage");
    m_shots.take(QStringLiteral("mobile_offline_storage_no_adapter-") + theme);
    Router::back();
    // Takes the fake out of use again. The object itself stays alive through the static pointer.
    BleClient::setInstance(nullptr);
}
