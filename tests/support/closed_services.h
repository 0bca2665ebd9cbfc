#pragma once

#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"

#include <memory>

namespace testsupport
{

// The service client and the live link on a closed loopback port: a reload
// fails at once and the stored lists stay (a registry of thousands of
// devices without a stand-in to serve them). Undo with ApiService::resetInstance()
// and Registry::resetInstance().
inline MqttMessageService* installClosedServices()
{
    ApiService::Options o = ApiService::defaultOptions();
    o.testBaseUrl = o.productionBaseUrl = QStringLiteral("http://127.0.0.1:9");
    ApiService::setInstance(std::make_unique<ApiService>(o));
    ApiService::instance().init();
    auto mqtt = std::make_unique<MqttMessageService>();
    mqtt->setPortOverride(9);
    return Registry::instance().put(std::move(mqtt));
}

}
