// The asynchronous part of QRCodeHandler: dialogs, service calls, registry.

#include "controllers/device_controller.h"
#include "controllers/qr_code_handler.h"
#include "controllers/share_accept_flow.h"
#include "platform/json_summary.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/qr_code_prompts.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <limits>

namespace
{

// noquote() drops the quotes and escapes that qDebug puts round a QString.
void logFlow(const QString& line)
{
    qDebug().noquote() << line;
}

// The answer's "code" when it is an integer.
std::optional<int> integerCode(const nlohmann::json& answer)
{
    // find() on an answer that is not a JSON object also returns end(), so such an answer simply
    // has no code.
    const auto it = answer.find("code");
    if (it == answer.end() || !it->is_number_integer())
        return std::nullopt;
    const auto v = it->get<long long>();
    // The range is checked before narrowing because 0 means success to _bindDevice: 4294967296 cut
    // to 32 bits would become 0.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// The service's reason: "message", else "msg" (absent or null skipped). A
// reason that is not text is a malformed answer; an empty text says nothing
// and the next key is tried.
Result<std::optional<QString>> checkedReasonOf(const nlohmann::json& answer)
{
    for (const char* key : { "message", "msg" }) {
        const auto it = answer.find(key);
        if (it == answer.end() || it->is_null())
            continue;
        if (!it->is_string())
            return Result<std::optional<QString>>::failure(
                QStringLiteral("\"%1\" of the answer is not text").arg(QLatin1String(key)));
        const QString text = QString::fromStdString(it->get<std::string>());
        if (!text.isEmpty())
            return Result<std::optional<QString>>::success(text);
    }
    // No reason is a success holding nothing, which callers must keep apart from the failure
    // above: the first leads to a default text, the second to an error toast.
    return Result<std::optional<QString>>::success(std::nullopt);
}

// Keeps the modal progress ring's state so that every path closes it exactly
// once, and before its toast.
class ProgressGuard
{
public:
    explicit ProgressGuard(QrCodePrompts* context)
        : m_context(context)
    {
        if (m_context) {
            m_context->showProgress();
            m_shown = true;
        }
    }
    // Covers the paths that leave the coroutine without calling close(), including destruction of
    // its frame while suspended.
    ~ProgressGuard() { close(); }
    void close()
    {
        // The pointer is empty once the context has been destroyed, and then there is no ring left
        // to close.
        if (m_shown && m_context)
            m_context->closeProgress();
        // Cleared so that the destructor does nothing after an explicit close().
        m_shown = false;
    }

private:
    QPointer<QrCodePrompts> m_context;
    bool m_shown = false;
};

// A device gets its card after the registry has reloaded; a failed save of the
// cards leaves the device bound, so it is only logged.
QCoro::Task<void> reloadAndAddCard(QPointer<DeviceController> registry, QString cardId)
{
    if (!registry)
        co_return;
    co_await registry->refreshDevices();
    // Checked again because the registry may have been destroyed while the reload was awaited.
    if (!registry || cardId.isEmpty())
        co_return;
    const Result<bool> added = co_await registry->addToHomeCards(cardId);
    if (!added)
        logFlow(QStringLiteral("添加首页卡片失败: ") + added.error());
}

}

QCoro::Task<bool> QRCodeHandler::handleQRCode(
    QrCodePrompts* context, QString text, DeviceController* registry)
{
    // The label test comes first; a text with the label prefix but the wrong number of parts fails
    // both tests and ends at the toast below.
    if (isAddDeviceQRCode(text))
        co_return co_await _handleAddDeviceQRCode(context, text, registry);
    if (isShareToken(text)) {
        const QString deviceId = extractDeviceId(text);
        // Raw pointers could dangle across the dialog's wait, so both are held as QPointers, which
        // become null when their object is destroyed.
        QPointer<QrCodePrompts> view(context);
        QPointer<DeviceController> devices(registry);
        if (!view)
            co_return false;
        const bool accepted = co_await view->confirmShare(deviceId);
        // A true answer is not enough: the context may have gone between the answer and this line,
        // and the next step shows its progress ring on it.
        if (!accepted || !view)
            co_return false;
        co_return co_await _acceptDeviceShare(view, text, devices);
    }
    ToastUtil::showInfo(tr_("qr_not_share_code"));
    co_return false;
}

QCoro::Task<bool> QRCodeHandler::_handleAddDeviceQRCode(
    QrCodePrompts* context, QString text, DeviceController* registry)
{
    QPointer<QrCodePrompts> view(context);
    QPointer<DeviceController> devices(registry);
    const std::optional<AddDeviceCode> code = parseAddDeviceCode(text);
    if (!code) {
        ToastUtil::showInfo(tr_("qr_scan_correct_device_qr"));
        co_return false;
    }
    logFlow(QStringLiteral("设备ID: ") + code->deviceId);
    logFlow(QStringLiteral("设备条码日期: ") + code->labelDate);

    // Decrypted before the dialog opens, so the user is not asked to confirm a label that cannot
    // be read.
    const Result<QString> verification = decryptVerificationCode(*code);
    if (!verification) {
        if (verification.code() == MalformedLabelDate) {
            // A label whose date gives no key is a malformed code, not an undecryptable field.
            logFlow(QStringLiteral("处理添加设备二维码异常: ") + verification.error());
            logFlow(QStringLiteral("堆栈信息: QRCodeHandler::_handleAddDeviceQRCode (label key)"));
            ToastUtil::showError(tr_("qr_handle_failed") + QStringLiteral(": ") + verification.error());
        } else {
            logFlow(QStringLiteral("解密失败: ") + verification.error());
            ToastUtil::showError(tr_("qr_parse_failed"));
        }
        co_return false;
    }

    if (!view)
        co_return false;
    const bool confirmed = co_await view->confirmAddDevice(code->deviceId);
    if (!confirmed || !view)
        co_return false;
    // The guarded pointers turn back into raw ones here; _bindDevice wraps them again before its
    // first wait.
    co_return co_await _bindDevice(view, code->deviceId, verification.value(), devices);
}

QCoro::Task<bool> QRCodeHandler::_bindDevice(
    QrCodePrompts* context, QString deviceId, QString verificationCode, DeviceController* registry)
{
    QPointer<DeviceController> devices(registry);
    // Shared by the two ways a bind ends in an error rather than a refusal: a call that gave no
    // answer, and an answer whose reason is not text.
    auto fail = [](const QString& error) {
        logFlow(QStringLiteral("绑定设备异常: ") + error);
        logFlow(QStringLiteral("堆栈信息: QRCodeHandler::_bindDevice"));
        ToastUtil::showError(tr_("qr_bind_device_failed") + QStringLiteral(": ") + error);
    };

    ProgressGuard progress(context);
    const ApiResult answer = co_await ApiService::instance().bindDevice(deviceId, verificationCode);
    // Closed by hand because the destructor would run only at the end of the coroutine, after the
    // toast and the registry reload.
    progress.close();
    if (!answer) {
        fail(answer.error());
        co_return false;
    }
    const std::optional<int> code = integerCode(answer.value());
    // An empty optional never equals 0, so an answer without a usable code is handled as a
    // refusal.
    if (code == 0) {
        logFlow(QStringLiteral("绑定设备成功: ") + jsonlog::summary(answer.value()));
        ToastUtil::showSuccess(tr_("qr_add_device_success"));
        // The caller gets its true only after the reload and the card attempt have finished;
        // neither can turn the result into false, because the device is already bound.
        co_await reloadAndAddCard(devices, deviceId);
        co_return true;
    }
    logFlow(QStringLiteral("绑定设备失败，返回信息: ") + jsonlog::summary(answer.value()));
    // Tested before the reason is read, so a 5009 shows the duplicate text even if its "message"
    // is malformed.
    if (code == 5009) {
        ToastUtil::showInfo(tr_("qr_add_failed_duplicate"));
        co_return false;
    }
    const auto reason = checkedReasonOf(answer.value());
    if (!reason) {
        fail(reason.error());
        co_return false;
    }
    // The service's own words are shown untranslated; the translated retry text stands in when
    // neither key held any.
    ToastUtil::showInfo(reason.value().value_or(tr_("qr_add_failed_retry")));
    co_return false;
}

QCoro::Task<bool> QRCodeHandler::_acceptDeviceShare(
    QrCodePrompts* context, QString shareText, DeviceController* registry)
{
    // Lives in the coroutine's frame, so the same flow object serves both accept() and the later
    // settle().
    const ShareAcceptFlow flow(ApiService::instance(), registry);
    ProgressGuard progress(context);
    const ShareAcceptVerdict verdict = co_await flow.accept(shareText, ShareAcceptFlow::Sent::AsShareToken);
    progress.close();
    // Failed and Refused return from inside the switch; only Accepted leaves it, so everything
    // below runs for an accepted share alone.
    switch (verdict.kind) {
    case ShareAcceptVerdict::Kind::Failed:
        logFlow(QStringLiteral("接受分享异常: ") + verdict.error);
        logFlow(QStringLiteral("堆栈信息: QRCodeHandler::_acceptDeviceShare"));
        ToastUtil::showError(tr_("qr_accept_share_failed") + QStringLiteral(": ") + verdict.error);
        co_return false;
    case ShareAcceptVerdict::Kind::Refused:
        logFlow(QStringLiteral("接受分享失败，返回信息: ") + verdict.summary);
        // The reason is passed as it came, possibly absent; a listed code takes precedence over
        // it.
        ToastUtil::showInfo(getShareAcceptErrorMessage(verdict.code, verdict.reason));
        co_return false;
    case ShareAcceptVerdict::Kind::Accepted:
        break;
    }
    logFlow(QStringLiteral("接受分享成功: ") + verdict.summary);
    ToastUtil::showSuccess(tr_("qr_accept_share_success"));
    // Awaited after the success toast, so the user sees the outcome without waiting for it, while
    // the caller's true comes once it is done.
    co_await flow.settle(verdict, true);
    co_return true;
}
