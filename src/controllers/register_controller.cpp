#include "controllers/register_controller.h"

#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace
{
// Built outside the coroutine: GCC 12 cannot keep brace-initialised lists of
// string literals in a coroutine frame.
SmsCodeController::SubmitTexts registerSubmitTexts()
{
    return { "register_failed",
        { { 5002, "verification_code_error" }, { 5003, "phone_already_registered" } } };
}
}

void RegisterController::setPrivacyAgreed(bool agreed)
{
    if (m_privacyAgreed == agreed)
        return;
    m_privacyAgreed = agreed;
    emit isPrivacyAgreedChanged(agreed);
}

QCoro::Task<void> RegisterController::getSmsVerificationCode()
{
    if (!mayRequestCode())
        co_return;
    co_await requestCode(ApiService::instance().getSmsVerificationCode(internationalPhone()),
        QStringLiteral("register_failed"));
}

QCoro::Task<void> RegisterController::registerAccount()
{
    std::optional<QString> error = firstFormError();
    if (!error && !m_privacyAgreed)
        error = QStringLiteral("privacy_not_agreed");
    if (error) {
        ToastUtil::showWarning(tr_(*error));
        co_return;
    }
    QPointer<RegisterController> self(this);
    const bool ok = co_await submit(ApiService::instance().registerAccount(md5Hex(password().trimmed()),
                                        accountPhone(), safetyId(), verificationCode().trimmed()),
        registerSubmitTexts());
    if (!self || !ok)
        co_return;
    ToastUtil::showSuccess(tr_("register_success"));
    Router::back();
}
