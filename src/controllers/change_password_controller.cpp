#include "controllers/change_password_controller.h"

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
SmsCodeController::SubmitTexts changePasswordSubmitTexts()
{
    return { "change_password_failed", { { 5003, "user_not_exists" } } };
}
}

QCoro::Task<void> ChangePasswordController::getSmsVerificationCode()
{
    if (!mayRequestCode())
        co_return;
    // This key has no text in the table: its key shows, as the table intends.
    co_await requestCode(ApiService::instance().getResetPasswordSmsCode(internationalPhone()),
        QStringLiteral("get_verification_code_failed"));
}

QCoro::Task<void> ChangePasswordController::changePassword()
{
    if (const auto error = firstFormError()) {
        ToastUtil::showWarning(tr_(*error));
        co_return;
    }
    QPointer<ChangePasswordController> self(this);
    const bool ok = co_await submit(ApiService::instance().resetPassword(md5Hex(password().trimmed()),
                                        accountPhone(), safetyId(), verificationCode().trimmed()),
        changePasswordSubmitTexts());
    if (!self || !ok)
        co_return;
    ToastUtil::showSuccess(tr_("change_password_success"));
    Router::back();
}
