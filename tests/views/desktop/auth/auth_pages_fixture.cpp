/*
 * Builds and clears the process-wide state the sign-in page tests share: locale, storage,
 * registry, toast sink and router backend. A page's toasts and route calls land in the fixture's
 * own recorders, where a test reads them.
 */
#include "auth_pages_fixture.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"

namespace authpages
{

void RecordingToasts::showToast(ToastUtil::Kind kind, const QString& m)
{
    const char* k[] = { "success", "error", "warning", "info" };
    // Kind indexes the table directly, so its enumerators must keep this order.
    shown << QString("%1: %2").arg(k[int(kind)], m);
}

void AuthPagesTest::SetUp()
{
    AppTranslations::setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    if (!StorageService::instance().isOpen())
        testsupport::runTask(StorageService::instance().init());
    Registry::resetInstance();
    auto& r = Registry::instance();
    r.put(std::make_unique<MqttMessageService>());
    r.put(std::make_unique<AuthController>());
    if (withDeviceControllers()) {
        r.put(std::make_unique<DeviceController>());
        r.put(std::make_unique<GroupController>());
    }
    ToastUtil::setSink(&toasts);
    Router::setBackend(&router);
}

void AuthPagesTest::TearDown()
{
    // Both backends point at fixture members, so they are detached before those members are
    // destroyed.
    Router::setBackend(nullptr);
    ToastUtil::setSink(nullptr);
    Registry::resetInstance();
    AppTranslations::setLocale(std::nullopt);
}

}
