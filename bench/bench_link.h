// The live link a signed-in user's app holds, to the broker a bench started:
// storage signed in, the service registered, the given devices subscribed.
#pragma once

#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <QStringList>

#include <memory>

// The link once connected; null where the broker did not start or the link
// did not come up.
inline MqttMessageService* connectBenchLink(
    testsupport::TempStorage& storage, testsupport::BrokerFixture& broker, const QStringList& ids)
{
    testsupport::runTask(storage.storage().init());
    testsupport::runTask(storage.storage().saveUserPhone(QStringLiteral("13800000001")));
    if (!broker.start())
        return nullptr;
    qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
    Registry::resetInstance();
    auto* mqtt = Registry::instance().put(std::make_unique<MqttMessageService>());
    mqtt->setTestModeProvider([] { return false; });
    mqtt->setPortOverride(broker.port());
    testsupport::runTask(mqtt->init(ids));
    return testsupport::waitUntil([&] { return mqtt->isConnected(); }) ? mqtt : nullptr;
}
