#include "controllers/page_services.h"

#include "controllers/device_controller.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"

PageServices PageServices::fromRegistry()
{
    Registry& registry = Registry::instance();
    return { registry.find<DeviceController>(), registry.find<MqttMessageService>() };
}
