/*
 * Keeps the test-mode flag in step with the service client and the message broker. Restoring and
 * switching both set the flag first and redirect the service client next; the broker reconnects
 * last because it asks for the flag through a provider function. Notice counts and flag signal
 * real changes alone, so setting an equal value is silent.
 */
#include "controllers/user_menu_controller.h"

#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"

#include <QMetaObject>
#include <QPointer>

UserMenuController::UserMenuController()
    : UserMenuController(StorageService::instance())
{
}

UserMenuController::UserMenuController(StorageService& storage)
    : m_storage(storage)
{
}

void UserMenuController::onInit()
{
    updateSystemNoticeCount(0);
    // Compared here because this count has no update method of its own to do it.
    if (m_deviceNoticeCount != 0) {
        m_deviceNoticeCount = 0;
        emit deviceNoticeCountChanged(0);
    }
    _restoreTestMode();
}

void UserMenuController::_restoreTestMode()
{
    if (!m_storage.getTestMode())
        return;
    // Set directly instead of through _applyTestMode(): the value has just come from storage and
    // needs no saving.
    setTestMode(true);
    ApiService::instance().switchBaseUrl(true);
    QPointer<UserMenuController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && Registry::instance().isRegistered<MqttMessageService>())
                self->reconnectBroker();
        },
        Qt::QueuedConnection);
}

void UserMenuController::_applyTestMode(bool flag)
{
    setTestMode(flag);
    ApiService::instance().switchBaseUrl(flag);
    m_storage.saveTestMode(flag); // not awaited; the broker reads the in-memory flag
    reconnectBroker();
}

void UserMenuController::reconnectBroker()
{
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    if (!mqtt)
        return;
    QPointer<UserMenuController> self(this);
    // The provider can outlive this controller; from then on the stored flag answers in place of
    // the member. It is installed before reconnect() so that the new connection can already use
    // it.
    mqtt->setTestModeProvider(
        [self] { return self ? self->m_testMode : StorageService::instance().getTestMode(); });
    mqtt->reconnect(); // not awaited
}

void UserMenuController::updateSystemNoticeCount(int count)
{
    if (m_systemNoticeCount == count)
        return;
    m_systemNoticeCount = count;
    emit systemNoticeCountChanged(count);
}

void UserMenuController::setTestMode(bool flag)
{
    if (m_testMode == flag)
        return;
    m_testMode = flag;
    emit testModeChanged(flag);
}
