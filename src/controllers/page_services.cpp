/*
 * Takes a snapshot of the services a page works with. The controllers and the message service are
 * looked up in the registry at the moment of the call, while the client, the pictures and the
 * store come from their own singletons.
 */
#include "controllers/page_services.h"

#include "controllers/auth_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/language_controller.h"
#include "controllers/theme_controller.h"
#include "controllers/user_menu_controller.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/image_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"

PageServices PageServices::fromRegistry()
{
    const Registry& registry = Registry::instance();
    PageServices s;
    // A lookup that finds nothing leaves a null member, and a service registered later does not
    // appear in a struct already filled.
    s.devices = registry.find<DeviceController>();
    s.mqtt = registry.find<MqttMessageService>();
    s.home = registry.find<HomeController>();
    s.groups = registry.find<GroupController>();
    s.language = registry.find<LanguageController>();
    s.theme = registry.find<ThemeController>();
    s.auth = registry.find<AuthController>();
    s.userMenu = registry.find<UserMenuController>();
    s.api = &ApiService::instance();
    s.images = &ImageService::instance();
    s.storage = &StorageService::instance();
    return s;
}
