#include "controllers/retrieve_password_controller.h"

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
SmsCodeController::SubmitTexts retrievePasswordSubmitTexts()
{
    return { "reset_password_failed", { { 5003, "user_not_exists" } } };
}
}

QCoro::Task<void> RetrievePasswordController::getSmsVerificationCode()
{
    if (!mayRequestCode())
        co_return;
    co_await requestCode(ApiService::instance().getResetPasswordSmsCode(internationalPhone()),
        QStringLiteral("reset_password_failed"));
}

QCoro::Task<void> RetrievePasswordController::resetPassword()
{
    if (const auto error = firstFormError()) {
        ToastUtil::showWarning(tr_(*error));
        co_return;
    }
    QPointer<RetrievePasswordController> self(this);
    const bool ok = co_await submit(ApiService::instance().resetPassword(md5Hex(password().trimmed()),
                                        accountPhone(), safetyId(), verificationCode().trimmed()),
        retrievePasswordSubmitTexts());
    if (!self || !ok)
        co_return;
    ToastUtil::showSuccess(tr_("reset_password_success"));
    Router::back();
}
