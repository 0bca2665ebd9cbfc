#include "controllers/cancellation_controller.h"

#include "platform/registry.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QPointer>

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace
{
// Built outside the coroutine: GCC 12 cannot keep brace-initialised lists of
// string literals in a coroutine frame.
SmsCodeController::SubmitTexts cancellationSubmitTexts()
{
    return { "cancellation_failed", { { 5003, "user_not_exists" } } };
}
}

CancellationController::CancellationController(std::chrono::milliseconds tick)
    : CancellationController(StorageService::instance(), tick)
{
}

CancellationController::CancellationController(StorageService& storage, std::chrono::milliseconds tick)
    : SmsCodeController(tick)
    , m_storage(storage)
{
}

void CancellationController::onInit()
{
    m_phone = m_storage.getUserPhone();
}

void CancellationController::setAgreed(bool agreed)
{
    if (m_agreed == agreed)
        return;
    m_agreed = agreed;
    emit isAgreedChanged(agreed);
}

QString CancellationController::requestPhone(const QString& stored)
{
    static const QRegularExpression mainland(QStringLiteral("^[1][3-9]\\d{9}$"));
    if (stored.size() == 11 && mainland.match(stored).hasMatch())
        return QStringLiteral("86") + stored;
    return stored;
}

QCoro::Task<void> CancellationController::getSmsVerificationCode()
{
    if (countdown() > 0)
        co_return;
    if (!m_phone || m_phone->isEmpty()) {
        ToastUtil::showWarning(tr_("phone_empty"));
        co_return;
    }
    co_await requestCode(ApiService::instance().getCancellationSmsCode(requestPhone(*m_phone)),
        QStringLiteral("cancellation_failed"));
}

QCoro::Task<void> CancellationController::cancelAccount()
{
    const char* error = nullptr;
    if (!m_agreed)
        error = "privacy_not_agreed";
    else if (verificationCode().trimmed().size() != 6)
        error = "verification_code_length_error";
    else if (safetyId().isEmpty())
        error = "verification_code_not_fetched";
    if (error) {
        ToastUtil::showWarning(tr_(error));
        co_return;
    }
    QPointer<CancellationController> self(this);
    const bool ok
        = co_await submit(ApiService::instance().cancelAccount(safetyId(), verificationCode().trimmed()),
            cancellationSubmitTexts());
    if (!self || !ok)
        co_return;
    co_await m_storage.clearAll();
    if (!self)
        co_return;
    // The account is gone: its broker session must not keep delivering notices.
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->disconnect();
    ToastUtil::showSuccess(tr_("cancellation_success"));
    Router::offAllNamed(QStringLiteral("/login"));
}
